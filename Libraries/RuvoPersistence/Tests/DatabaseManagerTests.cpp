/*
 * Runs DatabaseManager against files in temporary folders and with no location at all, checking
 * what reads return, what ends up in the file and what is logged. Most tests write through
 * createChat and read back through countRows, so a count covers both paths of the manager. Log
 * expectations compare the recorder's whole content, so one additional message fails them. A test
 * that inspects the file itself first ends the manager's scope or waits on settled(), because a
 * read through the manager can show a write that has not reached the file yet.
 */
#include "PersistenceTestSupport.hpp"

#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/Records/Chat.hpp>
#include <RuvoPersistence/Store/Write.hpp>

#include <Platform/Foundation/Testing/ForbidPrograms.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/DatabaseMigrator.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

namespace RuvoPersistence {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::SQLite::Database;
using namespace Testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The table name is spliced in as a quoted identifier, since SQL parameters cannot stand for table
// names; pass plain names without a double quote. COUNT(*) yields a row even for an empty table,
// so the result is dereferenced unchecked.
std::int64_t countRows(DatabaseManager& manager, const std::string& table) {
    return manager.performRead([&](Database& db) {
        return db.fetchOne("SELECT COUNT(*) AS n FROM \"" + table + "\"")->decode<std::int64_t>("n");
    });
}

// A fresh random id on each call lets tests repeat this, or run it from two threads, without
// meeting the unique constraint.
void createChat(DatabaseManager& manager) {
    manager.performWrite([] {
        return Store::Write{
            Store::Change::insert(Chat{DatabaseUUID(Platform::Foundation::UUID::random()), Date::now()})};
    });
}

class DatabaseManagerTests : public LoggingTest {};

TEST_F(DatabaseManagerTests, CreatesTheMissingFolderAndMigratesTheNewFile) {
    TemporaryFolder folder;
    const auto file = folder.path() / "a" / "b" / "ruvo-db.sqlite";
    DatabaseManager manager(URL::fileURL(file));
    // Issued at once: waits for the first reading, then runs.
    createChat(manager);
    EXPECT_EQ(countRows(manager, "chat"), 1);
    // Grows with each migration added; the same number in MemoryManagersAreIndependent has to
    // change with it.
    EXPECT_EQ(countRows(manager, "applied_migrations"), 6);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_TRUE(recorder->lines().empty());
}

TEST_F(DatabaseManagerTests, AFileWithAnUnrecordedTableRollsTheFirstStepBack) {
    TemporaryFolder folder;
    const auto file = folder.path() / "ruvo-db.sqlite";
    // The temporary connection is gone at the end of this statement, before the manager opens the
    // file. It leaves a chat table with no migration recorded, so the step that creates chat runs
    // and fails.
    Database::open(file)->execute(R"(CREATE TABLE "chat" ("id" TEXT))");
    {
        DatabaseManager manager(URL::fileURL(file));
        // The table in the file is empty too, so this zero only shows that reads still work; the
        // message checked below tells that memory took over.
        EXPECT_EQ(countRows(manager, "chat"), 0);
        ASSERT_EQ(recorder->messages().size(), 1u);
        EXPECT_THAT(recorder->messages()[0],
                    AllOf(StartsWith("Failed to open the database file " + file.string() + "; continuing in memory"),
                          HasSubstr("already exists")));
    }
    auto db = Database::open(file);
    EXPECT_TRUE(Platform::SQLite::DatabaseMigrator::appliedIdentifiers(*db).empty());
    EXPECT_FALSE(db->fetchOne(R"(SELECT 1 FROM "sqlite_master" WHERE "name" = 'message')"));
}

TEST_F(DatabaseManagerTests, MemoryManagersAreIndependent) {
    DatabaseManager first;
    DatabaseManager second;
    createChat(first);
    EXPECT_EQ(countRows(first, "chat"), 1);
    EXPECT_EQ(countRows(second, "chat"), 0);
    EXPECT_EQ(countRows(second, "applied_migrations"), 6);
}

TEST_F(DatabaseManagerTests, AFailingWriteLeavesNothingAndIsLoggedOnce) {
    DatabaseManager manager;
    // Both inserts of the second write use this one chat, so the repeated id breaks the unique
    // constraint, which SQLite reports as code 19.
    const Chat chat{makeID("7C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B"), Date::now()};
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    EXPECT_THROW(manager.performWrite([]() -> Store::Write { throw std::runtime_error("the write cannot be made"); }),
                 std::runtime_error);
    // Its second statement fails: the first is rolled back with it.
    EXPECT_THROW(manager.performWrite([&] {
        return Store::Write{Store::Change::insert(chat), Store::Change::insert(chat)};
    }),
                 Platform::SQLite::DatabaseError);
    EXPECT_EQ(countRows(manager, "chat"), 0);
    // Shows that the manager still takes writes after two failures; a count of 1 also rules out a
    // late appearance of the failed inserts.
    createChat(manager);
    EXPECT_EQ(countRows(manager, "chat"), 1);
    EXPECT_THAT(recorder->messages(),
                ElementsAre("Database write operation failed: the write cannot be made",
                            StartsWith("Database write operation failed: SQLite error 19: UNIQUE constraint failed")));
}

TEST_F(DatabaseManagerTests, AFailingReadIsLoggedAndRethrownUnchanged) {
    DatabaseManager manager;
    // Caught by hand, as the logged line is compared with the description of the very error that
    // was thrown.
    try {
        (void)manager.performRead([](Database& db) { return db.fetchAll(R"(SELECT * FROM "nowhere")"); });
        ADD_FAILURE() << "read succeeded";
    } catch (const Platform::SQLite::DatabaseError& error) {
        EXPECT_THAT(recorder->messages(), ElementsAre("Database read operation failed: " + error.description()));
        EXPECT_THAT(error.description(), HasSubstr("no such table: nowhere"));
    }
    EXPECT_EQ(countRows(manager, "chat"), 0);
}

TEST_F(DatabaseManagerTests, TwoManagersOnOneFileWriteAtOnceWithoutBusyErrors) {
    TemporaryFolder folder;
    const auto location = URL::fileURL(folder.path() / "ruvo-db.sqlite");
    // The second finds the schema steps the first applied.
    DatabaseManager first(location);
    ASSERT_TRUE(first.settled());
    DatabaseManager second(location);
    // SQLite's busy wait polls with growing sleeps, so a writer looping without pause can starve the other past the
    // busy timeout on a loaded machine: the writes are fewer than the timeout could ever be spent on.
    auto writeMany = [](DatabaseManager& manager) {
        for (int i = 0; i < 50; ++i) {
            createChat(manager);
        }
    };
    std::thread a([&] { writeMany(first); });
    std::thread b([&] { writeMany(second); });
    // Both joins precede the assertions: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable terminates the process.
    a.join();
    b.join();
    // Each reads what the other wrote once the file took it.
    ASSERT_TRUE(first.settled());
    ASSERT_TRUE(second.settled());
    // Two writers with 50 chats each make 100, so a lost write on either side shows up here.
    EXPECT_EQ(countRows(first, "chat"), 100);
    EXPECT_EQ(countRows(second, "chat"), 100);
    EXPECT_THAT(recorder->messages(), ElementsAre());
}

TEST_F(DatabaseManagerTests, TheChatFileIsReachedByAChildProcessAloneSoThatAMountThatStopsAnsweringHoldsOnlyIt) {
    TemporaryFolder folder;
    const auto file = folder.path() / "RuvoChat" / "ruvo-db.sqlite";
    DatabaseManager manager(URL::fileURL(file));
    createChat(manager);
    EXPECT_EQ(countRows(manager, "chat"), 1);
    // Linux lists every open descriptor of the process here as a symbolic link to its target.
    for (const auto& each : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        // A descriptor may be closed during the walk; the error is then swallowed and the empty
        // target cannot match the file.
        const std::string target = std::filesystem::read_symlink(each.path(), ignored).string();
        // Matching by prefix also catches files named after the database, such as
        // ruvo-db.sqlite-journal.
        EXPECT_FALSE(target.starts_with(file.string())) << target;
    }
    // A read answers from the view once the file was looked at: the write reaches the file by the try settled waits
    // for.
    ASSERT_TRUE(manager.settled());
    // Opened only after the descriptor walk, which would otherwise find this connection's own
    // descriptor.
    const auto stored = Database::open(file);
    EXPECT_EQ(*stored->fetchOne("SELECT COUNT(*) FROM chat")->operator[](0).integer(), 1);
}

TEST_F(DatabaseManagerTests, WhereNoChildCanBeStartedTheChatFileIsReachedFromTheProcessWhichTheLogSaysOnce) {
    // The threadsafe style starts the test binary anew for the death test instead of continuing in
    // a bare fork, where threads of the parent would be missing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    const auto file = folder.path() / "RuvoChat" / "ruvo-db.sqlite";
    // Runs in the death test's child process, so forbidding programs does not affect the other
    // tests.
    const auto check = [&] {
        Platform::Foundation::Testing::forbidPrograms();
        {
            DatabaseManager manager(URL::fileURL(file));
            createChat(manager);
            EXPECT_EQ(countRows(manager, "chat"), 1);
        }
        EXPECT_EQ(*Database::open(file)->fetchOne("SELECT COUNT(*) FROM chat")->operator[](0).integer(), 1);
        EXPECT_THAT(recorder->messages(),
                    ElementsAre("The database file " + file.string() +
                                " is reached from this process, which a mount that stops answering holds until it "
                                "answers: cannot start the process that makes file calls: Permission denied"));
        // Failed expectations in the child are not counted by the parent, so they are carried over
        // as exit code 1.
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace RuvoPersistence
