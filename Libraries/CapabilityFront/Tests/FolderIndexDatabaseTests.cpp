/*
 * Exercises the encrypted index store on real files: opening and upgrading, key checks, read
 * snapshots, failed writes, the read-only reader, and the app state that holds dates and the event
 * checkpoint. A store must be bootstrapped before use and can be closed and bootstrapped again; in
 * between, operations fail with notOpen. Tests reach below the store with a raw keyed connection
 * or with direct app state writes when they need an old schema, a lock or malformed values. The
 * last test inspects the process itself.
 */
#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexReadError.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/IndexAppState.hpp>

#include <Platform/SQLite/DatabaseError.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::TestInfoProvider;
using CapabilityFront::Testing::testKeyText;
using Platform::Foundation::Data;
using Platform::Foundation::Date;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseError;

// Returns the error for comparison by value. An empty result means that the body did not throw,
// and an exception of another type passes through and fails the test.
template <typename E, typename Body> std::optional<E> errorOf(Body&& body) {
    try {
        body();
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test gets its own temporary folder, so no index file is carried from one test to the next.
class FolderIndexDatabaseTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return temporary.path() / "FolderIntelligence"; }
    std::filesystem::path file() const { return folder() / "index.db"; }

    // Only constructs the store. The tests call bootstrap themselves where its failure or its
    // effect on the disk is what they check.
    std::shared_ptr<FolderIndexDatabase> makeStore(std::string key = testKeyText, bool keyFails = false) const {
        return std::make_shared<FolderIndexDatabase>(
            std::make_shared<TestInfoProvider>(temporary.path(), std::move(key), keyFails));
    }
    std::shared_ptr<FolderIndexDatabase> openStore() const {
        auto store = makeStore();
        store->bootstrap();
        return store;
    }
    /// A keyed connection of the test's own on the index file, outside any store.
    std::unique_ptr<Database> rawConnection() const {
        // No store has run yet in some tests, so the folder may be absent, and opening a database
        // does not create it.
        std::filesystem::create_directories(folder());
        auto db = Database::openUnconfigured(file(), Database::OpenMode::readWriteCreate);
        // SQLCipher needs the key before the first statement that touches the file.
        db->key(Data::fromString(testKeyText).bytes());
        return db;
    }
    // Reads the text as stored, so a test can tell "0" from "0.0" or from an absent key, which the
    // date getters would blur.
    std::optional<std::string> storedValue(FolderIndexDatabase& store, AppStateKey key) const {
        return store.read([&](Database& db) { return IndexAppState::value(db, key); });
    }
    // Bypasses the typed setters, which makes it possible to store text that they would not write.
    void storeValue(FolderIndexDatabase& store, AppStateKey key, std::string_view value) const {
        store.write([&](Database& db) { IndexAppState::setValue(db, key, value); });
    }

    TemporaryFolder temporary;
};

TEST_F(FolderIndexDatabaseTest, NewFileSchemaMatchesTheGoldenDumpOfTheSqlcipherShell) {
    if (!std::filesystem::exists("/usr/bin/sqlcipher")) {
        GTEST_SKIP() << "the sqlcipher shell is not installed";
    }
    // The store is closed first so that the shell finds a finished file with no other connection
    // on it.
    openStore()->close();
    const auto script = temporary.path() / "dump.sql";
    std::ofstream(script) << "PRAGMA key = '" << testKeyText << "';\n"
                          << "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name;\n";
    const std::string command = "/usr/bin/sqlcipher -batch '" + file().string() + "' < '" + script.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string dump;
    char buffer[4096];
    // A count of 0 means end of output or an error and ends the loop; the exit status is checked
    // afterwards.
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
        dump.append(buffer, count);
    }
    ASSERT_EQ(::pclose(pipe), 0) << dump;
    EXPECT_EQ(dump, readFile(RUVO_TEST_DIR "/Golden/FolderIndexSchema.txt"));
}

// Bootstraps a file that was created with fewer columns and checks three things: existing values
// survive, added columns get the right default, and a stored full scan time is reset. The result
// must then pass the schema check of a read-only open.
TEST_F(FolderIndexDatabaseTest, OldShapeFileGainsTheMissingColumns) {
    struct Case {
        std::optional<std::string> storedFullScan;
        std::optional<std::string> expectedFullScan;
    };
    // A stored time becomes "0", which reads as 1970, whereas an absent one stays absent: the
    // upgrade resets a scan time but does not invent one.
    for (const Case& c : {Case{"1700000000.0", "0"}, Case{std::nullopt, std::nullopt}}) {
        // The second case needs an old file again, not the one that the first case upgraded.
        std::filesystem::remove_all(folder());
        {
            // The inner block closes this connection before the store opens the same file.
            auto db = rawConnection();
            db->execute("CREATE TABLE folders (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, parent_id INTEGER, "
                        "total_size_bytes INTEGER NOT NULL DEFAULT 0, anchor_path TEXT NOT NULL, "
                        "feature_depth INTEGER NOT NULL);"
                        "CREATE TABLE folder_events (folder_id INTEGER NOT NULL, bucket_epoch INTEGER NOT NULL, "
                        "events INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (folder_id, bucket_epoch)) WITHOUT ROWID;"
                        "CREATE TABLE app_state (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
                        "INSERT INTO folders (path, total_size_bytes, anchor_path, feature_depth) "
                        "VALUES ('/a', 7, '/a', 1);"
                        "INSERT INTO folder_events (folder_id, bucket_epoch, events) VALUES (1, 21600, 3);");
            if (c.storedFullScan) {
                db->execute("INSERT INTO app_state (key, value) VALUES ('last_full_scan_at', ?)",
                            Platform::SQLite::arguments(*c.storedFullScan));
            }
        }
        auto store = openStore();
        EXPECT_EQ(storedValue(*store, AppStateKey::lastFullScanAt), c.expectedFullScan);
        // The join puts both tables into one row, so one fetch covers the columns added to each.
        const auto row = store->read([](Database& db) {
            return *db.fetchOne("SELECT f.*, e.size_delta_bytes FROM folders f JOIN folder_events e ON e.folder_id = "
                                "f.id");
        });
        EXPECT_EQ(row.decode<std::int64_t>("total_size_bytes"), 7);
        // Added counters start at 0, while the size columns checked below start as NULL: for an
        // existing folder those sizes are not known, and 0 would claim that they are.
        EXPECT_EQ(row.decode<std::int64_t>("size_delta_bytes"), 0);
        EXPECT_EQ(row.decode<std::int64_t>("lifetime_size_delta_bytes"), 0);
        for (const char* column : {"on_disk_size_bytes", "bytes_code", "bytes_media_image", "bytes_other"}) {
            EXPECT_TRUE(row.find(column) && row.find(column)->isNull()) << column;
        }
        store->close();
        // A column missed by the upgrade would show here as schemaTooOld.
        EXPECT_NO_THROW((void)FolderIndexDatabase::openReadOnly(store->databaseURL(), Data::fromString(testKeyText)));
    }
}

TEST_F(FolderIndexDatabaseTest, BrandNewFileWritesNoFullScanTime) {
    auto store = openStore();
    // Contrast with the upgraded file, where an existing time is replaced by "0"; here there is
    // nothing to reset.
    EXPECT_EQ(storedValue(*store, AppStateKey::lastFullScanAt), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(folder() / "CACHEDIR.TAG"));
    const auto mode = store->read(
        [](Database& db) { return db.fetchOne("PRAGMA journal_mode")->decode<std::string>("journal_mode"); });
    // Write-ahead logging lets a reader keep its snapshot while another connection commits, which
    // the snapshot test depends on.
    EXPECT_EQ(mode, "wal");
}

TEST_F(FolderIndexDatabaseTest, WrongKeyIsRejectedOnBothPaths) {
    openStore()->close();
    // This key has the right length, so it passes the length check and fails only when the file is
    // read with it.
    auto store = makeStore("another-key-of-thirty-two-bytes!");
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { store->bootstrap(); }), FolderIndexDatabaseError::keyRejected());
    // A failed bootstrap must leave the store closed, not half open with a connection that cannot
    // read.
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { (void)store->checkpoint(); }),
              FolderIndexDatabaseError::notOpen());
    EXPECT_EQ(errorOf<FolderIndexReadError>([&] {
                  (void)FolderIndexDatabase::openReadOnly(store->databaseURL(),
                                                          Data::fromString("another-key-of-thirty-two-bytes!"));
              }),
              FolderIndexReadError::keyRejected());
    EXPECT_EQ(FolderIndexReadError::cannotOpen(14).description(), "cannotOpen(code: 14)");
}

// A lock held elsewhere makes the key check fail with SQLITE_BUSY once the busy timeout has run out: that is the
// file's error, not a wrong key, and must not make the service delete the index.
TEST_F(FolderIndexDatabaseTest, BusyKeyCheckKeepsItsOwnError) {
    auto holder = rawConnection();
    // The raw connection has not switched the file to write-ahead logging, so the exclusive
    // transaction shuts out readers too. The insert makes sure that the transaction has real work
    // pending.
    holder->execute("CREATE TABLE t (x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1)");
    auto store = makeStore();
    // Both opens wait on threads of their own, so their busy timeouts overlap instead of adding
    // up.
    auto readWrite =
        std::async(std::launch::async, [&] { return errorOf<DatabaseError>([&] { store->bootstrap(); }); });
    auto readOnly = std::async(std::launch::async, [&] {
        return errorOf<FolderIndexReadError>(
            [&] { (void)FolderIndexDatabase::openReadOnly(store->databaseURL(), Data::fromString(testKeyText)); });
    });
    const auto writeError = readWrite.get();
    ASSERT_TRUE(writeError.has_value());
    // 5 is SQLITE_BUSY. The read-only path has to report the same code inside cannotOpen.
    EXPECT_EQ(writeError->resultCode(), 5);
    EXPECT_EQ(readOnly.get(), FolderIndexReadError::cannotOpen(5));
    holder->execute("ROLLBACK");
    // The same store object can be bootstrapped once the lock is gone; the failed attempt left
    // nothing behind that prevents it.
    EXPECT_NO_THROW(store->bootstrap());
}

TEST_F(FolderIndexDatabaseTest, KeyOfTheWrongLengthIsRefusedBeforeAnythingIsMade) {
    // Empty, one byte short and one byte over: the length must be exactly 32, and a longer key is
    // not cut down.
    for (const std::size_t length : {0, 31, 33}) {
        auto store = makeStore(std::string(length, 'k'));
        EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { store->bootstrap(); }),
                  FolderIndexDatabaseError::openFailed("Index key must be 32 bytes"))
            << length;
        // The check comes before the directory is created, so a refused key leaves no trace on
        // disk.
        EXPECT_FALSE(std::filesystem::exists(folder())) << length;
    }
    // The file has to exist for the read-only open, which would otherwise report missing. That
    // path answers a wrong length with keyRejected, not with openFailed.
    openStore()->close();
    EXPECT_EQ(errorOf<FolderIndexReadError>([&] {
                  (void)FolderIndexDatabase::openReadOnly(Platform::Foundation::URL::fileURL(file()),
                                                          Data::fromString(std::string(31, 'k')));
              }),
              FolderIndexReadError::keyRejected());
}

TEST_F(FolderIndexDatabaseTest, ThrowingKeyProviderCreatesNothing) {
    auto store = makeStore(testKeyText, true);
    // The provider's own exception arrives unchanged, and it is asked for the key before the
    // folder is made.
    EXPECT_THROW(store->bootstrap(), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

// Walks one store through its states: never opened, opened twice, closed twice, reopened.
// Repeating bootstrap or close has no effect, and getters, setters and read are refused while the
// store is closed.
TEST_F(FolderIndexDatabaseTest, OperationsNeedAnOpenStore) {
    auto store = makeStore();
    const auto notOpen = FolderIndexDatabaseError::notOpen();
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { (void)store->trackingOrigin(); }), notOpen);
    store->bootstrap();
    store->bootstrap();
    store->setLastJournalPollAt(Date::fromTimeIntervalSince1970(5));
    store->close();
    store->close();
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { store->setLastJournalPollAt(Date()); }), notOpen);
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { (void)store->read([](Database&) { return 1; }); }), notOpen);
    store->bootstrap();
    // The value was set before the close, so it must come from the file and not from memory.
    EXPECT_EQ(store->lastJournalPollAt(), Date::fromTimeIntervalSince1970(5));
}

TEST_F(FolderIndexDatabaseTest, SnapshotIsAlwaysRolledBack) {
    auto store = openStore();
    // Runs the same write with a body that throws and with one that returns. In both cases the
    // snapshot ends in a rollback, so the value must be gone afterwards.
    const auto writeInSnapshot = [&](bool fail) {
        store->read([&](Database& db) {
            FolderIndexDatabase::readInSnapshot(db, [&](Database& inner) {
                IndexAppState::setValue(inner, AppStateKey::lastVacuumCheckAt, "1.0");
                if (fail) {
                    throw std::runtime_error("body failed");
                }
            });
        });
    };
    EXPECT_THROW(writeInSnapshot(true), std::runtime_error);
    EXPECT_NO_THROW(writeInSnapshot(false));
    EXPECT_EQ(store->lastVacuumCheckAt(), std::nullopt);

    // A snapshot that cannot begin (one is already open on the connection) is executionFailed.
    const auto error = errorOf<FolderIndexDatabaseError>([&] {
        store->read([](Database& db) {
            // The inner call tries to begin a transaction on a connection that already has one,
            // which SQLite refuses.
            FolderIndexDatabase::readInSnapshot(
                db, [](Database& inner) { FolderIndexDatabase::readInSnapshot(inner, [](Database&) {}); });
        });
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), FolderIndexDatabaseError::Kind::executionFailed);
    // Checks that SQLite's own text, "cannot start a transaction within a transaction", is passed
    // on in the message.
    EXPECT_NE(error->message().find("within a transaction"), std::string::npos) << error->message();
}

TEST_F(FolderIndexDatabaseTest, SnapshotSeesNoWriteCommittedBetweenItsStatements) {
    auto writer = openStore();
    writer->setLastFullScanAt(Date::fromTimeIntervalSince1970(1));
    // A separate connection is needed: on the writer's own connection the change would be visible
    // at once.
    auto reader = FolderIndexDatabase::openReadOnly(writer->databaseURL(), Data::fromString(testKeyText));
    const auto [before, after] = reader->read([&](Database& db) {
        return FolderIndexDatabase::readInSnapshot(db, [&](Database& snapshot) {
            // The first read fixes the state that the snapshot sees; SQLite does not settle it at
            // a plain BEGIN.
            auto first = IndexAppState::value(snapshot, AppStateKey::lastFullScanAt);
            // The commit succeeds while the snapshot is open, because a reader does not block the
            // writer in write-ahead logging.
            writer->setLastFullScanAt(Date::fromTimeIntervalSince1970(2)); // another connection commits
            auto second = IndexAppState::value(snapshot, AppStateKey::lastFullScanAt);
            return std::pair{first, second};
        });
    });
    EXPECT_EQ(before, "1.0");
    // Without the snapshot the second read would give "2.0".
    EXPECT_EQ(after, "1.0");
    EXPECT_EQ(reader->lastFullScanAt(), Date::fromTimeIntervalSince1970(2)) << "the next read sees it";
}

TEST_F(FolderIndexDatabaseTest, FailedWriteLeavesTheFileAsItWas) {
    auto store = openStore();
    // The first statement is valid and the second fails, so the value can only be absent if both
    // ran in one transaction that was rolled back.
    EXPECT_THROW(store->write([](Database& db) {
        IndexAppState::setValue(db, AppStateKey::lastVacuumCheckAt, "1.0");
        db.execute("INSERT INTO no_such_table VALUES (1)");
    }),
                 DatabaseError);
    EXPECT_EQ(store->lastVacuumCheckAt(), std::nullopt);
}

TEST_F(FolderIndexDatabaseTest, ReadOnlyReaderReadsBesideTheWriterAndAfterIt) {
    auto writer = openStore();
    // The quarter second is exact in binary and shows that the fraction is kept.
    writer->setTrackingOriginIfAbsent(Date::fromTimeIntervalSince1970(1700000000.25));
    auto reader = FolderIndexDatabase::openReadOnly(writer->databaseURL(), Data::fromString(testKeyText));
    EXPECT_EQ(reader->trackingOrigin(), Date::fromTimeIntervalSince1970(1700000000.25));
    writer->setLastFullScanAt(Date::fromTimeIntervalSince1970(42));
    EXPECT_EQ(reader->lastFullScanAt(), Date::fromTimeIntervalSince1970(42));
    // The reader is open, so the refusal comes from SQLite as a DatabaseError and not as notOpen.
    EXPECT_THROW(reader->setLastFullScanAt(Date()), DatabaseError);
    writer->close();
    // The writer's last values must stay readable once its connection is gone, with the reader as
    // the only one left.
    EXPECT_EQ(reader->lastFullScanAt(), Date::fromTimeIntervalSince1970(42));
    reader->close();
    EXPECT_EQ(errorOf<FolderIndexDatabaseError>([&] { (void)reader->lastFullScanAt(); }),
              FolderIndexDatabaseError::notOpen());
}

TEST_F(FolderIndexDatabaseTest, ReadOnlyOpenChecksFileAndSchema) {
    const auto url = Platform::Foundation::URL::fileURL(file());
    const Data key = Data::fromString(testKeyText);
    EXPECT_EQ(errorOf<FolderIndexReadError>([&] { (void)FolderIndexDatabase::openReadOnly(url, key); }),
              FolderIndexReadError::missing());
    // The failed open must not leave an empty file, which a later open would take for an index.
    EXPECT_FALSE(std::filesystem::exists(file()));

    // The unnamed connection closes at the end of the statement, before the read-only open.
    rawConnection()->execute("CREATE TABLE unrelated (x)");
    EXPECT_NO_THROW((void)FolderIndexDatabase::openReadOnly(url, key)) << "no folders table is no failure";

    // Many of the size columns are there but bytes_other is not, so a partly upgraded table still
    // counts as too old.
    rawConnection()->execute("CREATE TABLE folders (id INTEGER PRIMARY KEY, on_disk_size_bytes INTEGER, "
                             "lifetime_size_delta_bytes INTEGER, bytes_code INTEGER, bytes_document INTEGER, "
                             "bytes_media_image INTEGER, bytes_media_video INTEGER, bytes_media_audio INTEGER, "
                             "bytes_text INTEGER, bytes_compressed INTEGER, bytes_system INTEGER, bytes_app INTEGER)");
    EXPECT_EQ(errorOf<FolderIndexReadError>([&] { (void)FolderIndexDatabase::openReadOnly(url, key); }),
              FolderIndexReadError::schemaTooOld());
}

TEST_F(FolderIndexDatabaseTest, BackupExclusionMarkerIsMadeWhenTheFolderExisted) {
    // The folder is made beforehand to show that the marker does not depend on bootstrap creating
    // the folder itself.
    std::filesystem::create_directories(folder());
    auto store = openStore();
    const std::string tag = readFile(folder() / "CACHEDIR.TAG");
    // The fixed signature line of the cache directory tagging convention, by which backup tools
    // recognise the folder.
    EXPECT_TRUE(tag.starts_with("Signature: 8a477f597d28d172789f06886806bc55\n")) << tag;
    store->close();
    std::filesystem::remove(folder() / "CACHEDIR.TAG");
    // Bootstrapping again puts a deleted marker back, even though folder and index already exist.
    store->bootstrap();
    EXPECT_TRUE(std::filesystem::exists(folder() / "CACHEDIR.TAG"));
}

TEST(FolderIndexAppState, DateTextRoundTrips) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Whole seconds keep a ".0", and large values are written out in full without an exponent:
    // 1e20 gives 21 digits before the point. Each text must parse back to the same date.
    for (const Case& c : {Case{1700000000, "1700000000.0"}, Case{1700000000.25, "1700000000.25"}, Case{0, "0.0"},
                          Case{-1.5, "-1.5"}, Case{0.5, "0.5"}, Case{1e20, "100000000000000000000.0"}}) {
        EXPECT_EQ(IndexAppState::dateText(Date::fromTimeIntervalSince1970(c.seconds)), c.text);
        EXPECT_EQ(IndexAppState::parseDateText(c.text), Date::fromTimeIntervalSince1970(c.seconds)) << c.text;
    }
    struct Parse {
        const char* text;
        std::optional<double> seconds;
    };
    // Parsing accepts more than dateText writes, such as a bare "0" or an exponent, but the whole
    // text must be a number: a space or letter on either side rejects it.
    for (const Parse& p : {Parse{"0", 0.0}, Parse{"1.7e+09", 1.7e9}, Parse{"", std::nullopt}, Parse{" 1", std::nullopt},
                           Parse{"1x", std::nullopt}, Parse{"1 ", std::nullopt}}) {
        const auto parsed = IndexAppState::parseDateText(p.text);
        EXPECT_EQ(parsed.has_value(), p.seconds.has_value()) << p.text;
        // Reads the values only when both exist, so a failed check above does not lead to reading
        // an empty optional.
        if (parsed && p.seconds) {
            EXPECT_EQ(parsed->timeIntervalSince1970(), *p.seconds) << p.text;
        }
    }
}

TEST(FolderIndexAppState, EventIDParsing) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> id;
    };
    // The full unsigned 64-bit range is accepted, and one above the maximum is refused instead of
    // wrapping to 0. A single leading plus is allowed; a minus, a space or trailing text is not.
    for (const Case& c :
         {Case{"0", 0}, Case{"42", 42}, Case{"+7", 7}, Case{"18446744073709551615", UINT64_MAX},
          Case{"18446744073709551616", std::nullopt}, Case{"-1", std::nullopt}, Case{"", std::nullopt},
          Case{"+", std::nullopt}, Case{"++1", std::nullopt}, Case{" 1", std::nullopt}, Case{"1a", std::nullopt}}) {
        EXPECT_EQ(IndexAppState::parseEventID(c.text), c.id) << c.text;
    }
}

TEST_F(FolderIndexDatabaseTest, AppStateDates) {
    auto store = openStore();
    FolderIndexDatabase& s = *store;
    // Pairs each getter with its setter so that one loop covers them all.
    const std::pair<std::function<std::optional<Date>()>, std::function<void(Date)>> pairs[] = {
        {[&] { return s.lastFullScanAt(); }, [&](Date d) { s.setLastFullScanAt(d); }},
        {[&] { return s.lastJournalPollAt(); }, [&](Date d) { s.setLastJournalPollAt(d); }},
        {[&] { return s.lastRetentionPruneAt(); }, [&](Date d) { s.setLastRetentionPruneAt(d); }},
        {[&] { return s.lastVacuumCheckAt(); }, [&](Date d) { s.setLastVacuumCheckAt(d); }},
        {[&] { return s.lastPredictionPassAt(); }, [&](Date d) { s.setLastPredictionPassAt(d); }},
    };
    EXPECT_EQ(store->trackingOrigin(), std::nullopt);
    double offset = 0;
    for (const auto& [get, set] : pairs) {
        // Still empty although earlier pairs have been set, so no two pairs share a key. The
        // growing offset also gives each pair a date of its own.
        EXPECT_EQ(get(), std::nullopt) << offset;
        // The decimals must survive the trip through text exactly, since the dates are compared
        // for equality and not within a tolerance.
        const Date date = Date::fromTimeIntervalSince1970(1715430600.123456 + offset);
        set(date);
        EXPECT_EQ(get(), date) << offset;
        offset += 1;
    }
    store->setTrackingOriginIfAbsent(Date::fromTimeIntervalSince1970(10));
    // The first origin wins: a second call leaves 10 in place.
    store->setTrackingOriginIfAbsent(Date::fromTimeIntervalSince1970(20));
    EXPECT_EQ(store->trackingOrigin(), Date::fromTimeIntervalSince1970(10));

    storeValue(*store, AppStateKey::lastFullScanAt, "0");
    EXPECT_EQ(store->lastFullScanAt(), Date::fromTimeIntervalSince1970(0));
    // Unreadable text counts as no date and does not throw. The number must fill the whole text,
    // so " 5" and "5x" both fail.
    storeValue(*store, AppStateKey::lastFullScanAt, " 5");
    EXPECT_EQ(store->lastFullScanAt(), std::nullopt);
    storeValue(*store, AppStateKey::lastFullScanAt, "5x");
    EXPECT_EQ(store->lastFullScanAt(), std::nullopt);
}

// Adds an open store with one enabled and one disabled root, neither marked for a rescan. A mark
// that appears later was therefore set by the checkpoint code.
class FolderIndexCheckpointTest : public FolderIndexDatabaseTest {
protected:
    void SetUp() override {
        store = openStore();
        store->write([](Database& db) {
            db.execute("INSERT INTO monitored_roots (path, is_enabled, needs_rescan) VALUES ('/on', 1, 0), "
                       "('/off', 0, 0)");
        });
    }
    std::vector<std::string> rootsNeedingRescan() {
        return store->read([](Database& db) {
            std::vector<std::string> paths;
            // Sorted, because the tests compare the whole list.
            for (const auto& row :
                 db.fetchAll("SELECT path FROM monitored_roots WHERE needs_rescan = 1 ORDER BY path")) {
                paths.push_back(row.decode<std::string>("path"));
            }
            return paths;
        });
    }
    std::shared_ptr<FolderIndexDatabase> store;
};

TEST_F(FolderIndexCheckpointTest, StoredEventIDMustParse) {
    storeValue(*store, AppStateKey::fseventsVolumeUUID, "VOL");
    EXPECT_EQ(store->checkpoint(), std::nullopt) << "event id absent";
    struct Case {
        const char* stored;
        std::optional<std::uint64_t> id;
    };
    // A checkpoint needs both the volume and a readable event id; with a malformed id the store
    // reports none, even though the volume is present.
    for (const Case& c : {Case{"", std::nullopt}, Case{"-1", std::nullopt}, Case{"18446744073709551616", std::nullopt},
                          Case{"+12", 12}, Case{"99", 99}}) {
        storeValue(*store, AppStateKey::fseventsLastEventID, c.stored);
        const auto expected = c.id ? std::optional(FolderIndexCheckpoint("VOL", *c.id)) : std::nullopt;
        EXPECT_EQ(store->checkpoint(), expected) << c.stored;
    }
    storeValue(*store, AppStateKey::fseventsLastEventID, "junk");
    // The volume differs as well, but without a readable event id there is no checkpoint to
    // compare. The call therefore leaves the stored values and the roots alone.
    EXPECT_EQ(store->resolveCheckpoint("OTHER"), std::nullopt);
    EXPECT_EQ(storedValue(*store, AppStateKey::fseventsVolumeUUID), "VOL") << "nothing written";
    EXPECT_TRUE(rootsNeedingRescan().empty());
}

TEST_F(FolderIndexCheckpointTest, ResolveAgainstTheCurrentVolume) {
    // A fresh index has no checkpoint, and that alone is no reason to mark roots.
    EXPECT_EQ(store->resolveCheckpoint("VOL"), std::nullopt);
    EXPECT_TRUE(rootsNeedingRescan().empty());

    store->write([](Database& db) { IndexAppState::storeCheckpoint(db, FolderIndexCheckpoint("VOL", 500)); });
    // On the same volume the stored checkpoint is returned and nothing is changed.
    EXPECT_EQ(store->resolveCheckpoint("VOL"), FolderIndexCheckpoint("VOL", 500));
    EXPECT_TRUE(rootsNeedingRescan().empty());

    // On another volume the old event id has no meaning. The call drops both stored keys and marks
    // the enabled roots, so it changes the database although it returns a value like a getter;
    // "/off" stays unmarked.
    EXPECT_EQ(store->resolveCheckpoint("OTHER"), std::nullopt);
    EXPECT_EQ(rootsNeedingRescan(), std::vector<std::string>{"/on"});
    EXPECT_EQ(store->checkpoint(), std::nullopt);
    EXPECT_EQ(storedValue(*store, AppStateKey::fseventsVolumeUUID), std::nullopt);
    EXPECT_EQ(storedValue(*store, AppStateKey::fseventsLastEventID), std::nullopt);
}

TEST_F(FolderIndexCheckpointTest, RebaseMarksEnabledRootsEvenWhenUnchanged) {
    // The largest event id does not fit a signed 64-bit integer, SQLite's integer type, so this
    // also checks that it is stored without loss.
    store->rebaseCheckpoint(FolderIndexCheckpoint("VOL", 18446744073709551615ULL));
    EXPECT_EQ(store->checkpoint(), FolderIndexCheckpoint("VOL", 18446744073709551615ULL));
    // Clears the mark of the first rebase, so the mark found at the end can only come from the
    // second one.
    store->write([](Database& db) { db.execute("UPDATE monitored_roots SET needs_rescan = 0"); });
    // The same checkpoint again: comparing it with the stored one and skipping the write would
    // leave the roots unmarked.
    store->rebaseCheckpoint(FolderIndexCheckpoint("VOL", 18446744073709551615ULL));
    EXPECT_EQ(rootsNeedingRescan(), std::vector<std::string>{"/on"});
}

TEST(FolderIndexProcess, UsesSQLCipherAndNoOtherSQLite) {
    // Linux lists the files mapped into the process here, including its shared libraries.
    const std::string maps = readFile("/proc/self/maps");
    EXPECT_NE(maps.find("libsqlcipher"), std::string::npos);
    // Both libraries export the same function names, so with both loaded a call could end up in
    // the one without encryption.
    EXPECT_EQ(maps.find("libsqlite3"), std::string::npos);
}

} // namespace
