/*
 * Checks a pool of one writer and several readers on a file, and the sharing of named in-memory
 * databases. The pool tests start from a fixture that creates a table with a key of two columns
 * and counts how often the connection hook runs, which shows when a connection is opened and when
 * one is reused. Where a test needs two accesses to overlap, promises hold one open at a known
 * point while the other runs, so nothing depends on timing.
 */
#include "TemporaryFolder.hpp"

#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/DatabasePool.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <future>
#include <thread>

using namespace Platform::SQLite;

namespace {

// The primary key spans `a` and `b`, so records are written with `insertOrReplace`; `update` would
// match rows by `a` alone.
struct Pair {
    std::string a;
    std::string b;
    std::string value;

    static constexpr std::string_view databaseTableName = "pair";
    static constexpr std::array<std::string_view, 3> databaseColumns{"a", "b", "value"};
    StatementArguments databaseValues() const { return arguments(a, b, value); }
};

// The table name is spliced into the SQL unquoted, so pass only plain constant names.
std::int64_t count(Database& db, std::string_view table = "pair") {
    return db.fetchOne("SELECT COUNT(*) AS n FROM " + std::string(table))->decode<std::int64_t>("n");
}

// The order of the members matters. `prepared` must exist before `pool`, whose opening already
// runs the hook that counts in it, and `folder` comes first so that it is destroyed last, after
// the fixture's hold on the pool is gone.
struct PoolFixture {
    Testing::TemporaryFolder folder;
    std::atomic<int> prepared = 0;
    std::shared_ptr<DatabasePool> pool =
        DatabasePool::open(folder.path() / "pool.db", {[this](Database&) { ++prepared; }});
    PoolFixture() {
        pool->write([](Database& db) {
            db.execute(R"(CREATE TABLE "pair" ("a" TEXT NOT NULL, "b" TEXT NOT NULL, "value" TEXT NOT NULL,
                          PRIMARY KEY ("a", "b")))");
        });
    }
};

TEST(DatabasePool, ConnectionSettingsAndTheHookOncePerNewConnection) {
    PoolFixture f;
    // The opening and the constructor's write share one connection; the first read below opens the
    // second.
    EXPECT_EQ(f.prepared, 1);
    f.pool->read([&](Database& db) {
        EXPECT_EQ(db.fetchOne("PRAGMA journal_mode")->decode<std::string>("journal_mode"), "wal");
        EXPECT_EQ(db.fetchOne("PRAGMA foreign_keys")->decode<std::int64_t>("foreign_keys"), 1);
        EXPECT_EQ(db.fetchOne("PRAGMA synchronous")->decode<std::int64_t>("synchronous"), 1);
        EXPECT_EQ(db.fetchOne("PRAGMA busy_timeout")->decode<std::int64_t>("timeout"),
                  Database::busyTimeoutMilliseconds);
        // The row itself is valid, so the failure shows that a reader's connection refuses writes.
        EXPECT_THROW(db.execute(R"(INSERT INTO "pair" VALUES ('a', 'b', 'c'))", {}), DatabaseError);
    });
    EXPECT_EQ(f.prepared, 2);
    f.pool->read([](Database& db) { (void)count(db); });
    EXPECT_EQ(f.prepared, 2) << "an idle reader is reused";
    // Two reads at once need two readers.
    std::promise<void> inside;
    std::promise<void> release;
    // Keeps the one idle reader busy on another thread, so the next read has to open a third
    // connection.
    auto holding = std::async(std::launch::async, [&] {
        f.pool->read([&](Database&) {
            inside.set_value();
            release.get_future().wait();
        });
    });
    inside.get_future().wait();
    f.pool->read([](Database& db) { (void)count(db); });
    // Must come before `holding.get()`, which would otherwise wait forever for a read that is
    // itself waiting for the release.
    release.set_value();
    holding.get();
    EXPECT_EQ(f.prepared, 3);
    // Both readers are idle by now and are dropped; the next read opens one again, taking the
    // count from 3 to 4.
    f.pool->releaseIdleReaders();
    f.pool->read([](Database& db) { (void)count(db); });
    EXPECT_EQ(f.prepared, 4) << "released readers are opened again";
}

TEST(DatabasePool, ReadsRunBesideALongWriteAndSeeTheStateBeforeIt) {
    PoolFixture f;
    std::promise<void> written;
    std::promise<void> finish;
    auto writing = std::async(std::launch::async, [&] {
        f.pool->write([&](Database& db) {
            insertOrReplace(db, Pair{"x", "y", "1"});
            written.set_value();
            finish.get_future().wait();
        });
    });
    // From here the row is inserted but its transaction is still open, so the read must return 0.
    // It must also return while the writer waits: `finish` is set only afterwards, so a read that
    // queued behind the write would hang the test.
    written.get_future().wait();
    EXPECT_EQ(f.pool->read([](Database& db) { return count(db); }), 0);
    finish.set_value();
    writing.get();
    EXPECT_EQ(f.pool->read([](Database& db) { return count(db); }), 1);
}

TEST(DatabasePool, AFailingWriteRollsBackAndTheObserverSeesBoundStatements) {
    PoolFixture f;
    // Shared with the observer, since the pool keeps the observer after this local variable is
    // gone.
    auto seen = std::make_shared<std::vector<std::pair<std::string, std::size_t>>>();
    f.pool->setStatementObserver(std::make_shared<const Database::StatementObserver>(
        [seen](std::string_view sql, const StatementArguments& arguments) {
            // An exception thrown by the observer comes out of `execute`, which makes the write
            // fail after its insert. It is thrown before the recording below, so this statement is
            // not in `seen`.
            if (sql.find("'boom'") != std::string_view::npos) {
                throw std::runtime_error("injected");
            }
            if (sql.starts_with("INSERT") || sql.starts_with("SELECT")) {
                seen->emplace_back(std::string(sql), arguments.size());
            }
        }));
    EXPECT_THROW(f.pool->write([](Database& db) {
        insertOrReplace(db, Pair{"a", "b", "1"});
        db.execute("SELECT 'boom'", {});
    }),
                 std::runtime_error);
    EXPECT_EQ(f.pool->read([](Database& db) { return count(db); }), 0);
    ASSERT_FALSE(seen->empty());
    // The observer gets the SQL with its marks and the three values apart from it; the last entry
    // is the count run on a reader, which binds nothing.
    EXPECT_EQ(seen->front(), (std::pair<std::string, std::size_t>{
                                 R"(INSERT OR REPLACE INTO "pair" ("a", "b", "value") VALUES (?, ?, ?))", 3}));
    EXPECT_EQ(seen->back().second, 0U) << "readers are observed too";
}

TEST(DatabasePool, AHookThatFailsFailsTheOpen) {
    Testing::TemporaryFolder folder;
    EXPECT_THROW((void)DatabasePool::open(folder.path() / "x.db",
                                          {[](Database&) { throw DatabaseError(26, "file is not a database"); }}),
                 DatabaseError);
}

TEST(TableRecordConflicts, InsertOrReplaceReplacesOnAManyColumnKey) {
    auto db = Database::openInMemory();
    db->execute(R"(CREATE TABLE "pair" ("a" TEXT NOT NULL, "b" TEXT NOT NULL, "value" TEXT NOT NULL,
                   PRIMARY KEY ("a", "b")))");
    insertOrReplace(*db, Pair{"a", "b", "1"});
    insertOrReplace(*db, Pair{"a", "c", "2"});
    insertOrReplace(*db, Pair{"a", "b", "3"});
    // Only the pair a, b was written twice, so its row is replaced and a, c stays.
    EXPECT_EQ(count(*db), 2);
    EXPECT_EQ(db->fetchOne(R"(SELECT "value" FROM "pair" WHERE "b" = 'b')")->decode<std::string>("value"), "3");
    EXPECT_THROW(insert(*db, Pair{"a", "b", "4"}), DatabaseError);
}

TEST(SharedInMemoryDatabase, OneNameOneDatabaseWhileEitherLives) {
    // `?` and `&` separate parameters in an SQLite URI filename; the name holds them to check that
    // they are taken as part of the name.
    auto first = DatabaseQueue::openSharedInMemory("shared-one?x=1&mode=disk");
    first->write([](Database& db) { db.execute(R"(CREATE TABLE "t" ("v" INTEGER))"); });
    {
        auto second = DatabaseQueue::openSharedInMemory("shared-one?x=1&mode=disk");
        second->write([](Database& db) { db.execute(R"(INSERT INTO "t" VALUES (1))", {}); });
        auto other = DatabaseQueue::openSharedInMemory("shared-two");
        EXPECT_FALSE(other->read([](Database& db) { return db.tableExists("t"); }));
    }
    // `second` is closed by now, but `first` has kept the database and the row inserted through
    // `second`.
    EXPECT_EQ(first->read([](Database& db) { return count(db, "t"); }), 1);
    // The last connection must close before the name is opened again, or `again` would join the
    // same database and still find the table.
    first.reset();
    auto again = DatabaseQueue::openSharedInMemory("shared-one?x=1&mode=disk");
    EXPECT_FALSE(again->read([](Database& db) { return db.tableExists("t"); })) << "gone with its last connection";
}

} // namespace
