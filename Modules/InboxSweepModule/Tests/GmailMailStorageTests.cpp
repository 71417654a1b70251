/*
 * Tests GmailMailStorage, which keeps cleanup checkpoints and unsubscribed endpoints in a Gmail
 * message store. Most tests use a fake store, an adjustable clock and a recording log; the last
 * one repeats the main paths on a real database file. A checkpoint passes through text, with
 * action and category joined by @, so several tests deal with writing and parsing that form.
 * Failures are treated by kind: checkpoint and endpoint reads fall back to nothing, single writes
 * rethrow, and dropping a snapshot carries on through its steps before it throws.
 */
#include "GmailFixtures.hpp"

#include <InboxSweepModule/Common/Sources/Gmail/GmailMailStorage.hpp>

#include <MailboxGateway/Store/GmailMessagesStorage.hpp>
#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/Tests/TemporaryFolder.hpp>

#include <gtest/gtest.h>

#include <atomic>

namespace InboxSweepModule {
namespace {

using InboxSweepModuleDomain::CleanupAction;
using InboxSweepModuleDomain::CleanupCheckpoint;
using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::MailCategory;
using InboxSweepModuleDomain::MailID;
using Platform::Foundation::Date;
using Op = MailboxGateway::Testing::FakeMessagesStorage::Operation;
using Testing::Storage;

const EmailAccount account("ada@example.com", Date(1'000));

// The text lets a test tell which failure ended up in which log line.
std::exception_ptr storeFailureWith(std::string text) {
    return std::make_exception_ptr(Platform::SQLite::DatabaseError(10, std::move(text)));
}

struct StorageFixture {
    std::shared_ptr<Storage> store = std::make_shared<Storage>();
    // Shared, so a test can move the time after the storage is built. The closure below captures
    // this pointer and reads the value at each call.
    std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>>(100);
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    GmailMailStorage storage{store, [clock = clock] { return Date(*clock); },
                             Platform::LogKit::LogCategory("email.cleanup", log)};

    // Also checks level and file label of each line, so an empty result means that nothing at all
    // was logged.
    [[nodiscard]] std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            EXPECT_EQ(line.level, Platform::LogKit::LogLevel::error);
            EXPECT_EQ(line.file, "InboxSweepModule/GmailMailStorage");
            texts.push_back(line.message);
        }
        return texts;
    }
    // Writes straight to the store, which makes it possible to plant kinds that saving through
    // GmailMailStorage would not produce.
    void storeKind(std::string kind) {
        store->saveCheckpoint({"plan", account.email(), std::move(kind), {"a"}, 1, Date(0), Date(0)},
                              GmailMailStorage::cleanupRunSlot);
    }
};

// Plan, mail ids and the number 5 are fixed, so two checkpoints with the same action, category and
// owner compare equal. The round-trip tests rely on that.
CleanupCheckpoint checkpoint(CleanupAction action, MailCategory category, EmailAccount owner = account) {
    return CleanupCheckpoint("plan-7", action, category, {MailID("m1"), MailID("m2")}, 5, std::move(owner));
}

TEST(GmailMailStorage, CheckpointIsStoredInTheCleanupSlot) {
    StorageFixture f;
    f.storage.saveCheckpoint(checkpoint(CleanupAction::justArchive, MailCategory::manageSubscriptions));
    const auto stored = f.store->loadCheckpoint(account.email(), GmailMailStorage::cleanupRunSlot);
    ASSERT_TRUE(stored);
    // The kind is the action's stored name, @ and the category's stored name. Stored names can
    // differ from the identifiers, as manageSubscriptions becomes subscriptions, so renaming one
    // in code must leave the stored text alone. Both dates come from the clock.
    EXPECT_EQ(*stored,
              (MailboxGateway::GmailExecutionCheckpoint{
                  "plan-7", "ada@example.com", "just_archive@subscriptions", {"m1", "m2"}, 5, Date(100), Date(100)}));
    // The other slot of the same account stays empty, so a cleanup checkpoint cannot be taken for
    // a batch one.
    EXPECT_EQ(f.store->loadCheckpoint(account.email(), MailboxGateway::GmailCheckpointSlot::batchExecution),
              std::nullopt);
    EXPECT_EQ(f.storage.loadCheckpoint(account),
              checkpoint(CleanupAction::justArchive, MailCategory::manageSubscriptions));

    *f.clock = 200;
    f.storage.saveCheckpoint(checkpoint(CleanupAction::remove, MailCategory::spam));
    const auto again = f.store->loadCheckpoint(account.email(), GmailMailStorage::cleanupRunSlot);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->operationKind, "remove@spam");
    // Saving again replaces the whole record, and the creation date moves from 100 to 200 as well.
    // It is not carried over from the first save.
    EXPECT_EQ(again->createdAt, Date(200));
    EXPECT_EQ(again->updatedAt, Date(200));

    f.storage.clearCheckpoint(account);
    EXPECT_EQ(f.storage.loadCheckpoint(account), std::nullopt);
}

TEST(GmailMailStorage, EveryActionAndCategoryRoundTrips) {
    StorageFixture f;
    // Goes through the lists of all cases, so a newly listed action or category is covered without
    // a change here. It fails if its name does not read back to the same value.
    for (const auto action : CleanupAction::allCases()) {
        for (const auto category : MailCategory::allCases()) {
            const auto saved = checkpoint(action, category);
            f.storage.saveCheckpoint(saved);
            EXPECT_EQ(f.storage.loadCheckpoint(account), saved)
                << GmailMailStorage::rawName(action) << "@" << GmailMailStorage::rawName(category);
        }
    }
}

TEST(GmailMailStorage, UndecodableKindsLoadNothing) {
    // Covers a surplus third part, a missing half on either side, wrong letter case, empty text, a
    // lone separator and a doubled one. The names are matched exactly, including their case.
    for (const std::string kind :
         {"remove@spam@x", "remove", "@spam", "remove@", "Remove@spam", "remove@Spam", "", "@", "remove@@spam"}) {
        // A fresh store per kind, so nothing from the previous round can affect the result.
        StorageFixture f;
        f.storeKind(kind);
        EXPECT_EQ(f.storage.loadCheckpoint(account), std::nullopt) << kind;
    }
    StorageFixture f;
    // Separators in front of the action are skipped, so this still reads as remove and spam,
    // although a doubled separator between the names, as in the list above, is refused.
    f.storeKind("@@remove@spam");
    ASSERT_TRUE(f.storage.loadCheckpoint(account));
    EXPECT_EQ(f.storage.loadCheckpoint(account)->category(), MailCategory::spam);
    EXPECT_TRUE(f.errors().empty());
}

TEST(GmailMailStorage, LoadedCheckpointCarriesThePassedAccount) {
    StorageFixture f;
    f.storage.saveCheckpoint(checkpoint(CleanupAction::remove, MailCategory::drafts));
    // Same address, different connection date. The checkpoint is found by address, and the loaded
    // one carries the account that was passed in, so the date is 9999 and not the 1000 of the
    // account that saved it.
    const EmailAccount reconnected("ada@example.com", Date(9'999));
    const auto loaded = f.storage.loadCheckpoint(reconnected);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->account().connectedAt(), Date(9'999));

    // A checkpoint that cannot be read looks like none at all, and unlike the endpoint read below
    // it leaves no line in the log.
    f.store->setFailure(Op::loadCheckpoint, storeFailureWith("busy"));
    EXPECT_EQ(f.storage.loadCheckpoint(account), std::nullopt);
    EXPECT_TRUE(f.errors().empty());
}

TEST(GmailMailStorage, TokensAreRememberedAndRead) {
    StorageFixture f;
    // An empty set of tokens returns before the store is touched.
    f.storage.rememberUnsubscribedEndpoints({}, account);
    EXPECT_TRUE(f.store->calls().empty());
    // The repeated token counts once, as the tokens form a set.
    f.storage.rememberUnsubscribedEndpoints({"published:a", "key:b", "published:a"}, account);
    EXPECT_EQ(f.storage.unsubscribedEndpoints(account).tokens(),
              (InboxSweepModuleDomain::UnsubscribedEndpoints::TokenSet{"published:a", "key:b"}));

    // The caller gets an empty set, which looks as if nothing had been unsubscribed. The log line
    // is the only sign that the read failed.
    f.store->setFailure(Op::loadUnsubscribedEndpoints, storeFailureWith("gone"));
    EXPECT_TRUE(f.storage.unsubscribedEndpoints(account).isEmpty());
    ASSERT_EQ(f.errors().size(), 1u);
    EXPECT_TRUE(f.errors()[0].starts_with("Failed to read the unsubscribed endpoints: ")) << f.errors()[0];
    EXPECT_NE(f.errors()[0].find("gone"), std::string::npos);
}

TEST(GmailMailStorage, WritesRethrowTheStoresErrorWithoutLogging) {
    StorageFixture f;
    f.store->persist({}, account.email());
    f.store->setFailure(Op::removeMessages, storeFailureWith("a"));
    f.store->setFailure(Op::saveCheckpoint, storeFailureWith("b"));
    f.store->setFailure(Op::clearCheckpoint, storeFailureWith("c"));
    f.store->setFailure(Op::saveUnsubscribedEndpoints, storeFailureWith("d"));
    // The store's own exception type reaches the caller unchanged. Nothing is logged for it, so a
    // caller that swallows the exception loses the failure altogether.
    EXPECT_THROW(f.storage.dropMails({MailID("m1")}, account), Platform::SQLite::DatabaseError);
    EXPECT_THROW(f.storage.saveCheckpoint(checkpoint(CleanupAction::remove, MailCategory::spam)),
                 Platform::SQLite::DatabaseError);
    EXPECT_THROW(f.storage.clearCheckpoint(account), Platform::SQLite::DatabaseError);
    EXPECT_THROW(f.storage.rememberUnsubscribedEndpoints({"t"}, account), Platform::SQLite::DatabaseError);
    EXPECT_TRUE(f.errors().empty());
}

TEST(GmailMailStorage, DropSnapshotClearsEverythingAndThrowsTheDropsFailureLast) {
    StorageFixture f;
    f.store->setFailure(Op::dropAll, storeFailureWith("drop"));
    EXPECT_THROW(f.storage.dropSnapshot(account), Platform::SQLite::DatabaseError);
    // The first step fails and the other three still run, in this order; only then is the failure
    // thrown. Stopping early would leave checkpoints and endpoints of a disconnected account
    // behind.
    EXPECT_EQ(f.store->calls(), (std::vector<Op>{Op::dropAll, Op::clearAllCheckpoints, Op::clearListingCheckpoint,
                                                 Op::clearUnsubscribedEndpoints}));
    EXPECT_TRUE(f.errors().empty());

    StorageFixture g;
    g.store->setFailure(Op::clearAllCheckpoints, storeFailureWith("one"));
    g.store->setFailure(Op::clearListingCheckpoint, storeFailureWith("two"));
    g.store->setFailure(Op::clearUnsubscribedEndpoints, storeFailureWith("three"));
    // When the mails are dropped, failures of the three later steps are logged and not thrown, one
    // line for each in the order of the steps.
    EXPECT_NO_THROW(g.storage.dropSnapshot(account));
    const auto errors = g.errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(errors[0].starts_with("Failed to clear the checkpoints of a disconnected account: "));
    EXPECT_NE(errors[0].find("one"), std::string::npos);
    EXPECT_TRUE(errors[1].starts_with("Failed to clear the listing checkpoint of a disconnected account: "));
    EXPECT_TRUE(errors[2].starts_with("Failed to clear the unsubscribed endpoints of a disconnected account: "));
}

TEST(GmailMailStorage, RoundTripsThroughTheEncryptedStore) {
    // Declared first so that it is destroyed last, after the database that lives inside it.
    Platform::SQLite::Testing::TemporaryFolder folder;
    const std::vector<std::uint8_t> key(32, 0x3c);
    auto opened = MailboxGateway::GmailMessagesStorage::open(
        Platform::Foundation::URL::fileURL(folder.path() / "Mail" / "Mail.sqlite"), key, [] { return Date(300); });
    // No log category is passed; that argument is optional.
    GmailMailStorage storage(opened.storage, [] { return Date(300); });
    for (const auto action : CleanupAction::allCases()) {
        for (const auto category : MailCategory::allCases()) {
            const auto saved = checkpoint(action, category);
            storage.saveCheckpoint(saved);
            EXPECT_EQ(storage.loadCheckpoint(account), saved);
        }
    }
    storage.rememberUnsubscribedEndpoints({"published:x", "key:y"}, account);
    EXPECT_EQ(storage.unsubscribedEndpoints(account).tokens().size(), 2u);
    // With a real store, one call removes both the checkpoint and the endpoints of the account.
    storage.dropSnapshot(account);
    EXPECT_EQ(storage.loadCheckpoint(account), std::nullopt);
    EXPECT_TRUE(storage.unsubscribedEndpoints(account).isEmpty());
}

} // namespace
} // namespace InboxSweepModule
