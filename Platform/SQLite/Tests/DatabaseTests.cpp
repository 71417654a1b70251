/*
 * Exercises single connections, keyed files, the migrator and the queue against real SQLite,
 * partly in memory and partly on files in temporary folders. Most tests work on one `note` table,
 * whose record type shows what the record functions need: a table name, the columns with the key
 * first, and the values in the same order. Errors are checked by SQLite's numeric codes, since
 * callers tell failures apart by them. The later tests build on this for whole transactions: a
 * step or a write that throws must leave nothing behind.
 */
#include "FolderRefusingAJournal.hpp"
#include "TemporaryFolder.hpp"

#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/DatabaseMigrator.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace Platform::SQLite;

namespace {

// `databaseColumns`, `databaseValues()` and the table below must keep the same order, because
// values are bound by position. Decoding goes by name and does not depend on it.
struct Note {
    std::string id;
    std::string text;
    std::optional<std::int64_t> stars;

    static constexpr std::string_view databaseTableName = "note";
    static constexpr std::array<std::string_view, 3> databaseColumns{"id", "text", "stars"};
    StatementArguments databaseValues() const { return arguments(id, text, stars); }
    static Note decode(const Row& row) {
        return {row.decode<std::string>("id"), row.decode<std::string>("text"),
                row.decode<std::optional<std::int64_t>>("stars")};
    }
    friend bool operator==(const Note&, const Note&) = default;
};

std::unique_ptr<Database> notesDatabase() {
    auto db = Database::openInMemory();
    db->execute(R"(CREATE TABLE "note" ("id" TEXT PRIMARY KEY, "text" TEXT NOT NULL, "stars" INTEGER))");
    return db;
}

// Returns 0 when nothing was thrown. An exception of another type passes through and fails the
// test.
int errorCode(const std::function<void()>& body) {
    try {
        body();
    } catch (const DatabaseError& error) {
        return error.extendedResultCode();
    }
    return 0;
}

TEST(Database, ArgumentsAreBoundNeverSpliced) {
    auto db = notesDatabase();
    // Spliced into the SQL, this text would close the string and drop the table; bound, it comes
    // back unchanged as the key and the text.
    const std::string hostile = "x'); DROP TABLE note; --";
    insert(*db, Note{hostile, hostile, std::nullopt});
    EXPECT_EQ(db->fetchAll<Note>(R"(SELECT * FROM "note" WHERE "id" = ?)", arguments(hostile)),
              (std::vector<Note>{{hostile, hostile, std::nullopt}}));
}

TEST(Database, ASlotKeepsOneStatementAndPreparesAgainOnlyForANewText) {
    auto db = notesDatabase();
    Statement& first = db->slotStatement("count", "SELECT 1");
    // Comparing addresses shows that the same statement object is handed out again for the same
    // slot and text.
    EXPECT_EQ(&db->slotStatement("count", "SELECT 1"), &first);
    EXPECT_EQ(db->slotStatement("count", "SELECT 2").sql(), "SELECT 2");
    EXPECT_EQ((*db->slotStatement("count", "SELECT 2").fetchOne())[0], DatabaseValue(std::int64_t{2}));
    // A run left part way is finalised, so the slot holds no read open; the next use prepares it again.
    Statement& open = db->slotStatement("notes", R"(SELECT * FROM "note")");
    // Gives the table a row, so that the step below stops on it with the run unfinished.
    insert(*db, Note{"a", "x", std::nullopt});
    open.bind({});
    ASSERT_TRUE(open.step());
    db->forgetSlotStatement("notes");
    EXPECT_EQ(db->slotStatement("notes", R"(SELECT "id" FROM "note")").fetchAll().size(), 1u);
}

TEST(Database, ErrorsKeepTheExtendedCodeAndTheStatement) {
    auto db = notesDatabase();
    db->execute(R"(CREATE TABLE "child" ("noteID" TEXT NOT NULL REFERENCES "note"("id")))");
    insert(*db, Note{"a", "one", 1});
    struct Case {
        const char* sql;
        StatementArguments values;
        int code;
    };
    // An extended code holds the primary code in its low byte: 1555 is 6 * 256 + 19, and 1299 and
    // 787 also end in 19, SQLITE_CONSTRAINT. The last case is SQLITE_MISUSE, reported for the
    // missing arguments instead of binding NULL for them.
    const Case cases[] = {
        {R"(INSERT INTO "note" VALUES (?, ?, ?))", arguments("a", "again", 2), 1555}, // SQLITE_CONSTRAINT_PRIMARYKEY
        {R"(INSERT INTO "note" VALUES (?, NULL, NULL))", arguments("b"), 1299},       // SQLITE_CONSTRAINT_NOTNULL
        {R"(INSERT INTO "child" VALUES (?))", arguments("nobody"), 787},              // foreign keys are on
        {R"(INSERT INTO "note" VALUES (?, ?, ?))", arguments("c"), 21},               // too few arguments
    };
    for (const Case& c : cases) {
        try {
            db->execute(c.sql, c.values);
            ADD_FAILURE() << c.sql;
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.extendedResultCode(), c.code) << error.description();
            EXPECT_EQ(error.sql(), c.sql);
            EXPECT_NE(error.description().find(c.sql), std::string::npos);
        }
    }
    EXPECT_EQ(errorCode([&] { db->execute("SELEKT 1"); }), 1);
    // A statement is prepared from exactly one SQL statement; a second one after it is an error
    // rather than silently ignored text.
    EXPECT_THROW((void)db->makeStatement("SELECT 1; SELECT 2"), DatabaseError);
}

TEST(Database, AFileThatCannotBeOpenedSaysWhyAsTheSystemToldSQLite) {
    Testing::TemporaryFolder folder;
    try {
        (void)Database::open(folder.path() / "missing" / "notes.sqlite");
        // SQLite creates a missing file but not a missing folder, so the opening has to fail.
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.resultCode(), 14); // SQLITE_CANTOPEN
        EXPECT_EQ(error.description(), "SQLite error 14: unable to open database file (" +
                                           (folder.path() / "missing" / "notes.sqlite").string() +
                                           ": No such file or directory)");
    }
}

TEST(Database, AJournalItsFolderRefusesIsNamedWithTheSystemsOwnError) {
    // A file its user may write in a folder where no journal can be made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Testing::TemporaryFolder folder;
    // The database is opened once before the folder refuses journals, as the failure wanted is
    // that of writing to the file, not of opening it.
    const auto path = folder.path() / "notes.sqlite";
    (void)Database::open(path);
    // Runs in a child process and reports through its exit code: 0 when the message names the
    // journal and the system's error, 1 when the error lacks them, 3 when the write succeeded.
    // `_Exit` ends the child at once, so no test code after it runs there.
    const auto check = [&] {
        Testing::refuseJournalsBeside(path);
        try {
            Database::open(path)->execute(R"(CREATE TABLE "note" ("id" TEXT))");
        } catch (const DatabaseError& error) {
            // The child's exit code says only that the check failed; its standard error carries
            // the message that was found.
            std::fprintf(stderr, "%s\n", error.description().c_str());
            const bool named =
                error.description().find(path.string() + "-journal: Permission denied") != std::string::npos;
            std::_Exit(named ? 0 : 1);
        }
        std::_Exit(3);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

TEST(Database, RecordsInsertUpdateSaveAndDeleteByKey) {
    auto db = notesDatabase();
    EXPECT_THROW(update(*db, Note{"a", "one", 1}), RecordNotFoundError);
    // The first save finds no row to update and inserts one. The second updates it, and its empty
    // `stars` must overwrite the stored 1 with NULL.
    save(*db, Note{"a", "one", 1});
    save(*db, Note{"a", "uno", std::nullopt});
    EXPECT_TRUE(insertOrIgnore(*db, Note{"b", "two", 2}));
    // The key is taken, so the row is skipped without an error and keeps its text `two`, as the
    // fetch below shows.
    EXPECT_FALSE(insertOrIgnore(*db, Note{"b", "deux", 3}));
    EXPECT_EQ(db->fetchAll<Note>(R"(SELECT * FROM "note" ORDER BY "id")"),
              (std::vector<Note>{{"a", "uno", std::nullopt}, {"b", "two", 2}}));
    EXPECT_TRUE(deleteOne<Note>(*db, DatabaseValue("a")));
    // The second deletion runs without an error but changes no row, which is what false reports.
    EXPECT_FALSE(deleteOne<Note>(*db, DatabaseValue("a")));
    EXPECT_FALSE(exists<Note>(*db, DatabaseValue("a")));
    EXPECT_TRUE(exists<Note>(*db, DatabaseValue("b")));
    try {
        update(*db, Note{"zz", "x", 1});
    } catch (const RecordNotFoundError& error) {
        // The text value is quoted in the message; `describeKey` writes other types without
        // quotes.
        EXPECT_EQ(error.description(), "Key not found in table note: [id:\"zz\"]");
    }
}

TEST(Database, OpeningAFileCreatesItAndADirectoryOrTextFileFailsOnFirstUse) {
    Testing::TemporaryFolder folder;
    const auto file = folder.path() / "new.sqlite";
    Database::open(file)->execute("CREATE TABLE t (x)");
    EXPECT_TRUE(std::filesystem::exists(file));

    std::ofstream(folder.path() / "text.sqlite") << "just some words, long enough to look like a header of a file";
    for (const auto& path : {folder.path(), folder.path() / "text.sqlite"}) {
        // The opening and the first statement are in one block because either may throw: SQLite
        // reads a file's header only when it is first needed, so the text file can be opened
        // without an error.
        EXPECT_THROW(
            {
                auto db = Database::open(path);
                db->execute("CREATE TABLE IF NOT EXISTS t (x)");
            },
            DatabaseError)
            << path;
    }
}

// The steps keep the pointer `ran`, so the vector must outlive the migrator that is returned.
DatabaseMigrator notesMigrator(std::vector<std::string>* ran) {
    DatabaseMigrator migrator;
    migrator.registerMigration("one", [ran](Database& db) {
        ran->push_back("one");
        db.execute(R"(CREATE TABLE "parent" ("id" TEXT PRIMARY KEY))");
    });
    migrator.registerMigration("two", [ran](Database& db) {
        ran->push_back("two");
        // Foreign keys are off inside a step, so a child may come before its parent within it.
        db.execute(R"(CREATE TABLE "child" ("parentID" TEXT REFERENCES "parent"("id")))");
        // The row names a parent that is inserted only by the next statement. With enforcement on
        // this insert would fail; here only the state at the end of the step has to be consistent.
        db.execute(R"(INSERT INTO "child" VALUES ('later'))");
        db.execute(R"(INSERT INTO "parent" VALUES ('later'))");
    });
    return migrator;
}

TEST(Database, KeyedFilesOpenOnlyWithTheirKey) {
    Testing::TemporaryFolder folder;
    const auto path = folder.path() / "keyed.db";
    const std::vector<std::uint8_t> key(32, 0x5a);
    {
        // The scope closes this connection before the file is opened again with other keys.
        auto db = Database::openUnconfigured(path, Database::OpenMode::readWriteCreate);
        // The key is given before the first statement, since reading or writing any page already
        // needs it.
        db->key(key);
        db->execute("CREATE TABLE \"odd\"\"name\" (plain, \"spaced column\")");
        // `tableExists` takes the plain name with one quote; only SQL text doubles it.
        EXPECT_TRUE(db->tableExists("odd\"name"));
        EXPECT_FALSE(db->tableExists("missing"));
        EXPECT_TRUE(db->columnExists("odd\"name", "spaced column"));
        EXPECT_FALSE(db->columnExists("odd\"name", "other"));
        EXPECT_FALSE(db->columnExists("missing", "plain"));
    }
    auto wrong = Database::openUnconfigured(path, Database::OpenMode::readOnly);
    wrong->key(std::vector<std::uint8_t>(32, 0x11));
    try {
        (void)wrong->fetchOne("SELECT count(*) FROM sqlite_master");
        ADD_FAILURE() << "a wrong key read the file";
    } catch (const DatabaseError& error) {
        // SQLITE_NOTADB: `key` accepts a wrong key without complaint, and the failure shows at the
        // first read, when the file's content makes no sense as a database.
        EXPECT_EQ(error.resultCode(), 26);
        EXPECT_EQ(wrong->lastErrorCode(), 26);
        EXPECT_FALSE(wrong->lastErrorMessage().empty());
    }
    auto reader = Database::openUnconfigured(path, Database::OpenMode::readOnly);
    reader->key(key);
    EXPECT_TRUE(reader->tableExists("odd\"name"));
    // The key is right here, so the refusal comes from the read-only mode. That mode also creates
    // no file, which is why opening the absent one fails below.
    EXPECT_THROW(reader->execute("CREATE TABLE t (x)"), DatabaseError);
    EXPECT_THROW((void)Database::openUnconfigured(folder.path() / "absent.db", Database::OpenMode::readOnly),
                 DatabaseError);
}

// Later keyings of a file reuse the stretched key of the first; writes through either form read back through both.
TEST(Database, RememberedStretchedKeysReadAndWriteTheSameFile) {
    // Without the remembering, the rounds below would stretch the key anew and pass without
    // testing what they are for.
    ASSERT_TRUE(Database::remembersStretchedKeys());
    Testing::TemporaryFolder folder;
    const auto path = folder.path() / "stretched.db";
    const std::vector<std::uint8_t> key{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b,
                                        0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                        0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20};
    {
        auto created = Database::openUnconfigured(path, Database::OpenMode::readWriteCreate);
        created->key(key);
        created->execute("CREATE TABLE t (x)");
        created->execute("INSERT INTO t VALUES (1)");
    }
    // Each round opens a new connection, counts the rows written before it and adds its own
    // number: round 2 finds 1 row and round 4 finds 3.
    for (int round = 2; round <= 4; ++round) {
        auto db = Database::openUnconfigured(path, Database::OpenMode::readWriteCreate);
        db->key(key);
        EXPECT_EQ(db->fetchOne("SELECT count(*) AS n FROM t")->decode<int>("n"), round - 1);
        db->execute("INSERT INTO t VALUES (" + std::to_string(round) + ")");
    }
    // The same wrong key is tried twice, so that the second try also meets whatever the first may
    // have left remembered.
    for (int wrongFirst = 0; wrongFirst < 2; ++wrongFirst) {
        auto wrong = Database::openUnconfigured(path, Database::OpenMode::readOnly);
        auto other = key;
        // Changes only the first byte, from 0x01 to 0xfe, so a lookup of remembered keys has to
        // compare the whole key.
        other[0] ^= 0xff;
        wrong->key(other);
        EXPECT_THROW((void)wrong->fetchOne("SELECT count(*) FROM t"), DatabaseError);
    }
    auto reader = Database::openUnconfigured(path, Database::OpenMode::readOnly);
    reader->key(key);
    // All four rows are read back through one connection: 1 + 2 + 3 + 4 = 10.
    EXPECT_EQ(reader->fetchOne("SELECT sum(x) AS s FROM t")->decode<int>("s"), 10);
}

TEST(DatabaseMigrator, AppliesEachStepOnceAndRecordsIt) {
    auto db = Database::openInMemory();
    db->execute(R"(CREATE TABLE "applied_migrations" ("identifier" TEXT NOT NULL PRIMARY KEY))");
    // An identifier that no registered step has, as a database used by a newer program would hold.
    // It must neither stop the migration nor be removed.
    db->execute(R"(INSERT INTO "applied_migrations" VALUES ('from-the-future'))");
    std::vector<std::string> ran;
    notesMigrator(&ran).migrate(*db);
    // The second migrator is a new object with the same identifiers, so what stops the steps from
    // running again is the table and not the object's own state.
    notesMigrator(&ran).migrate(*db);
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(*db), (std::set<std::string>{"from-the-future", "one", "two"}));
    // Enforcement is off while the steps run, so the migrator has to turn it on again afterwards.
    EXPECT_EQ(db->fetchOne("PRAGMA foreign_keys")->decode<int>("foreign_keys"), 1);
}

TEST(DatabaseMigrator, StopsAtTheFirstFailingStepAndRollsItBack) {
    struct Case {
        const char* name;
        std::function<void(Database&)> failing;
    };
    // Both steps create `half` before they go wrong, so its absence later proves the rollback. The
    // first fails in a statement, since step `one` already made `parent`. In the second both
    // statements succeed with foreign keys off, and the row without a parent is found only by the
    // check before the step is accepted.
    const Case cases[] = {
        {"statement fails",
         [](Database& db) {
             db.execute(R"(CREATE TABLE "half" (x))");
             db.execute(R"(CREATE TABLE "parent" (x))");
         }},
        {"foreign key left broken",
         [](Database& db) {
             db.execute(R"(CREATE TABLE "half" ("parentID" TEXT REFERENCES "parent"("id")))");
             db.execute(R"(INSERT INTO "half" VALUES ('nobody'))");
         }},
    };
    for (const Case& c : cases) {
        auto db = Database::openInMemory();
        std::vector<std::string> ran;
        DatabaseMigrator migrator = notesMigrator(&ran);
        migrator.registerMigration("bad", c.failing);
        migrator.registerMigration("never", [&](Database&) { ran.push_back("never"); });
        EXPECT_THROW(migrator.migrate(*db), DatabaseError) << c.name;
        // The steps before the bad one stay applied and recorded, as each has its own transaction,
        // and the one after it does not run.
        EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"})) << c.name;
        EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(*db), (std::set<std::string>{"one", "two"})) << c.name;
        EXPECT_FALSE(db->fetchOne(R"(SELECT 1 FROM sqlite_master WHERE name = 'half')")) << c.name;
        EXPECT_FALSE(db->isInsideTransaction());
        EXPECT_EQ(db->fetchOne("PRAGMA foreign_keys")->decode<int>("foreign_keys"), 1) << c.name;
    }
}

TEST(DatabaseQueue, WritesCommitOrRollBackWholeAndReadsCannotWrite) {
    auto queue = std::make_shared<DatabaseQueue>(notesDatabase());
    queue->write([](Database& db) { insert(db, Note{"a", "one", 1}); });
    // The insert of `b` succeeds before the exception, so its absence from the ids below shows
    // that the whole block was undone. The exception itself reaches the caller unchanged.
    EXPECT_THROW(queue->write([](Database& db) {
        insert(db, Note{"b", "two", 2});
        throw std::runtime_error("changed my mind");
    }),
                 std::runtime_error);
    const int code = errorCode([&] { queue->read([](Database& db) { insert(db, Note{"c", "three", 3}); }); });
    // The low byte is the primary code, whichever extended form of it SQLite reports.
    EXPECT_EQ(code & 0xff, 8); // SQLITE_READONLY
    // The connection is writable again after a read.
    queue->write([](Database& db) { insert(db, Note{"d", "four", 4}); });
    const auto ids = queue->read([](Database& db) {
        EXPECT_TRUE(db.isInsideTransaction());
        std::vector<std::string> found;
        for (const Note& note : db.fetchAll<Note>(R"(SELECT * FROM "note" ORDER BY "id")")) {
            found.push_back(note.id);
        }
        return found;
    });
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "d"}));
    // The inner call would wait for a queue that its own caller occupies; it is refused with an
    // exception instead of waiting forever.
    EXPECT_THROW(queue->inDatabase([&](Database&) { queue->inDatabase([](Database&) {}); }),
                 Platform::Concurrency::ConcurrencyMisuseError);
}

TEST(DatabaseQueue, TwoConnectionsOnOneFileWaitForEachOther) {
    Testing::TemporaryFolder folder;
    const auto file = folder.path() / "shared.sqlite";
    // The table is made through a connection that closes at the end of this statement, before the
    // two queues open the file.
    Database::open(file)->execute(
        R"(CREATE TABLE "note" ("id" TEXT PRIMARY KEY, "text" TEXT NOT NULL, "stars" INTEGER))");
    auto first = DatabaseQueue::open(file);
    auto second = DatabaseQueue::open(file);
    // Each write takes the file's lock against the other connection. A busy error instead of a
    // wait would leave the thread as an uncaught exception and end the program.
    auto writeMany = [](DatabaseQueue& queue, const std::string& prefix) {
        for (int i = 0; i < 100; ++i) {
            queue.write([&](Database& db) { insert(db, Note{prefix + std::to_string(i), "x", i}); });
            (void)queue.read([](Database& db) { return db.fetchAll(R"(SELECT COUNT(*) FROM "note")"); });
        }
    };
    // The prefixes keep the keys of the two threads apart, so no insert can clash and 2 * 100 rows
    // must remain.
    std::thread a([&] { writeMany(*first, "a"); });
    std::thread b([&] { writeMany(*second, "b"); });
    a.join();
    b.join();
    EXPECT_EQ(
        first->read([](Database& db) { return db.fetchOne(R"(SELECT COUNT(*) AS n FROM "note")")->decode<int>("n"); }),
        200);
}

} // namespace
