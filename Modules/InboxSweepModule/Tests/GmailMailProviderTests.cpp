/*
 * Exercises GmailMailProvider on top of a fake message provider, a fake store and a manually run
 * scheduler. Listings, state refreshes and full messages are answered by the source, while details
 * are loaded by the source and then read from the store. The provider keeps state between calls:
 * the latest listing count, and a cancellation that lasts until the next listing starts. Failures
 * come out either as a mapped provider error or, for the counts and the listing check, as a
 * fallback value.
 */
#include "GmailFixtures.hpp"

#include <InboxSweepModule/Common/Sources/Gmail/GmailMailProvider.hpp>
#include <InboxSweepModule/Testing/FakeGmailServices.hpp>
#include <InboxSweepModule/Testing/GmailMessageFields.hpp>

#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>
#include <MailboxGateway/Transport/GmailFailureKind.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>

#include <Platform/Publishers/Fail.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Publishers/Sequence.hpp>
#include <Platform/Publishers/TestScheduler.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

namespace InboxSweepModule {
namespace {

using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::MailID;
using InboxSweepModuleDomain::MailProviderError;
using MailboxGateway::GmailScanProgress;
using Platform::Publishers::Completion;
using Platform::Publishers::Fail;
using Platform::Publishers::Just;
using Platform::Publishers::PassthroughSubject;
using Testing::FakeMessagesProvider;
using Testing::GmailMessageFields;
using Testing::Recorder;
using Testing::Storage;

const EmailAccount providerAccount("ada@example.com", Platform::Foundation::Date(0));

// Wrapped as an exception pointer because both the fake publishers and the store's failure switch
// take one. The tests look at the fallback or the mapped error, not at this text.
std::exception_ptr storeFailure() {
    return std::make_exception_ptr(Platform::SQLite::DatabaseError(10, "disk I/O error"));
}

// No sender is set, so a mail built from this shows the account's address as its sender. The date
// is in milliseconds and defaults to 0, so a test that checks order has to pass distinct dates.
MailboxGateway::GmailMessageModel stored(std::string id, std::vector<std::string> labels = {"INBOX"},
                                         std::int64_t date = 0) {
    GmailMessageFields fields;
    fields.id = std::move(id);
    fields.labelIds = std::move(labels);
    fields.internalDate = date;
    fields.accountEmail = providerAccount.email();
    return fields.make();
}

struct ProviderFixture {
    std::shared_ptr<FakeMessagesProvider> source = std::make_shared<FakeMessagesProvider>();
    std::shared_ptr<Storage> storage = std::make_shared<Storage>();
    // Work handed to this scheduler waits until run() is called. In these tests the cached count
    // needs that; the other answers arrive while the Recorder subscribes.
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    // Has to follow the three members it is built from, since members are initialised in
    // declaration order.
    std::shared_ptr<GmailMailProvider> provider = std::make_shared<GmailMailProvider>(source, storage, scheduler);

    /// Details answer one progress value after another, then the finish.
    void detailsLoad() {
        // These values report progress only and ignore the ids asked for. The mails themselves
        // come from the store, so a test has to persist them separately.
        source->fetchMessageDetailsAnswer = [](const std::vector<std::string>&) {
            return Platform::Publishers::sequence<GmailScanProgress, std::exception_ptr>(
                {GmailScanProgress("chunk", 1, 2), GmailScanProgress("done", 2, 2)});
        };
    }
};

TEST(GmailMailProvider, CountsAndListingWorkPassThroughWithTheirFallbacks) {
    ProviderFixture f;
    f.source->totalMessageCountAnswer = [] { return Just<std::int64_t, std::exception_ptr>(42); };
    EXPECT_EQ(Recorder(f.provider->totalMailCount(providerAccount)).values(), std::vector<std::int64_t>{42});

    // When the check itself fails, the answer is true: not knowing counts as work left to do, and
    // the error does not reach the subscriber.
    f.source->hasListingWorkAnswer = [] { return Fail<bool, std::exception_ptr>(storeFailure()); };
    EXPECT_EQ(Recorder(f.provider->hasListingWork(providerAccount)).values(), std::vector<bool>{true});
    f.source->hasListingWorkAnswer = [] { return Just<bool, std::exception_ptr>(false); };
    EXPECT_EQ(Recorder(f.provider->hasListingWork(providerAccount)).values(), std::vector<bool>{false});

    f.storage->persist({stored("m1"), stored("m2")}, providerAccount.email());
    Recorder cached(f.provider->cachedMailCount(providerAccount));
    EXPECT_FALSE(cached.completed()); // the read waits for the scheduler
    f.scheduler->run();
    EXPECT_EQ(cached.values(), std::vector<std::int64_t>{2});

    // A failing count is reported as 0, so a subscriber cannot tell it from an empty store. The
    // same two mails are still stored here.
    f.storage->setFailure(Storage::Operation::messageCount, storeFailure());
    Recorder failing(f.provider->cachedMailCount(providerAccount));
    f.scheduler->run();
    EXPECT_EQ(failing.values(), std::vector<std::int64_t>{0});
}

TEST(GmailMailProvider, ListingReportsProgressAndKeepsTheOrder) {
    ProviderFixture f;
    // A subject keeps the listing open, so progress can be reported before any ids arrive.
    PassthroughSubject<std::vector<std::string>, std::exception_ptr> listing;
    FakeMessagesProvider::OnProgress progress;
    f.source->fetchMessageListAnswer = [&](FakeMessagesProvider::OnProgress onProgress) {
        progress = std::move(onProgress);
        return listing.eraseToAnyPublisher();
    };
    Recorder mails(f.provider->mailList(providerAccount));
    // The callback is filled in when mailList reaches the source, so these calls must come after
    // the Recorder is created.
    progress(120);
    progress(250);
    std::vector<std::int64_t> seen;
    auto late = f.provider->listFetchProgress().sink([&](std::int64_t count) { seen.push_back(count); });
    // A late subscriber gets the latest count, 250, at once and not the earlier 120.
    EXPECT_EQ(seen, std::vector<std::int64_t>{250});

    listing.send(std::vector<std::string>{"b", "a", "c"});
    listing.send(Completion<std::exception_ptr>::finished());
    // The ids keep the source's order b, a, c; they are not sorted.
    EXPECT_EQ(mails.values(), (std::vector<std::vector<MailID>>{{MailID("b"), MailID("a"), MailID("c")}}));

    // Without an answer the listing yields no ids, which must end as a failure and not as an empty
    // mailbox.
    f.source->fetchMessageListAnswer = nullptr;
    Recorder empty(f.provider->mailList(providerAccount));
    // Starting another listing resets the count, and the subscriber from before sees the 0
    // straight away. Otherwise it would keep showing 250 for a listing that has only begun.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{250, 0}));
    EXPECT_EQ(empty.failure(), MailProviderError::failed("no_result"));
}

TEST(GmailMailProvider, CancelledListingFailsEvenWithAFullResult) {
    ProviderFixture f;
    PassthroughSubject<std::vector<std::string>, std::exception_ptr> listing;
    f.source->fetchMessageListAnswer = [&](FakeMessagesProvider::OnProgress) { return listing.eraseToAnyPublisher(); };
    Recorder mails(f.provider->mailList(providerAccount));
    // The cancel comes while the listing is open. The subject does not react to it, so the
    // complete result below still arrives, and the provider has to discard it by its own flag.
    f.provider->cancelOngoingFetch();
    listing.send(std::vector<std::string>{"a", "b"});
    listing.send(Completion<std::exception_ptr>::finished());
    EXPECT_EQ(mails.failure(), MailProviderError::cancelled());
    EXPECT_EQ(f.source->cancelAllCount(), 1);

    // Details stay cancelled until the next listing starts.
    f.detailsLoad();
    // The source would answer this request, so the failure comes from the flag the provider still
    // holds.
    EXPECT_EQ(Recorder(f.provider->mailDetails(providerAccount, {MailID("a")})).failure(),
              MailProviderError::cancelled());
    f.source->fetchMessageListAnswer = [](FakeMessagesProvider::OnProgress) {
        return Just<std::vector<std::string>, std::exception_ptr>({"a"});
    };
    // Starting a listing clears the cancellation, so the same details request now gets through. No
    // mail is stored under a, which is why only the number of published values is checked.
    EXPECT_EQ(Recorder(f.provider->mailList(providerAccount)).values().size(), 1u);
    EXPECT_EQ(Recorder(f.provider->mailDetails(providerAccount, {MailID("a")})).values().size(), 1u);
}

TEST(GmailMailProvider, DetailsDeliverStoredMailsThatAreNotTrashed) {
    ProviderFixture f;
    f.detailsLoad();
    f.storage->persist(
        {stored("new", {"INBOX"}, 3000), stored("old", {"INBOX"}, 1000), stored("binned", {"TRASH"}, 2000)},
        providerAccount.email());
    // Of the four ids asked for, old and new come back. The id missing has no stored mail and is
    // left out without an error, and binned is dropped for its TRASH label.
    Recorder details(
        f.provider->mailDetails(providerAccount, {MailID("old"), MailID("missing"), MailID("binned"), MailID("new")}));
    const auto values = details.values();
    ASSERT_EQ(values.size(), 1u);
    ASSERT_EQ(values[0].size(), 2u);
    EXPECT_EQ(values[0][0].id(), MailID("new")); // the store's order: newest first
    EXPECT_EQ(values[0][1].id(), MailID("old"));
    EXPECT_EQ(values[0][1].sender().address(), "ada@example.com"); // no sender: the account's address
    // The source receives all four ids in the caller's order; trashed mail is filtered only when
    // the store is read.
    EXPECT_EQ(f.source->calls().front().ids, (std::vector<std::string>{"old", "missing", "binned", "new"}));

    // The mail old is still in the store, but without a single progress value from the source the
    // request fails and stored data is not offered instead.
    f.source->fetchMessageDetailsAnswer = nullptr;
    EXPECT_EQ(Recorder(f.provider->mailDetails(providerAccount, {MailID("old")})).failure(),
              MailProviderError::failed("no_result"));

    f.detailsLoad();
    // Here the source succeeds and the read afterwards fails, which is reported as a general
    // provider error.
    f.storage->setFailure(Storage::Operation::loadMessagesByID, storeFailure());
    EXPECT_EQ(Recorder(f.provider->mailDetails(providerAccount, {MailID("old")})).failure(),
              MailProviderError::failed("provider_error"));
}

TEST(GmailMailProvider, RefreshSplitsTrashedMailIntoGone) {
    ProviderFixture f;
    f.storage->persist({stored("kept", {"INBOX"}, 2000), stored("binned", {"TRASH"}, 1000)}, providerAccount.email());
    // The source names more ids than were asked for, which shows that the split follows its answer
    // and not the request.
    f.source->refreshMessageStatesAnswer = [](const std::vector<std::string>&) {
        return Just<std::vector<std::string>, std::exception_ptr>({"binned", "kept", "unknown"});
    };
    const auto results = Recorder(f.provider->refreshMailStates(providerAccount, {MailID("kept")})).values();
    ASSERT_EQ(results.size(), 1u);
    // The id unknown has no stored mail, so it lands in neither list: there is nothing to show as
    // changed and no label that says it is gone.
    ASSERT_EQ(results[0].changed.size(), 1u);
    EXPECT_EQ(results[0].changed[0].id(), MailID("kept"));
    EXPECT_EQ(results[0].gone, std::vector<MailID>{MailID("binned")});

    f.source->refreshMessageStatesAnswer = [](const std::vector<std::string>&) {
        return Fail<std::vector<std::string>, std::exception_ptr>(
            std::make_exception_ptr(MailboxGateway::GmailRequestFailure::rateLimited(std::nullopt)));
    };
    EXPECT_EQ(Recorder(f.provider->refreshMailStates(providerAccount, {MailID("kept")})).failure(),
              MailProviderError::rateLimited());
}

TEST(GmailMailProvider, ContentAndPassThroughs) {
    ProviderFixture f;
    GmailMessageFields fields;
    fields.to = "ada@example.com";
    fields.bodyPlain = "plain";
    fields.bodyHTML = "<b>html</b>";
    // Captures the fields by reference and builds the message only when it is fetched, so they
    // must outlive the subscription.
    f.source->fetchFullMessageAnswer = [&](const std::string&) {
        return Just<MailboxGateway::GmailMessageModel, std::exception_ptr>(fields.make());
    };
    const auto content = Recorder(f.provider->mailContent(providerAccount, MailID("m1"))).values();
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].recipient(), "ada@example.com");
    // With both bodies present the HTML one is used and the plain one is ignored.
    EXPECT_EQ(content[0].body(), InboxSweepModuleDomain::MailBody::html("<b>html</b>"));

    f.source->telemetry.cacheHits = 7;
    EXPECT_EQ(f.provider->drainScanTelemetry().cacheHits, 7);
    int discovered = 0;
    auto signal = f.provider->listingWorkDiscovered().sink([&](std::monostate) { ++discovered; });
    f.source->workDiscovered.send(std::monostate{});
    EXPECT_EQ(discovered, 1);
}

} // namespace
} // namespace InboxSweepModule
