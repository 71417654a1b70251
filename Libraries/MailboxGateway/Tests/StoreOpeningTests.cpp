/*
 * Opens real encrypted store files in a temporary folder and checks what
 * GmailMessagesStorage::open does with them: create, migrate, reopen, rebuild or refuse.
 * StoreFixture supplies the path, the log and replaceable environment functions, and can build or
 * inspect a file with the sqlcipher command-line tool, outside the store's own connection. The
 * free helpers turn query results into string lists for comparison. Later tests cover row
 * conflicts and foreign keys, in-memory stores that share data by identifier, and the stored and
 * JSON forms of checkpoints. The sqlcipher tool must be on the PATH.
 */
#include <MailboxGateway/Store/GmailMessagesStorage.hpp>
#include <MailboxGateway/Store/GmailStoreRows.hpp>
#include <MailboxGateway/Store/GmailStoreSchema.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/Tests/TemporaryFolder.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace MailboxGateway {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::SQLite::Database;
using namespace StoreRows;
namespace fs = std::filesystem;

// Makes a 32-byte test key whose byte i is `first` + 7i, cut to eight bits. From 0xa1 it runs a1,
// a8, af and so on, reaches fc at i = 13 and wraps to 03 at i = 14. As 7 is odd, no byte value
// repeats within a key, so swapped or shifted bytes would give a different key.
std::vector<std::uint8_t> keyFrom(std::uint8_t first) {
    std::vector<std::uint8_t> key(32);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(first + i * 7);
    }
    return key;
}

// Writes two lowercase digits per byte, 64 characters for a 32-byte key. The same text serves as
// the key literal for the sqlcipher tool and as the pattern the fixture's destructor searches for.
std::string keyHex(const std::vector<std::uint8_t>& key) {
    std::string text;
    // Two digits and the terminating zero that snprintf writes.
    char digits[3];
    for (const auto byte : key) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

const std::vector<std::uint8_t> key = keyFrom(0xa1);
const std::vector<std::uint8_t> otherKey = keyFrom(0x13);

// A clock that stands still, so times taken from it can be compared exactly.
Date fixedNow() {
    return Date(700'000'000);
}

// The order of the members matters: `path` is built from `folder`, and the constructor body hands
// `log` to the environment. Tests may replace functions in `environment` before calling open().
struct StoreFixture {
    Platform::SQLite::Testing::TemporaryFolder folder;
    fs::path path = folder.path() / "store" / "Mail.sqlite";
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    GmailMessagesStorageEnvironment environment;

    /// Every text the test saw (log lines, error descriptions); none may hold a key.
    std::vector<std::string> seenTexts;

    StoreFixture() { environment.storeCategory = Platform::LogKit::LogCategory("gmail.store", log); }
    // Runs at the end of each test that uses the fixture, so the search for key text covers them
    // without a call of their own. A storage declared after the fixture is destroyed before it, so
    // lines logged while that storage closes are searched too.
    ~StoreFixture() {
        for (const auto& line : log->lines()) {
            seenTexts.push_back(line.message);
        }
        for (const auto& text : seenTexts) {
            EXPECT_EQ(text.find(keyHex(key)), std::string::npos) << text;
            EXPECT_EQ(text.find(keyHex(otherKey)), std::string::npos) << text;
        }
    }

    // Records the error text for the destructor's key search and then rethrows the same exception,
    // so tests still see its exact type. A bare `throw` is needed for that; throwing `error` would
    // copy it as the caught base type.
    GmailMessagesStorage::Opened open(const std::vector<std::uint8_t>& with = key) {
        try {
            return GmailMessagesStorage::open(URL::fileURL(path), with, fixedNow, environment);
        } catch (const Platform::Core::Error& error) {
            seenTexts.push_back(error.description());
            throw;
        } catch (const std::exception& error) {
            seenTexts.push_back(error.what());
            throw;
        }
    }

    [[nodiscard]] std::vector<std::string> warnings() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            EXPECT_EQ(line.category, "gmail.store");
            texts.push_back(line.message);
        }
        return texts;
    }

    /// Runs `script` through the sqlcipher tool after the raw key statement; answers its output, or "error: ..."
    [[nodiscard]] std::string sqlcipher(const std::string& script, const std::vector<std::uint8_t>& with = key) const {
        const fs::path input = folder.path() / "script.sql";
        {
            // The inner block closes the stream, so the whole script is on disk before the tool
            // reads it.
            std::ofstream out(input);
            // SQLCipher needs the key before the first access to the database, so this statement
            // leads the script. The x'...' form passes the 32 bytes as the key itself, instead of
            // a passphrase from which a key is derived.
            out << "PRAGMA key = \"x'" << keyHex(with) << "'\";\n" << script << "\n";
        }
        // Error output is merged into the answer, which lets a test look for an error text such as
        // "is not a database".
        const std::string command = "sqlcipher -batch " + path.string() + " < " + input.string() + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string output;
        char buffer[512];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        if (pipe) {
            ::pclose(pipe);
        }
        return output;
    }

    /// A file at schema `state`, made by the tool from the store's own statements, then `rows`.
    void makeFileAt(std::string_view state, const std::string& rows) const {
        // SQLite creates a missing database file but not a missing folder.
        fs::create_directories(path.parent_path());
        std::string script = "BEGIN;\n";
        std::string applied;
        for (const auto& migration : gmailStoreMigrations()) {
            script += std::string(migration.sql);
            // Collects the value list for the insert below. For state v3 it ends as ('v1'),
            // ('v2'), ('v3').
            applied += std::string(applied.empty() ? "" : ", ") + "('" + std::string(migration.identifier) + "')";
            // Tested after the statements are added, so `state` itself is included. A name that
            // matches no migration would let the loop run through all of them.
            if (migration.identifier == state) {
                break;
            }
        }
        script += "CREATE TABLE applied_migrations (identifier TEXT NOT NULL PRIMARY KEY);\n";
        script += "INSERT INTO applied_migrations VALUES " + applied + ";\n" + rows + "\nCOMMIT;\n";
        const auto output = sqlcipher(script);
        // ASSERT macros return from the enclosing function and therefore need it to return void. A
        // failure here leaves makeFileAt but does not stop the calling test.
        ASSERT_EQ(output, "") << output;
    }
};

// Reads the first column of each row as text, so that one comparison type fits every query: NULL
// becomes "NULL", the integer 0 becomes "0", and values that are neither text nor integer go
// through describe(). An empty result gives an empty list.
std::vector<std::string> column(GmailMessagesStorage& store, const std::string& sql) {
    return store.readDatabase([&](Database& db) {
        std::vector<std::string> values;
        for (const auto& row : db.fetchAll(sql, {})) {
            const auto& value = row[0];
            values.push_back(value.isNull()    ? "NULL"
                             : value.text()    ? *value.text()
                             : value.integer() ? std::to_string(*value.integer())
                                               : Platform::SQLite::describe(value));
        }
        return values;
    });
}

/// The primary-key columns of `table`, in key order (PRAGMA table_info: SQLite 3.15 has no table-valued form).
std::vector<std::string> primaryKey(GmailMessagesStorage& store, const std::string& table) {
    return store.readDatabase([&](Database& db) {
        std::vector<std::pair<std::int64_t, std::string>> keyed;
        for (const auto& row : db.fetchAll("PRAGMA table_info(" + table + ")", {})) {
            // `pk` is 0 for a column outside the primary key and otherwise its position in the
            // key, counted from 1.
            if (const auto position = row.decode<std::int64_t>("pk"); position > 0) {
                keyed.emplace_back(position, row.decode<std::string>("name"));
            }
        }
        // Pairs compare by position first, which puts the names in key order even where the table
        // declares its columns in another order.
        std::sort(keyed.begin(), keyed.end());
        std::vector<std::string> names;
        for (auto& [position, name] : keyed) {
            names.push_back(std::move(name));
        }
        return names;
    });
}

// The order is that of text, which agrees with the numbers for single digits. A "v10" would sort
// between "v1" and "v2", so an expected list has to follow text order as well.
std::vector<std::string> appliedNames(GmailMessagesStorage& store) {
    return column(store, "SELECT identifier FROM applied_migrations ORDER BY identifier");
}

// The full set of migrations after a successful open. Adding a migration to the store means
// extending this list.
const std::vector<std::string> allEight = {"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8"};

TEST(GmailStoreOpening, FixtureFilesMigrateToTheLastSchema) {
    {
        StoreFixture f;
        // The v1 row has seven values and no slot. After migration it must sit in the
        // batch_execution slot with its other values unchanged, and the slot must be part of the
        // primary key.
        f.makeFileAt("v1",
                     "INSERT INTO execution_checkpoints VALUES ('a@x.com', 'e1', 'trash', '[\"m1\"]', 4, 1.5, 2.5);");
        auto opened = f.open();
        EXPECT_FALSE(opened.wasRebuilt);
        EXPECT_EQ(appliedNames(*opened.storage), allEight);
        EXPECT_EQ(column(*opened.storage, "SELECT account_email || '|' || slot || '|' || execution_id || '|' || "
                                          "operation_kind || '|' || processed_ids_json || '|' || target_count || '|' "
                                          "|| created_at || '|' || updated_at FROM execution_checkpoints"),
                  (std::vector<std::string>{"a@x.com|batch_execution|e1|trash|[\"m1\"]|4|1.5|2.5"}));
        EXPECT_EQ(primaryKey(*opened.storage, "execution_checkpoints"),
                  (std::vector<std::string>{"account_email", "slot"}));
        EXPECT_TRUE(f.warnings().empty());
    }
    {
        StoreFixture f;
        f.makeFileAt("v3", "INSERT INTO messages (id, account_email, thread_id, snippet, fetched_at) "
                           "VALUES ('m1', 'a@x.com', 't', 's', 1);");
        auto opened = f.open();
        EXPECT_FALSE(opened.wasRebuilt);
        // quote() turns NULL into the text NULL; without it one NULL operand would make the whole
        // joined value NULL. The expected "NULL0NULL" reads as list_id unset, list_id_known 0 and
        // recipient unset.
        EXPECT_EQ(column(*opened.storage, "SELECT quote(list_id) || quote(list_id_known) || quote(recipient) "
                                          "FROM messages"),
                  (std::vector<std::string>{"NULL0NULL"}));
    }
    // Both states still have the unsubscribe_memory table. Migration drops it without carrying its
    // row into unsubscribed_endpoints, and since wasRebuilt is false the row went by migration and
    // not by a rebuild.
    for (const std::string state : {"v4", "v5"}) {
        StoreFixture f;
        f.makeFileAt(state, "INSERT INTO unsubscribe_memory VALUES ('a@x.com', 'domain', 'x.com', 1, 2);");
        auto opened = f.open();
        EXPECT_FALSE(opened.wasRebuilt) << state;
        // The pattern also catches indexes that carry the table's name, not just the table.
        EXPECT_EQ(column(*opened.storage, "SELECT name FROM sqlite_master WHERE name LIKE '%unsubscribe_memory%'"),
                  std::vector<std::string>{})
            << state;
        EXPECT_EQ(column(*opened.storage, "SELECT COUNT(*) FROM unsubscribed_endpoints"),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(appliedNames(*opened.storage), allEight);
    }
}

// Kept in name order, because it is compared with queries that sort by name. A table added to or
// dropped from the schema has to be changed here too.
const std::vector<std::string> tenTables = {"account_sync_state",
                                            "applied_migrations",
                                            "attachments",
                                            "execution_checkpoints",
                                            "labels",
                                            "listing_checkpoint_ids",
                                            "listing_checkpoints",
                                            "messages",
                                            "owed_mail",
                                            "unsubscribed_endpoints"};

TEST(GmailStoreOpening, TheFileIsEncryptedWithTheRawKey) {
    StoreFixture f;
    {
        // The block ends the store's connection before the sqlcipher tool opens the same file.
        auto opened = f.open();
        EXPECT_FALSE(opened.wasRebuilt);
        EXPECT_EQ(column(*opened.storage, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                  tenTables);
        EXPECT_EQ(primaryKey(*opened.storage, "listing_checkpoint_ids"),
                  (std::vector<std::string>{"account_email", "message_id"}));
    }
    // The tool prints one name per line, so the expected text is each table name followed by a
    // newline. A match shows that the raw key alone, with default cipher settings, opens the file.
    EXPECT_EQ(f.sqlcipher("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;"), [] {
        std::string lines;
        for (const auto& table : tenTables) {
            lines += table + "\n";
        }
        return lines;
    }());
    EXPECT_NE(f.sqlcipher("SELECT count(*) FROM sqlite_master;", otherKey).find("is not a database"),
              std::string::npos);
    std::ifstream file(f.path, std::ios::binary);
    std::string head(16, '\0');
    file.read(head.data(), 16);
    // A plain SQLite file begins with this text and a zero byte. The comparison stops at 15
    // characters to leave out that zero byte.
    EXPECT_NE(head.substr(0, 15), "SQLite format 3");
    EXPECT_EQ(fs::status(f.path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(GmailStoreOpening, ReopeningWithTheKeyAppliesNothingAndKeepsTheRows) {
    StoreFixture f;
    {
        auto opened = f.open();
        opened.storage->writeDatabase([](Database& db) {
            persist(db, MessageRow{.id = "m1", .accountEmail = "a@x.com", .threadID = "t", .snippet = "s"});
        });
    }
    // Loosens the folder to 0744, so the check further down can tell whether a second open
    // tightens it again or leaves an existing folder as it is.
    fs::permissions(f.path.parent_path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    auto again = f.open();
    EXPECT_FALSE(again.wasRebuilt);
    EXPECT_EQ(column(*again.storage, "SELECT id FROM messages"), std::vector<std::string>{"m1"});
    EXPECT_EQ(appliedNames(*again.storage), allEight);
    EXPECT_EQ(fs::status(f.path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all)
        << "every open sets the directory back to 0700";
    EXPECT_TRUE(f.warnings().empty());
}

TEST(GmailStoreOpening, AnUnreadableFileIsReplacedByAFreshStore) {
    const std::string rebuilding =
        "📧 Gmail store: unreadable or unmigratable; rebuilding a fresh store (costs one re-scan)";
    {
        // The file is sound but encrypted with another key, which for `key` looks the same as
        // damage. The returned storage is a temporary, so it is closed before the side files are
        // written.
        StoreFixture f;
        (void)f.open(otherKey);
        // SQLite pairs a "-wal" and "-shm" file with the database by name, so leftovers would be
        // taken as belonging to the new file. A rebuild has to remove them together with the main
        // file.
        std::ofstream(f.path.string() + "-wal") << "old log";
        std::ofstream(f.path.string() + "-shm") << "old index";
        auto opened = f.open();
        EXPECT_TRUE(opened.wasRebuilt);
        EXPECT_EQ(f.warnings(), std::vector<std::string>{rebuilding});
        EXPECT_EQ(appliedNames(*opened.storage), allEight);
        for (const std::string side : {"-wal", "-shm"}) {
            // A side file may be missing at this point; the read then gives an empty text, which
            // passes as well.
            std::ifstream in(f.path.string() + side);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str().find("old"), std::string::npos) << side << " is a new file";
        }
    }
    {
        StoreFixture f;
        {
            auto opened = f.open();
            opened.storage->writeDatabase([](Database& db) {
                // A migration name the store does not know makes the file unusable for it,
                // although the key fits and the tables are readable. The sync row added next shows
                // that the rebuild starts empty and does not salvage rows.
                db.execute("INSERT INTO applied_migrations (identifier) VALUES (?)", {std::string("v9")});
                persist(db, SyncStateRow{"a@x.com", "h1", 1});
            });
        }
        auto opened = f.open();
        EXPECT_TRUE(opened.wasRebuilt) << "a record from a newer build";
        EXPECT_EQ(appliedNames(*opened.storage), allEight);
        EXPECT_EQ(column(*opened.storage, "SELECT history_id FROM account_sync_state"), std::vector<std::string>{});
    }
    {
        StoreFixture f;
        fs::create_directories(f.path.parent_path());
        // The content is no database under any key. The folder is made by hand because open() has
        // not run yet.
        std::ofstream(f.path) << std::string(8192, 'x');
        auto opened = f.open();
        EXPECT_TRUE(opened.wasRebuilt) << "a damaged file";
    }
}

TEST(GmailStoreOpening, DirectoryAndCipherFailures) {
    {
        StoreFixture f;
        // The function answers with an error number, and EPERM is the 1 in the expected warning.
        // Failing to set the mode is logged and the open goes on.
        f.environment.setDirectoryMode = [](const fs::path&) { return EPERM; };
        auto opened = f.open();
        EXPECT_FALSE(opened.wasRebuilt);
        EXPECT_EQ(f.warnings(),
                  std::vector<std::string>{"📧 Gmail store: cannot set mode 0700 on the store directory (1)"});
    }
    {
        // The first attempt fails on a damaged file; the "-wal" path cannot be deleted (a folder with a file in it).
        StoreFixture f;
        // Also creates the store folder, being the parent of this path. A folder with a file in it
        // cannot be deleted by a plain remove, so the deletion of "-wal" throws.
        fs::create_directories(f.path.string() + "-wal");
        std::ofstream(f.path.string() + "-wal/keep") << "x";
        std::ofstream(f.path) << std::string(4096, 'x');
        // The file system error reaches the caller as it is; no fresh store is built beside a side
        // file that could not be removed.
        EXPECT_THROW((void)f.open(), fs::filesystem_error);
        EXPECT_FALSE(fs::exists(f.path)) << "deletions before the failing one stay done";
        EXPECT_EQ(f.warnings().size(), 1U);
    }
    for (const std::optional<std::string>& version : {std::optional<std::string>(), std::optional<std::string>("")}) {
        StoreFixture f;
        // Replaces the lookup of the cipher version. Without a usable version the open is refused
        // before the folder is created, so no unencrypted file can come into being.
        f.environment.cipherVersion = [version] { return version; };
        try {
            (void)f.open();
            // Without this line an open that throws nothing would pass the test.
            ADD_FAILURE() << "opened without a cipher";
        } catch (const GmailMessagesStorage::StoreError& error) {
            EXPECT_EQ(error.value(), GmailMessagesStorage::StoreError::Case::cipherUnavailable);
        }
        EXPECT_FALSE(fs::exists(f.path.parent_path())) << "nothing on disk is touched";
        EXPECT_TRUE(f.warnings().empty());
    }
    {
        StoreFixture f;
        // 16 bytes instead of 32: the length is checked before anything is created on disk.
        EXPECT_THROW((void)f.open(std::vector<std::uint8_t>(16, 1)), std::invalid_argument);
        EXPECT_FALSE(fs::exists(f.path.parent_path()));
    }
}

TEST(GmailStoreRows, ForeignKeysAndConflicts) {
    StoreFixture f;
    auto file = f.open().storage;
    // The constructor with an identifier makes an in-memory store. Running the same steps on both
    // kinds shows that constraints and conflict rules do not depend on where the data lives.
    auto twin = std::make_shared<GmailMessagesStorage>("rows-twin", fixedNow);
    for (const auto& store : {file, twin}) {
        const MessageRow message{.id = "m1", .accountEmail = "a@x.com", .threadID = "t", .snippet = "s"};
        store->writeDatabase([&](Database& db) {
            persist(db, message);
            persist(db, LabelRow{"m1", "a@x.com", "INBOX"});
            // Writing the same label again is accepted and leaves the one row.
            persist(db, LabelRow{"m1", "a@x.com", "INBOX"});
            persist(db, AttachmentRow{"m1", "a@x.com", 0, "1", "a.pdf", "application/pdf", 10, "att"});
            persist(db, UnsubscribedEndpointRow{"a@x.com", "https://x.com/u"});
            persist(db, CheckpointRow{"a@x.com", "s", "e1", "k", "[]", 1, 1, 1});
            // Same account and slot as e1, so this row takes its place; the check below finds e2
            // alone.
            persist(db, CheckpointRow{"a@x.com", "s", "e2", "k", "[]", 1, 1, 1});
        });
        // No message m2 exists, so the foreign key refuses the label.
        EXPECT_THROW(store->writeDatabase([](Database& db) {
            persist(db, LabelRow{"m2", "a@x.com", "INBOX"});
        }),
                     Platform::SQLite::DatabaseError);
        // Message m1 exists, but for another account. The refusal shows that the foreign key
        // covers the account as well as the message id.
        EXPECT_THROW(store->writeDatabase([](Database& db) {
            persist(db, AttachmentRow{"m1", "b@x.com", 0, "1", {}, {}, 0, {}});
        }),
                     Platform::SQLite::DatabaseError);
        // Unlike labels and checkpoints, persisting an endpoint row that is already there is an
        // error at this level.
        EXPECT_THROW(store->writeDatabase([](Database& db) {
            persist(db, UnsubscribedEndpointRow{"a@x.com", "https://x.com/u"});
        }),
                     Platform::SQLite::DatabaseError);
        EXPECT_EQ(column(*store, "SELECT execution_id FROM execution_checkpoints"), std::vector<std::string>{"e2"});
        EXPECT_EQ(
            store->readDatabase([](Database& db) { return db.fetchAll<MessageRow>("SELECT * FROM messages", {}); }),
            std::vector<MessageRow>{message});
        // Deleting the message removes its label and attachment rows with it, so a caller need not
        // clear them first.
        store->writeDatabase(
            [](Database& db) { db.execute("DELETE FROM messages WHERE id = ?", {std::string("m1")}); });
        EXPECT_EQ(column(*store, "SELECT COUNT(*) FROM labels"), std::vector<std::string>{"0"});
        EXPECT_EQ(column(*store, "SELECT COUNT(*) FROM attachments"), std::vector<std::string>{"0"});
    }
}

// Storages made with the same identifier see each other's writes, and a different identifier keeps
// them apart. Tests that need separate data must therefore choose separate names.
TEST(GmailStoreInMemory, TwinsShareTheirDataByIdentifier) {
    auto first = std::make_shared<GmailMessagesStorage>("twin-a", fixedNow);
    auto second = std::make_shared<GmailMessagesStorage>("twin-a", fixedNow);
    auto other = std::make_shared<GmailMessagesStorage>("twin-b", fixedNow);
    first->writeDatabase([](Database& db) { persist(db, SyncStateRow{"a@x.com", "h1", 1}); });
    EXPECT_EQ(column(*second, "SELECT history_id FROM account_sync_state"), std::vector<std::string>{"h1"});
    EXPECT_EQ(column(*other, "SELECT history_id FROM account_sync_state"), std::vector<std::string>{});
    EXPECT_EQ(appliedNames(*second), allEight);
    // now() returns the clock function itself, so the second pair of parentheses calls it.
    EXPECT_EQ(first->now()(), fixedNow());
}

GmailExecutionCheckpoint sampleCheckpoint(std::set<std::string> ids) {
    // The fractions .25 and .5 are exact in binary floating point, so the dates can be compared
    // for equality after a round trip through the database or JSON.
    return {"e1", "a@x.com", "trash", std::move(ids), 9, Date(1.25), Date(700'000'000.5)};
}

TEST(GmailExecutionCheckpointForms, StoredAndCodedForms) {
    const auto empty = CheckpointRow::make(sampleCheckpoint({}), GmailCheckpointSlot::batchExecution);
    EXPECT_EQ(empty.processedIDsJSON, "[]");
    EXPECT_EQ(empty.slot, "batch_execution");
    EXPECT_EQ(empty.createdAt, 1.25);
    // The set sorts the ids by bytes, so "a" comes before "a/c" and then "b", whatever order the
    // caller used. The encoder writes the slash as \/, and that escaped form is what the column
    // holds.
    EXPECT_EQ(CheckpointRow::make(sampleCheckpoint({"b", "a/c", "a"}), GmailCheckpointSlot("x")).processedIDsJSON,
              R"(["a","a\/c","b"])");

    StoreFixture f;
    auto store = f.open().storage;
    const auto saved = sampleCheckpoint({"m2", "m1"});
    store->writeDatabase([&](Database& db) { persist(db, CheckpointRow::make(saved, GmailCheckpointSlot("run"))); });
    const auto loaded = store->readDatabase([](Database& db) {
        return db.fetchOne<CheckpointRow>("SELECT * FROM execution_checkpoints", {})->checkpoint();
    });
    EXPECT_EQ(loaded, saved);

    // Goes past CheckpointRow to store a list whose second element is a number.
    store->writeDatabase([](Database& db) {
        db.execute("UPDATE execution_checkpoints SET processed_ids_json = ?", {std::string(R"(["a", 1])")});
    });
    // One element of the wrong type fails the whole checkpoint. Dropping just that id would make a
    // processed message look unprocessed.
    EXPECT_THROW(store->readDatabase([](Database& db) {
        (void)db.fetchOne<CheckpointRow>("SELECT * FROM execution_checkpoints", {})->checkpoint();
    }),
                 Platform::Foundation::DecodingError);
    // The failed read neither repairs nor deletes the row.
    EXPECT_EQ(column(*store, "SELECT processed_ids_json FROM execution_checkpoints"),
              std::vector<std::string>{R"(["a", 1])"});

    const Platform::Foundation::JSONEncoder encoder;
    const Platform::Foundation::JSONDecoder decoder;
    EXPECT_EQ(decoder.decode<GmailExecutionCheckpoint>(encoder.encode(saved)), saved);
    const std::string coded = R"({"executionID":"e","accountEmail":"a","operationKind":"k",)"
                              R"("processedIDs":["x","y","x"],"targetCount":3,"createdAt":1,"updatedAt":2})";
    // The repeated "x" in the input is accepted and folds into one entry of the set.
    EXPECT_EQ(decoder.decode<GmailExecutionCheckpoint>(coded).processedIDs, (std::set<std::string>{"x", "y"}));
    // One defect each: updatedAt is absent, targetCount is a string, processedIDs is a string
    // instead of a list. Decoding must throw, not fill in a default or convert.
    for (const std::string broken : {
             R"({"executionID":"e","accountEmail":"a","operationKind":"k","processedIDs":[],"targetCount":3,
                 "createdAt":1})",
             R"({"executionID":"e","accountEmail":"a","operationKind":"k","processedIDs":[],"targetCount":"3",
                 "createdAt":1,"updatedAt":2})",
             R"({"executionID":"e","accountEmail":"a","operationKind":"k","processedIDs":"x","targetCount":3,
                 "createdAt":1,"updatedAt":2})",
         }) {
        EXPECT_THROW((void)decoder.decode<GmailExecutionCheckpoint>(broken), Platform::Foundation::DecodingError)
            << broken;
    }
}

} // namespace
} // namespace MailboxGateway
