/*
 * Exercises one SQLite file over two routes, through a servant's child process and directly from
 * this process, and expects both to behave alike. The fixture gives each test its own folder, path
 * and servant, and the tests open connections on that path by either route as they need them. What
 * one route writes, locks or leaves half done is then checked through the other. Several tests
 * depend on their order of steps: a lock is held before the other side asks, and a child is killed
 * only once its journal exists.
 */
#include <Platform/SQLite/ServedFileSystem.hpp>

#include "FolderRefusingAJournal.hpp"
#include "TemporaryFolder.hpp"

#include <Platform/Foundation/FileServant.hpp>
#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::Foundation::FileServant;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseError;
using Platform::SQLite::Testing::TemporaryFolder;

/// The result code a statement meets, SQLITE_OK when it runs.
int resultOf(Database& db, const std::string& sql) {
    try {
        db.execute(sql);
        return SQLITE_OK;
    } catch (const DatabaseError& error) {
        return error.resultCode();
    }
}

// Both ways of opening share `path_`, so any two connections of a test meet on the same file.
class ServedFileSystemTest : public testing::Test {
protected:
    ServedFileSystemTest() { Platform::SQLite::installServedFileSystem(); }

    /// A connection opened while the servant is the thread's: its file is reached through it alone.
    std::unique_ptr<Database> openServed() {
        // The open happens wholly within the scope of `use`; statements run later on the returned
        // connection are outside it.
        const FileServant::Use use(servant_.get());
        return Database::openUnconfigured(path_, Database::OpenMode::readWriteCreate);
    }
    std::unique_ptr<Database> openDirect() const {
        return Database::openUnconfigured(path_, Database::OpenMode::readWriteCreate);
    }

    // Declared first because `path_` is built from it, and destroyed last, after the test's hold
    // on the servant is released.
    TemporaryFolder folder_;
    std::filesystem::path path_ = folder_.path() / "chats.sqlite";
    std::shared_ptr<FileServant> servant_ = std::make_shared<FileServant>();
};

TEST_F(ServedFileSystemTest, ADatabaseReachedThroughTheServantIsOpenOnlyInItsChildAndReadsAsAnyOther) {
    const auto served = openServed();
    served->execute("CREATE TABLE note (text TEXT)");
    served->execute("INSERT INTO note VALUES ('kept')");
    // Each entry links to what this process has open, so a link to `path_` would mean the file is
    // open here too. This has to come before `openDirect()`, which does open it here. A link that
    // cannot be read gives an empty path, which differs from `path_`.
    for (const auto& each : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        EXPECT_NE(std::filesystem::read_symlink(each.path(), ignored), path_);
    }
    const auto direct = openDirect();
    EXPECT_EQ(*direct->fetchOne("SELECT text FROM note")->operator[](0).text(), "kept");
    direct->execute("INSERT INTO note VALUES ('added')");
    EXPECT_EQ(*served->fetchOne("SELECT COUNT(*) FROM note")->operator[](0).integer(), 2);
}

TEST_F(ServedFileSystemTest, ItsLocksAndTheSystemFileSystemsExcludeEachOtherBothWays) {
    openServed()->execute("CREATE TABLE note (text TEXT)");
    const auto served = openServed();
    const auto direct = openDirect();
    // `holder` runs `hold` and keeps its transaction open while `other` tries `asked`, which must
    // be refused as busy and then succeed after the holder's COMMIT.
    struct Case {
        const char* name;
        Database& holder;
        std::string hold;
        Database& other;
        std::string asked;
    };
    // Each conflict appears twice with the sides swapped. A plain BEGIN takes no lock until
    // something is read, so the reader cases add a SELECT to hold a shared lock.
    const std::vector<Case> cases = {
        {"served writer, direct writer", *served, "BEGIN IMMEDIATE", *direct, "BEGIN IMMEDIATE"},
        {"direct writer, served writer", *direct, "BEGIN IMMEDIATE", *served, "BEGIN IMMEDIATE"},
        {"served exclusive, direct reader", *served, "BEGIN EXCLUSIVE", *direct, "SELECT * FROM note"},
        {"direct exclusive, served reader", *direct, "BEGIN EXCLUSIVE", *served, "SELECT * FROM note"},
        {"served reader, direct exclusive", *served, "BEGIN; SELECT * FROM note", *direct, "BEGIN EXCLUSIVE"},
        {"direct reader, served exclusive", *direct, "BEGIN; SELECT * FROM note", *served, "BEGIN EXCLUSIVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.holder.execute(c.hold);
        EXPECT_EQ(resultOf(c.other, c.asked), SQLITE_BUSY);
        c.holder.execute("COMMIT");
        EXPECT_EQ(resultOf(c.other, c.asked), SQLITE_OK);
        // A BEGIN that succeeded leaves `other` in a transaction, whose lock would upset the next
        // case; a lone SELECT leaves none.
        if (c.asked.starts_with("BEGIN")) {
            c.other.execute("COMMIT");
        }
    }
}

TEST_F(ServedFileSystemTest, AWriteCutOffBeforeItsCommitIsRolledBackByTheNextConnection) {
    openServed()->execute("CREATE TABLE note (text TEXT); INSERT INTO note VALUES ('before')");
    // The child is killed in the middle of a transaction that has written pages: its journal is left hot.
    {
        const auto served = openServed();
        // With so small a cache, SQLite has to write changed pages into the file before the
        // commit, so there is something to roll back.
        served->execute("PRAGMA cache_size = 1");
        served->execute("BEGIN IMMEDIATE");
        served->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                        "INSERT INTO note SELECT hex(randomblob(200)) FROM n");
        ASSERT_TRUE(std::filesystem::exists(path_.string() + "-journal"));
        // SIGKILL cannot be handled, so the child gets no chance to roll back or remove the
        // journal itself.
        ASSERT_EQ(::kill(servant_->childId(), SIGKILL), 0);
        EXPECT_NE(resultOf(*served, "COMMIT"), SQLITE_OK);
    }
    // The served open comes first and meets the hot journal; the direct one then reads the
    // recovered file. Both must count 1, the row 'before', and none of the 2000 inserted ones. The
    // served open also reuses the servant whose child was killed.
    for (const std::function<std::unique_ptr<Database>()>& open :
         {std::function([&] { return openServed(); }), std::function([&] { return openDirect(); })}) {
        EXPECT_EQ(*open()->fetchOne("SELECT COUNT(*) FROM note")->operator[](0).integer(), 1);
    }
}

TEST_F(ServedFileSystemTest, AFileIsReadABlockAtATimeWhileLockedAfreshOnceNotAndItsOwnWritesReadBackAsWritten) {
    // randomblob(200) in hex is 400 characters, so the texts add up to 2000 * 400 = 800000.
    openServed()->execute("CREATE TABLE note (text TEXT); "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                          "INSERT INTO note SELECT lower(hex(randomblob(200))) FROM n");
    const auto served = openServed();
    // SQLite keeps no more than a page or so of the file: it reads the file again for each page it needs.
    served->execute("PRAGMA cache_size = 1");
    const std::int64_t pages = *served->fetchOne("PRAGMA page_count")->operator[](0).integer();
    const auto textLength = "SELECT SUM(LENGTH(text)) FROM note";
    // The transaction keeps the read lock from the first SELECT until COMMIT, so the whole scan
    // runs under one lock.
    served->execute("BEGIN");
    const std::uint64_t before = FileServant::callsAnswered();
    EXPECT_EQ(*served->fetchOne(textLength)->operator[](0).integer(), 2000 * 400);
    // One call for each page would bring the difference to about `pages`; under a quarter of that
    // means more than four pages a call on average.
    EXPECT_LT(FileServant::callsAnswered() - before, static_cast<std::uint64_t>(pages) / 4) << pages << " pages";
    served->execute("COMMIT");

    // Once it is no longer locked, another program's writes are read.
    openDirect()->execute("UPDATE note SET text = 'x'");
    // Blocks kept from the earlier scan would still add up to 800000 here.
    EXPECT_EQ(*served->fetchOne(textLength)->operator[](0).integer(), 2000);
    openDirect()->execute("UPDATE note SET text = lower(hex(randomblob(200)))");

    // Pages written while the file is locked, put out of SQLite's memory, and read again.
    served->execute("BEGIN IMMEDIATE");
    // Reads the whole table under the write lock first, so that anything kept from the file
    // predates the UPDATE below.
    EXPECT_EQ(*served->fetchOne(textLength)->operator[](0).integer(), 2000 * 400);
    served->execute("UPDATE note SET text = upper(text)");
    // GLOB is case-sensitive, so a row that still matches was read as it stood before upper().
    EXPECT_EQ(*served->fetchOne("SELECT COUNT(*) FROM note WHERE text GLOB '*[a-f]*'")->operator[](0).integer(), 0);
    served->execute("COMMIT");
    const auto direct = openDirect();
    EXPECT_EQ(*direct->fetchOne("PRAGMA integrity_check")->operator[](0).text(), "ok");
    EXPECT_EQ(*direct->fetchOne("SELECT COUNT(*) FROM note WHERE text GLOB '*[a-f]*'")->operator[](0).integer(), 0);
}

TEST_F(ServedFileSystemTest, AJournalItsFolderRefusesIsNamedWithTheChildsOwnError) {
    // The journal cannot be made beside the file, and the read-only try that follows fails otherwise.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs this test again from its start in the child process, so the table
    // is made there too, before its folder refuses new files.
    openServed()->execute("CREATE TABLE note (text TEXT)");
    // Ends the process on every path: 0 when the error names the journal and its cause, 1 for
    // another database error, 3 when the insert succeeds, and 2 from the helper when the folder
    // could not be prepared.
    const auto check = [&] {
        Platform::SQLite::Testing::refuseJournalsBeside(path_);
        // The child is made as the user, so that the modes bind it too.
        const auto servant = std::make_shared<FileServant>();
        const FileServant::Use use(servant.get());
        try {
            Database::openUnconfigured(path_, Database::OpenMode::readWriteCreate)
                ->execute("INSERT INTO note VALUES ('refused')");
        } catch (const DatabaseError& error) {
            std::fprintf(stderr, "%s\n", error.description().c_str());
            std::_Exit(
                error.description().find(path_.string() + "-journal: Permission denied") != std::string::npos ? 0 : 1);
        }
        std::_Exit(3);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

} // namespace
