/*
 * Runs the storage operations against an encrypted temporary file while an observer records each
 * statement with its arguments and can throw at a chosen one. RecordedStore holds that observer; a
 * test calls the store, takes the recorded statements and compares their text, number or argument
 * counts. Rollback tests use the thrown error to stop a call midway and then read what is left.
 * Rows inserted with raw SQL show how loading treats values the store's own writes would not
 * produce. The last test checks the same kind of failure on the fake storage.
 */
#include "StringsTestSupport.hpp"

// What only the real store shows: statement shapes and sizes, rollback, rows written by older code, and the fake's
// failure injection.
#include <MailboxGateway/Store/GmailMessagesStorage.hpp>
#include <MailboxGateway/Store/GmailStoreRows.hpp>
#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/Tests/TemporaryFolder.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

namespace MailboxGateway {
namespace {

using Platform::Foundation::Date;
using Platform::SQLite::Database;
using Platform::SQLite::StatementArguments;
using Testing::Strings;

// Owns a copy of the text, because the observer receives a view that need not outlive the call.
struct SeenOperation {
    std::string sql;
    StatementArguments arguments;
};

/// A file store whose statements are recorded (transaction statements left out).
struct RecordedStore {
    Platform::SQLite::Testing::TemporaryFolder folder;
    std::shared_ptr<GmailMessagesStorage> store =
        GmailMessagesStorage::open(Platform::Foundation::URL::fileURL(folder.path() / "Mail.sqlite"),
                                   std::vector<std::uint8_t>(32, 7), [] { return Date(700'000'000); })
            .storage;
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<SeenOperation>> seen = std::make_shared<std::vector<SeenOperation>>();
    /// Throws from the statement for which it answers true.
    std::shared_ptr<std::function<bool(std::string_view)>> fault =
        std::make_shared<std::function<bool(std::string_view)>>();

    RecordedStore() {
        // Installed after open() has finished, so the statements of opening and migration are not
        // in the list. The lambda shares ownership of the mutex, list and fault instead of keeping
        // `this`.
        store->setStatementObserver(std::make_shared<const Database::StatementObserver>(
            [mutex = mutex, seen = seen, fault = fault](std::string_view sql, const StatementArguments& arguments) {
                std::lock_guard lock(*mutex);
                // Filtered before the fault is asked, so a fault function neither sees nor counts
                // these statements.
                if (sql.find("TRANSACTION") != std::string_view::npos || sql.starts_with("PRAGMA")) {
                    return;
                }
                // Runs with the mutex held, so a fault function must not call take(), which locks
                // the same mutex. A statement that is stopped here is not recorded.
                if (*fault && (*fault)(sql)) {
                    throw std::runtime_error("injected fault");
                }
                seen->push_back({std::string(sql), arguments});
            }));
    }
    // Empties the list as it answers, so each call covers the statements since the one before.
    std::vector<SeenOperation> take() {
        std::lock_guard lock(*mutex);
        return std::exchange(*seen, {});
    }
    // Writes past the store's row types, which allows values they would not write. These
    // statements are recorded too.
    void raw(const std::string& sql) {
        store->writeDatabase([&](Database& db) { db.execute(sql); });
    }
};

// Counts from 0: prefix "m" and count 3 give m0, m1, m2.
Strings numberedIDs(std::string_view prefix, int count) {
    Strings ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(std::string(prefix) + std::to_string(i));
    }
    return ids;
}

// A message with little more than an id, a thread and labels, for tests where the other values do
// not matter.
GmailMessageModel plain(const std::string& id, Strings labels = {}) {
    return GmailMessageModel(id, "t", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt, std::move(labels), false, 0, 0, {}, std::nullopt,
                             false, false, std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

std::size_t countStarting(const std::vector<SeenOperation>& seen, std::string_view start) {
    return static_cast<std::size_t>(
        std::ranges::count_if(seen, [&](const SeenOperation& s) { return s.sql.starts_with(start); }));
}

TEST(GmailStoreStatements, ChunksOfFiveHundredAndNoMoreThanFiveHundredOneArguments) {
    RecordedStore r;
    const auto ids = numberedIDs("m", 1001);
    (void)r.store->loadMessages(ids, "a@x.com");
    auto seen = r.take();
    EXPECT_EQ(countStarting(seen, "SELECT * FROM messages"), 3U);
    EXPECT_EQ(countStarting(seen, "SELECT * FROM attachments"), 3U);
    std::vector<std::size_t> sizes;
    for (const auto& s : seen) {
        sizes.push_back(s.arguments.size());
    }
    // 1001 ids split into 500, 500 and 1, and each statement also binds the account: 501, 501 and
    // 2 arguments. The two small counts stand together at the end because each chunk reads its
    // messages and attachments before the next chunk starts. Attachments are queried although the
    // store is empty.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{501, 501, 501, 501, 2, 2}));

    (void)r.store->loadMessages(Strings{}, "a@x.com");
    (void)r.store->storedMessageIDs(Strings{}, "a@x.com");
    r.store->removeMessages({}, "a@x.com");
    (void)r.store->loadUnsubscribeCandidates({}, "a@x.com");
    EXPECT_TRUE(r.take().empty()) << "empty inputs touch nothing";

    (void)r.store->storedMessageIDs(ids, "a@x.com");
    r.store->removeMessages(ids, "a@x.com");
    r.store->recordOwedMail(ids, "a@x.com");
    r.store->clearOwedMail(ids, "a@x.com");
    (void)r.store->loadUnsubscribeCandidates(numberedIDs("s", 1001), "a@x.com");
    r.store->appendListingPage(ids, "p", "h", "a@x.com");
    seen = r.take();
    // Makes sure the loop below has statements to check and does not pass on an empty list.
    EXPECT_GT(seen.size(), 10U);
    for (const auto& s : seen) {
        EXPECT_LE(s.arguments.size(), 501U) << s.sql;
        // m0 is the first id of the list, so it would turn up in the text if ids were joined into
        // the SQL.
        EXPECT_EQ(s.sql.find("m0"), std::string::npos) << "values are bound, never spliced: " << s.sql;
    }
}

TEST(GmailStoreStatements, FixedTexts) {
    RecordedStore r;
    (void)r.store->loadUnsubscribeCandidates({"News@X.com", "news@x.com"}, "a@x.com");
    auto seen = r.take();
    ASSERT_EQ(seen.size(), 1U);
    // The two spellings become one lowercase address, hence a single placeholder in the IN list.
    EXPECT_EQ(seen[0].sql, "SELECT sender_email, list_unsubscribe, list_unsubscribe_post_one_click, label_ids_json, "
                           "internal_date\nFROM messages\nWHERE account_email = ? AND sender_email IN (?)");
    EXPECT_EQ(seen[0].arguments, Platform::SQLite::arguments(std::string("a@x.com"), std::string("news@x.com")));

    r.store->persist({plain("m1", {"UNREAD", "INBOX"})}, "a@x.com");
    (void)r.take();
    (void)r.store->updateLabels({{"m1", {"INBOX"}}}, "a@x.com");
    seen = r.take();
    // Fatal on failure, because the result of the search below is dereferenced.
    ASSERT_EQ(countStarting(seen, "UPDATE"), 1U);
    const auto update = std::ranges::find_if(seen, [](const SeenOperation& s) { return s.sql.starts_with("UPDATE"); });
    EXPECT_EQ(update->sql, "UPDATE messages SET label_ids_json = ? WHERE id = ? AND account_email = ?");
    EXPECT_EQ(update->arguments,
              Platform::SQLite::arguments(std::string(R"(["INBOX"])"), std::string("m1"), std::string("a@x.com")));
    (void)r.store->updateLabels({{"m1", {"INBOX", "INBOX"}}}, "a@x.com");
    // Labels are compared as sets: INBOX given twice equals the stored single INBOX, so no UPDATE
    // is sent.
    EXPECT_EQ(countStarting(r.take(), "UPDATE"), 0U) << "an equal set writes nothing";

    r.store->saveUnsubscribedEndpoints({{"a@x.com", "https://x.com/u"}});
    r.store->saveUnsubscribedEndpoints({{"a@x.com", "https://x.com/u"}});
    seen = r.take();
    // Both saves send their insert. The second meets the existing row, which OR IGNORE skips, so
    // one endpoint is loaded at the end.
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].sql, "INSERT OR IGNORE INTO unsubscribed_endpoints (account_email, endpoint) VALUES (?, ?)");
    EXPECT_EQ(r.store->loadUnsubscribedEndpoints("a@x.com").size(), 1U);
}

TEST(GmailStoreRollback, AFailingWriteLeavesNothingOfTheCall) {
    RecordedStore r;
    std::vector<GmailMessageModel> messages;
    for (const auto& id : numberedIDs("m", 100)) {
        messages.push_back(plain(id, {"INBOX"}));
    }
    int inserts = 0;
    *r.fault = [&](std::string_view sql) {
        // The counter moves only for message inserts, since && skips it for other statements. The
        // 60th is stopped after 59 have run.
        return sql.starts_with(R"(INSERT OR REPLACE INTO "messages")") && ++inserts == 60;
    };
    EXPECT_THROW(r.store->persist(messages, "a@x.com"), std::runtime_error);
    EXPECT_EQ(inserts, 60);
    *r.fault = nullptr;
    // The 59 inserts that ran are undone as well, so the whole list is one transaction.
    EXPECT_EQ(r.store->messageCount("a@x.com"), 0);

    r.store->appendListingPage({"i1"}, "p1", "h1", "a@x.com");
    *r.fault = [](std::string_view sql) { return sql.starts_with(R"(INSERT OR REPLACE INTO "listing_checkpoints")"); };
    // The second page fails while its checkpoint row is written. Ids and page position must change
    // together: keeping i2 and i3 with position p1, or p2 without them, would make a resumed
    // listing disagree with its own record.
    EXPECT_THROW(r.store->appendListingPage({"i2", "i3"}, "p2", "h2", "a@x.com"), std::runtime_error);
    *r.fault = nullptr;
    EXPECT_EQ(r.store->loadListingCheckpoint("a@x.com"), (GmailListingCheckpoint{"h1", "p1", {"i1"}}));
}

TEST(GmailStoreRows, RowsWrittenByOthersAndMalformedLists) {
    RecordedStore r;
    // The JSON column keeps the labels as given, with order and repeats, while the labels table
    // holds each label once: three entries against two rows.
    r.store->persist({plain("dup", {"INBOX", "INBOX", "UNREAD"})}, "a@x.com");
    EXPECT_EQ(r.store
                  ->readDatabase([](Database& db) {
                      return db.fetchOne("SELECT label_ids_json, (SELECT COUNT(*) FROM labels) AS n FROM messages", {});
                  })
                  ->decode<std::string>("label_ids_json"),
              R"(["INBOX","INBOX","UNREAD"])");
    EXPECT_EQ(r.store->readDatabase([](Database& db) {
        return db.fetchOne("SELECT COUNT(*) AS n FROM labels", {})->decode<std::int64_t>("n");
    }),
              2);

    // This row has a sender but no sender_email; loading takes the address out of the angle
    // brackets and lowercases it. The next row has a mixed-case sender_email, which is returned
    // unchanged, with just its domain in lowercase.
    r.raw("INSERT INTO messages (id, account_email, thread_id, snippet, sender, fetched_at) "
          "VALUES ('s1', 'b@x.com', 't', '', 'Ann <Ann@Example.com>', 1)");
    r.raw("INSERT INTO messages (id, account_email, thread_id, snippet, sender_email, internal_date, fetched_at) "
          "VALUES ('s2', 'b@x.com', 't', '', 'bob@Example.ORG', 5, 1)");
    const auto loaded = r.store->loadMessages("b@x.com");
    ASSERT_EQ(loaded.size(), 2U);
    // s2 comes first: it has an internal date and s1 has none.
    EXPECT_EQ(loaded[0].senderDomain(), "example.org");
    EXPECT_EQ(loaded[0].senderEmail(), "bob@Example.ORG");
    EXPECT_EQ(loaded[1].senderEmail(), "ann@example.com");
    EXPECT_EQ(loaded[1].senderDomain(), "example.com");
    EXPECT_EQ(r.store->loadUnsubscribeCandidates({"bob@example.org"}, "b@x.com").size(), 0U)
        << "stored addresses are compared exactly";

    // An id without a checkpoint row for the account does not count as a checkpoint.
    r.raw("INSERT INTO listing_checkpoint_ids VALUES ('c@x.com', 'i1', 0)");
    EXPECT_EQ(r.store->loadListingCheckpoint("c@x.com"), std::nullopt);

    r.raw("UPDATE messages SET label_ids_json = '[\"INBOX\", 3]' WHERE id = 's1'");
    // One unreadable label list fails the load of the whole account; the good row is not returned
    // alone.
    EXPECT_THROW((void)r.store->loadMessages("b@x.com"), Platform::Foundation::DecodingError);
    // s2 is listed first and is readable, yet the bad list of s1 must keep its change from being
    // stored too.
    EXPECT_THROW((void)r.store->updateLabels({{"s2", {"X"}}, {"s1", {"Y"}}}, "b@x.com"),
                 Platform::Foundation::DecodingError);
    r.raw("UPDATE messages SET label_ids_json = '[\"A\"]' WHERE id = 's1'");
    EXPECT_EQ(r.store->loadMessages({"s2"}, "b@x.com").at(0).labelIds(), Strings{}) << "the failed call wrote nothing";

    r.store->saveCheckpoint({"e", "b@x.com", "k", {"m"}, 1, Date(1), Date(2)}, GmailCheckpointSlot::batchExecution);
    // A damaged checkpoint must raise an error. Answering that there is none would let a caller
    // start the work again from the beginning.
    r.raw("UPDATE execution_checkpoints SET processed_ids_json = 'nope'");
    EXPECT_THROW((void)r.store->loadCheckpoint("b@x.com", GmailCheckpointSlot::batchExecution),
                 Platform::Foundation::DecodingError);
}

TEST(FakeMessagesStorageFailures, AnInjectedFailureThrowsAndChangesNothing) {
    Testing::FakeMessagesStorage fake([] { return Date(1); });
    using Operation = Testing::FakeMessagesStorage::Operation;
    fake.setFailure(Operation::persist, std::make_exception_ptr(std::runtime_error("disk full")));
    EXPECT_THROW(fake.persist({plain("m1")}, "a@x.com"), std::runtime_error);
    EXPECT_EQ(fake.messageCount("a@x.com"), 0);
    // The injected error stays in force until it is cleared with a null pointer.
    fake.setFailure(Operation::persist, nullptr);
    fake.persist({plain("m1")}, "a@x.com");
    EXPECT_EQ(fake.messageCount("a@x.com"), 1);
    // The failed persist is in the list too, so calls() counts attempts and not successes.
    EXPECT_EQ(fake.calls(), (std::vector<Operation>{Operation::persist, Operation::messageCount, Operation::persist,
                                                    Operation::messageCount}));
}

} // namespace
} // namespace MailboxGateway
