#include "PersistenceTestSupport.hpp"

#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/Records/Chat.hpp>
#include <RuvoPersistence/Store/Write.hpp>

#include <Platform/Foundation/Testing/ForbidPrograms.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/DatabaseMigrator.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <gmock/gmock.h>

#include <sqlite3.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace RuvoPersistence {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::SQLite::Database;
using namespace Testing;
using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const char* const fallbackLine = "Failed to open the database; continuing in memory for this session: ";

std::int64_t countRows(DatabaseManager& manager, const std::string& table) {
    return manager.performRead([&](Database& db) {
        return db.fetchOne("SELECT COUNT(*) AS n FROM \"" + table + "\"")->decode<std::int64_t>("n");
    });
}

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
    DatabaseManager manager(DatabaseManager::fileOpener(URL::fileURL(file)));
    // Issued at once: waits for the opening, then runs.
    createChat(manager);
    EXPECT_EQ(countRows(manager, "chat"), 1);
    EXPECT_EQ(countRows(manager, "applied_migrations"), 6);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_TRUE(recorder->lines().empty());
}

TEST_F(DatabaseManagerTests, FallsBackToMemoryWhenTheFileCannotBeUsedAndTriesItAgainNextTime) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
    };
    const Case cases[] = {
        {"directory", [](const std::filesystem::path& file) { std::filesystem::create_directories(file); }},
        {"text file",
         [](const std::filesystem::path& file) {
             std::filesystem::create_directories(file.parent_path());
             std::ofstream(file) << "These are notes, not a database; they are long enough for a header.\n";
         }},
        {"file where the folder should be",
         [](const std::filesystem::path& file) { std::ofstream(file.parent_path()) << "in the way"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto file = folder.path() / "sub" / "ruvo-db.sqlite";
        c.prepare(file);
        const std::string before = std::filesystem::is_regular_file(file) ? readFile(file) : "";
        recordAfresh();
        {
            DatabaseManager manager(DatabaseManager::fileOpener(URL::fileURL(file)));
            createChat(manager);
            EXPECT_EQ(countRows(manager, "chat"), 1);
            EXPECT_EQ(countRows(manager, "applied_migrations"), 6);
            const auto lines = recorder->lines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_THAT(lines[0].message, StartsWith(fallbackLine));
            EXPECT_GT(lines[0].message.size(), std::string(fallbackLine).size());
            EXPECT_EQ(lines[0].level, RuvoLoggingCore::LogLevel::error);
            EXPECT_EQ(lines[0].system, RuvoLoggingCore::Logger::root().system() + ".RuvoPersistence");
        }
        if (std::filesystem::is_regular_file(file)) {
            EXPECT_EQ(readFile(file), before);
        }
        // The next manager tries the file again: once it can be used, it is.
        std::filesystem::remove_all(file.parent_path());
        DatabaseManager next(DatabaseManager::fileOpener(URL::fileURL(file)));
        createChat(next);
        EXPECT_EQ(recorder->lines().size(), 1u);
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
    }
}

TEST_F(DatabaseManagerTests, AFileWithAnUnrecordedTableRollsTheFirstStepBack) {
    TemporaryFolder folder;
    const auto file = folder.path() / "ruvo-db.sqlite";
    Database::open(file)->execute(R"(CREATE TABLE "chat" ("id" TEXT))");
    {
        DatabaseManager manager(DatabaseManager::fileOpener(URL::fileURL(file)));
        createChat(manager);
        ASSERT_EQ(recorder->messages().size(), 1u);
        EXPECT_THAT(recorder->messages()[0], AllOf(StartsWith(fallbackLine), HasSubstr("already exists")));
    }
    auto db = Database::open(file);
    EXPECT_TRUE(Platform::SQLite::DatabaseMigrator::appliedIdentifiers(*db).empty());
    EXPECT_FALSE(db->fetchOne(R"(SELECT 1 FROM "sqlite_master" WHERE "name" = 'message')"));
}

TEST_F(DatabaseManagerTests, MemoryManagersAreIndependent) {
    DatabaseManager first(DatabaseManager::memoryOpener());
    DatabaseManager second(DatabaseManager::memoryOpener());
    createChat(first);
    EXPECT_EQ(countRows(first, "chat"), 1);
    EXPECT_EQ(countRows(second, "chat"), 0);
    EXPECT_EQ(countRows(second, "applied_migrations"), 6);
}

TEST_F(DatabaseManagerTests, AFailingWriteLeavesNothingAndIsLoggedOnce) {
    DatabaseManager manager(DatabaseManager::memoryOpener());
    const Chat chat{makeID("7C9A2F3E-0B1D-4E5F-8A6B-9C0D1E2F3A4B"), Date::now()};
    EXPECT_THROW(manager.performWrite([]() -> Store::Write { throw std::runtime_error("the write cannot be made"); }),
                 std::runtime_error);
    // Its second statement fails: the first is rolled back with it.
    EXPECT_THROW(manager.performWrite([&] {
        return Store::Write{Store::Change::insert(chat), Store::Change::insert(chat)};
    }),
                 Platform::SQLite::DatabaseError);
    EXPECT_EQ(countRows(manager, "chat"), 0);
    createChat(manager);
    EXPECT_EQ(countRows(manager, "chat"), 1);
    EXPECT_THAT(recorder->messages(),
                ElementsAre("Database write operation failed: the write cannot be made",
                            StartsWith("Database write operation failed: SQLite error 19: UNIQUE constraint failed")));
}

TEST_F(DatabaseManagerTests, AFailingReadIsLoggedAndRethrownUnchanged) {
    DatabaseManager manager(DatabaseManager::memoryOpener());
    try {
        (void)manager.performRead([](Database& db) { return db.fetchAll(R"(SELECT * FROM "nowhere")"); });
        ADD_FAILURE() << "read succeeded";
    } catch (const Platform::SQLite::DatabaseError& error) {
        EXPECT_THAT(recorder->messages(), ElementsAre("Database read operation failed: " + error.description()));
        EXPECT_THAT(error.description(), HasSubstr("no such table: nowhere"));
    }
    EXPECT_EQ(countRows(manager, "chat"), 0);
}

TEST_F(DatabaseManagerTests, WhenEvenMemoryFailsEveryAccessThrowsThatFailure) {
    const DatabaseManager::Opener failing = []() -> std::shared_ptr<Platform::SQLite::DatabaseQueue> {
        throw std::runtime_error("no memory today");
    };
    DatabaseManager manager(failing, failing);
    EXPECT_THROW(createChat(manager), std::runtime_error);
    EXPECT_THROW(countRows(manager, "chat"), std::runtime_error);
    EXPECT_THAT(recorder->messages(), ElementsAre(std::string(fallbackLine) + "no memory today",
                                                  "Failed to open the in-memory database: no memory today"));
}

TEST_F(DatabaseManagerTests, TwoManagersOnOneFileWriteAtOnceWithoutBusyErrors) {
    TemporaryFolder folder;
    const auto location = URL::fileURL(folder.path() / "ruvo-db.sqlite");
    // Both open the new file at once: one of them applies the schema steps, the other finds them applied.
    DatabaseManager first(DatabaseManager::fileOpener(location));
    DatabaseManager second(DatabaseManager::fileOpener(location));
    // SQLite's busy wait polls with growing sleeps, so a writer looping without pause can starve the other past the
    // busy timeout on a loaded machine: the writes are fewer than the timeout could ever be spent on.
    auto writeMany = [](DatabaseManager& manager) {
        for (int i = 0; i < 50; ++i) {
            createChat(manager);
        }
    };
    std::thread a([&] { writeMany(first); });
    std::thread b([&] { writeMany(second); });
    a.join();
    b.join();
    EXPECT_EQ(countRows(first, "chat"), 100);
    EXPECT_EQ(countRows(second, "chat"), 100);
    EXPECT_TRUE(recorder->lines().empty());
}

TEST_F(DatabaseManagerTests, AWriteToAMovedFileThatCannotBeOpenedAgainIsNotKept) {
    // Made with an opener, the manager knows no path to open again: the moved file stays read-only for it.
    TemporaryFolder folder;
    const auto file = folder.path() / "ruvo-db.sqlite";
    {
        DatabaseManager manager(DatabaseManager::fileOpener(URL::fileURL(file)));
        createChat(manager);
        std::filesystem::rename(file, folder.path() / "elsewhere.sqlite");
        for (int n = 0; n < 2; ++n) {
            try {
                createChat(manager);
                ADD_FAILURE() << "the write went into the moved file";
            } catch (const Platform::SQLite::DatabaseError& error) {
                EXPECT_EQ(error.extendedResultCode(), SQLITE_READONLY_DBMOVED) << error.description();
            }
        }
    }
    EXPECT_THAT(recorder->messages(), Not(Contains(AnyOf(HasSubstr("Kept"), HasSubstr("Lost")))));
}

TEST_F(DatabaseManagerTests, TheChatFileIsReachedByAChildProcessAloneSoThatAMountThatStopsAnsweringHoldsOnlyIt) {
    TemporaryFolder folder;
    const auto file = folder.path() / "RuvoChat" / "ruvo-db.sqlite";
    DatabaseManager manager(URL::fileURL(file));
    createChat(manager);
    EXPECT_EQ(countRows(manager, "chat"), 1);
    for (const auto& each : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        const std::string target = std::filesystem::read_symlink(each.path(), ignored).string();
        EXPECT_FALSE(target.starts_with(file.string())) << target;
    }
    // A read answers from the view once the file was looked at: the write reaches the file by the try settled waits
    // for.
    ASSERT_TRUE(manager.settled());
    const auto stored = Database::open(file);
    EXPECT_EQ(*stored->fetchOne("SELECT COUNT(*) FROM chat")->operator[](0).integer(), 1);
}

TEST_F(DatabaseManagerTests, WhereNoChildCanBeStartedTheChatFileIsReachedFromTheProcessWhichTheLogSaysOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    const auto file = folder.path() / "RuvoChat" / "ruvo-db.sqlite";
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
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

TEST_F(DatabaseManagerTests, AManagerGoesOnlyOnceItsOpeningHasEnded) {
    // A process may end right after making a storage; the opening must not outlive the manager, as it uses the
    // schema steps the process's exit destroys.
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    auto capture = std::make_shared<int>(0);
    const std::weak_ptr<int> seen = capture;
    auto manager = std::make_unique<DatabaseManager>([opened, capture = std::move(capture)] {
        opened.wait();
        return Platform::SQLite::DatabaseQueue::openInMemory();
    });
    std::thread destroying([&manager] { manager.reset(); });
    gate.set_value();
    destroying.join();
    // The opening's body, with what it captured, is gone once the manager is.
    EXPECT_TRUE(seen.expired());
}

} // namespace
} // namespace RuvoPersistence
