#include "ProviderFixture.hpp"

#include <MailboxGateway/Model/GmailListingCheckpoint.hpp>

namespace MailboxGateway {
namespace {

using namespace ProviderFixture;

/// Holds a fake call on the provider's task until released or the task is cancelled.
struct Gate {
    void wait() {
        std::unique_lock lock(mutex);
        if (!Platform::Concurrency::waitUnlessCancelled(changed, lock, [&] { return open.load(); })) {
            throw Platform::Concurrency::CancellationError();
        }
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    std::atomic<bool> open = false;
    std::mutex mutex;
    std::condition_variable_any changed;
};

TEST(MessagesProviderSurface, SubscribingAfterTheProviderIsReleasedFinishesAtOnce) {
    Harness h;
    h.reader->profile = [] { return GmailProfile{5, "1"}; };
    const auto count = h.provider->totalMessageCount();
    const auto listing = h.provider->fetchMessageList();
    h.provider.reset();
    Recorder<std::int64_t> counted(count);
    EXPECT_TRUE(counted.completed());
    EXPECT_TRUE(counted.finishedValues().empty());
    Recorder<std::vector<std::string>> listed(listing);
    EXPECT_TRUE(listed.finishedValues().empty());
    EXPECT_TRUE(h.gmail.requests().empty());
}

TEST(MessagesProviderSurface, CancellingRemovesTheEntryAtOnceAndTheLaterFinishReachesNobody) {
    Harness h;
    Gate gate;
    h.reader->profile = [&] {
        gate.wait();
        return GmailProfile{5, "1"};
    };
    Recorder<std::int64_t> counted(h.provider->totalMessageCount());
    eventually([&] { return h.provider->activeTaskCount() == 1; });
    counted.cancel();
    EXPECT_EQ(h.provider->activeTaskCount(), 0U);
    // The task notices at its wait and ends; its finish goes nowhere.
    eventually([&] { return h.provider.use_count() == 1; });
    EXPECT_FALSE(counted.completed());
    EXPECT_TRUE(counted.values().empty());
    EXPECT_EQ(h.provider->runStateSnapshot().historyID, std::nullopt);
}

TEST(MessagesProviderSurface, TwoSubscriptionsStartTwoTasksAndCancelAllEndsEveryOne) {
    Harness h;
    h.provider->cancelAll(); // nothing running: no effect
    Gate gate;
    h.reader->profile = [&] {
        gate.wait();
        return GmailProfile{5, "1"};
    };
    const auto count = h.provider->totalMessageCount();
    Recorder<std::int64_t> first(count);
    Recorder<std::int64_t> second(count);
    eventually([&] { return h.provider->activeTaskCount() == 2; });
    h.provider->cancelAll();
    EXPECT_EQ(h.provider->activeTaskCount(), 0U);
    EXPECT_TRUE(first.finishedValues().empty());
    EXPECT_TRUE(second.finishedValues().empty());
}

TEST(MessagesProviderSurface, CancelAllEndsARunningListingAndRefreshWithPlainFinishes) {
    // Declared before the harness: the cancelled listing's handler may still be leaving it until the server stops.
    Gate listingGate;
    Harness h;
    h.gmail.respondWith([&](const httplib::Request&) {
        listingGate.wait();
        return Answer{200, listPage({"a"})};
    });
    h.store->persist({message("a")}, h.account);
    Gate refreshGate;
    h.reader->labels = [&](const std::vector<GmailMessageRef>&) {
        refreshGate.wait();
        return GmailLabelFetchResult{};
    };
    Recorder<std::vector<std::string>> listing(h.provider->fetchMessageList());
    Recorder<std::vector<std::string>> refresh(h.provider->refreshMessageStates({"a"}));
    eventually([&] {
        return h.provider->activeTaskCount() == 2 && !h.gmail.requests().empty() && !h.reader->labelCalls().empty();
    });
    h.provider->cancelAll();
    EXPECT_EQ(h.provider->activeTaskCount(), 0U);
    EXPECT_TRUE(refresh.finishedValues().empty());
    listingGate.release();
    EXPECT_TRUE(listing.finishedValues().empty());
    EXPECT_TRUE(h.lines(LogLevel::error).empty());
}

TEST(MessagesProviderSurface, HasListingWorkUnlessANonEmptyPositionIsStored) {
    Harness h;
    const auto ask = [&] {
        Recorder<bool> work(h.provider->hasListingWork());
        const auto values = work.finishedValues();
        return values.size() == 1 && values.front();
    };
    EXPECT_TRUE(ask());
    h.store->saveHistoryID("", h.account);
    EXPECT_TRUE(ask());
    h.store->saveHistoryID("42", h.account);
    EXPECT_FALSE(ask());

    // The check keeps the store, not the provider.
    const auto released = h.provider->hasListingWork();
    h.provider.reset();
    Recorder<bool> work(released);
    EXPECT_EQ(work.finishedValues(), std::vector<bool>{false});

    h.store->setFailure(Op::loadHistoryID, storeFailure());
    Recorder<bool> failing(released);
    EXPECT_NE(failing.failure(), nullptr);
}

TEST(MessagesProviderSurface, FullMessageIsFetchedAtUserActionAndNotStored) {
    Harness h;
    h.gmail.script({{200, R"({"id": "m1", "threadId": "t", "labelIds": ["INBOX"]})"}});
    Recorder<GmailMessageModel> full(h.provider->fetchFullMessage("m1"));
    const auto values = full.finishedValues();
    ASSERT_EQ(values.size(), 1U);
    EXPECT_EQ(values.front().id(), "m1");
    EXPECT_TRUE(h.store->storedMessageIDs(h.account).empty());
    ASSERT_EQ(h.gmail.requests().size(), 1U);
    EXPECT_TRUE(h.gmail.requests()[0].path.ends_with("/messages/m1"));
}

// MARK: Run state

TEST(MessagesProviderRun, TotalCountOpensARunAndReplacesTheLastOne) {
    Harness h;
    // Before any run the snapshot is taken now, with nothing raised.
    EXPECT_EQ(h.provider->runStateSnapshot(), (GmailRunState{Date(1000), std::nullopt, false, false, false}));

    std::optional<std::string> historyID;
    h.reader->profile = [&] { return GmailProfile{7, historyID}; };
    Recorder<std::int64_t> first(h.provider->totalMessageCount());
    EXPECT_EQ(first.finishedValues(), std::vector<std::int64_t>{7});
    EXPECT_EQ(h.provider->runStateSnapshot(), (GmailRunState{Date(1000), std::nullopt, false, false, false}));

    h.provider->markListingAppliedDelta();
    h.provider->markLeftMailUnfetched();
    h.provider->markMailOwedWasRecorded();
    h.providerSeconds = 2000;
    historyID = "77";
    Recorder<std::int64_t> second(h.provider->totalMessageCount());
    EXPECT_EQ(second.finishedValues().size(), 1U);
    EXPECT_EQ(h.provider->runStateSnapshot(), (GmailRunState{Date(2000), "77", false, false, false}));

    // A failed profile read leaves the run alone.
    h.reader->profile = []() -> GmailProfile { throw std::runtime_error("offline"); };
    h.provider->markLeftMailUnfetched();
    Recorder<std::int64_t> failed(h.provider->totalMessageCount());
    EXPECT_NE(failed.failure(), nullptr);
    EXPECT_EQ(h.provider->runStateSnapshot(), (GmailRunState{Date(2000), "77", false, true, false}));

    // A run already open is kept by ensureRunStarted.
    h.providerSeconds = 3000;
    h.provider->ensureRunStarted();
    EXPECT_EQ(h.provider->runStateSnapshot().startedAt, Date(2000));
}

TEST(MessagesProviderRun, EnsureRunStartedOnAFreshProviderOpensARunWithoutHistory) {
    Harness h;
    h.provider->ensureRunStarted();
    h.providerSeconds = 1500;
    EXPECT_EQ(h.provider->runStateSnapshot(), (GmailRunState{Date(1000), std::nullopt, false, false, false}));
}

TEST(MessagesProviderRun, FetchTelemetryAddsTheBatchEntryOnlyForRateLimits) {
    Harness h;
    const FetchCounters counters(4);
    EXPECT_EQ(counters.processedCount(), 4);
    h.provider->recordFetchTelemetry(&counters, 0, false, 0);
    auto drained = h.provider->drainScanTelemetry();
    EXPECT_EQ(drained.cacheHits, 4);
    EXPECT_TRUE(drained.quota.empty());

    FetchCounters busy(1);
    busy.add(5, 2, 1);
    busy.addRetryBudget(3);
    EXPECT_EQ(busy.processedCount(), 12);
    h.c.client->quotaCounters()->recordRateLimited("messages.get batch", 2.5);
    h.provider->recordFetchTelemetry(&busy, 3, true, 7);
    h.provider->recordFetchTelemetry(nullptr, 0, false, 0);
    drained = h.provider->drainScanTelemetry();
    EXPECT_EQ(drained.cacheHits, 1);
    EXPECT_EQ(drained.networkFetches, 5);
    EXPECT_EQ(drained.droppedUnreadable, 2);
    EXPECT_EQ(drained.skippedAfterRetryBudget, 3);
    ASSERT_EQ(drained.quota.size(), 1U);
    EXPECT_EQ(drained.quota.at("messages.get batch"), (GmailOperationQuotaCounts{4, 9.5, true}));

    // Counts that arrive between drains go to the next one only.
    EXPECT_EQ(h.provider->drainScanTelemetry(), GmailScanTelemetry::empty());
    h.c.client->quotaCounters()->recordServerErrorRetry("messages.list", 503);
    const auto third = h.provider->drainScanTelemetry();
    EXPECT_EQ(third.retries.at("messages.list").serverErrorRetries, 1);
    EXPECT_EQ(h.provider->drainScanTelemetry(), GmailScanTelemetry::empty());
}

} // namespace
} // namespace MailboxGateway
