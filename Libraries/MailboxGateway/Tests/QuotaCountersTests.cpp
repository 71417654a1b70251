#include <MailboxGateway/Transport/GmailQuotaCounters.hpp>
#include <MailboxGateway/Transport/GmailScanTelemetry.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace MailboxGateway {
namespace {

TEST(GmailQuotaCounters, ObserverReportsLandInTheirOperationsEntry) {
    struct Case {
        const char* name;
        std::function<void(GmailQuotaCounters&)> reports;
        GmailQuotaCountsByOperation counts;
        GmailRetryCountsByOperation retryCounts;
    };
    const Case cases[] = {
        {"rate-limited then exhausted",
         [](auto& c) {
             c.recordRateLimited("messages.list", 2.5);
             c.recordRetryBudgetExhausted("messages.list");
         },
         {{"messages.list", {2, 2.5, true}}},
         {}},
        {"a transport retry after a negative wait adds no seconds",
         [](auto& c) {
             c.recordTransportRetry("messages.get", -4);
             c.recordTransportRetry("messages.get", 0);
             c.recordTransportRetry("messages.get", 1.25);
         },
         {},
         {{"messages.get", {3, 1.25, false, 0}}}},
        {"server-error retries do not keep the status",
         [](auto& c) {
             c.recordServerErrorRetry("history.list", 503);
             c.recordServerErrorRetry("history.list", 500);
         },
         {},
         {{"history.list", {0, 0, false, 2}}}},
        {"giving up sets the flag only",
         [](auto& c) {
             c.recordTransportRetry("drafts.list", 3);
             c.recordTransportGaveUp("drafts.list");
         },
         {},
         {{"drafts.list", {1, 3, true, 0}}}},
        {"timings are not counted",
         [](auto& c) {
             c.recordQuotaWait("messages.list", 1);
             c.recordTokenRefresh("messages.list", 1);
             c.recordRequest("messages.list", 1);
         },
         {},
         {}},
        {"operations are kept apart",
         [](auto& c) {
             c.recordRateLimited("history.list", 1);
             c.recordRateLimited("history.list listing", 2);
         },
         {{"history.list", {1, 1, false}}, {"history.list listing", {1, 2, false}}},
         {}},
    };
    for (const auto& c : cases) {
        GmailQuotaCounters counters;
        c.reports(counters);
        EXPECT_EQ(counters.takeCounts(), c.counts) << c.name;
        EXPECT_EQ(counters.takeRetryCounts(), c.retryCounts) << c.name;
        EXPECT_TRUE(counters.takeCounts().empty()) << c.name;
        EXPECT_TRUE(counters.takeRetryCounts().empty()) << c.name;
    }

    GmailQuotaWaitCounters waits;
    waits.record("background", 1.5);
    waits.record("background", 0.5);
    waits.record("user_action", 0.25);
    EXPECT_EQ(waits.takeCounts(), (GmailWaitCountsByPriority{{"background", {2, 2.0}}, {"user_action", {1, 0.25}}}));
    EXPECT_TRUE(waits.takeCounts().empty());
}

TEST(GmailScanTelemetry, MergingSumsCountsAndOrsFlagsPerKey) {
    GmailScanTelemetry first;
    first.cacheHits = 3;
    first.networkFetches = 1;
    first.waits = {{"background", {2, 1.5}}};
    first.quota = {{"messages.list", {1, 1.0, false}}, {"messages.get", {1, 2.0, true}}};
    first.retries = {{"messages.list", {1, 0.5, false, 1}}};
    GmailScanTelemetry second;
    second.cacheHits = 4;
    second.skippedAfterRetryBudget = 2;
    second.droppedUnreadable = 1;
    second.waits = {{"background", {1, 0.5}}, {"user_action", {1, 0.25}}};
    second.quota = {{"messages.list", {2, 3.0, true}}};
    second.retries = {{"messages.list", {2, 1.0, true, 0}}, {"history.list", {0, 0, false, 3}}};

    GmailScanTelemetry expected;
    expected.cacheHits = 7;
    expected.networkFetches = 1;
    expected.skippedAfterRetryBudget = 2;
    expected.droppedUnreadable = 1;
    expected.waits = {{"background", {3, 2.0}}, {"user_action", {1, 0.25}}};
    expected.quota = {{"messages.list", {3, 4.0, true}}, {"messages.get", {1, 2.0, true}}};
    expected.retries = {{"messages.list", {3, 1.5, true, 1}}, {"history.list", {0, 0, false, 3}}};

    EXPECT_EQ(first.merging(second), expected);
    EXPECT_EQ(second.merging(first), expected);
    EXPECT_EQ(first.cacheHits, 3); // neither operand changes
    EXPECT_EQ(second.waits.size(), 2u);

    GmailScanTelemetry unflagged;
    unflagged.quota = {{"messages.list", {0, 0, false}}};
    EXPECT_FALSE(unflagged.merging(unflagged).quota.at("messages.list").retryBudgetExhausted);

    EXPECT_EQ(GmailScanTelemetry::empty().merging(GmailScanTelemetry::empty()), GmailScanTelemetry::empty());
    EXPECT_EQ(GmailScanTelemetry::empty().merging(first), first);
    EXPECT_EQ(first.merging(GmailScanTelemetry::empty()), first);
}

TEST(GmailQuotaCounters, TakesNeverLoseConcurrentRecords) {
    constexpr int writers = 8;
    constexpr int recordsPerWriter = 2000;
    GmailQuotaCounters counters;
    std::atomic<int> running{writers};
    GmailQuotaCountsByOperation taken;
    GmailRetryCountsByOperation takenRetries;
    const auto absorb = [&] {
        for (const auto& [key, counts] : counters.takeCounts()) {
            taken[key] = taken[key].merging(counts);
        }
        for (const auto& [key, counts] : counters.takeRetryCounts()) {
            takenRetries[key] = takenRetries[key].merging(counts);
        }
    };

    std::thread taker([&] {
        while (running.load() > 0) {
            absorb();
        }
    });
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            const std::string operation = writer % 2 ? "messages.list" : "messages.get batch";
            for (int i = 0; i < recordsPerWriter; ++i) {
                counters.recordRateLimited(operation, 0.5);
                counters.recordServerErrorRetry(operation, 503);
            }
            running.fetch_sub(1);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    taker.join();
    absorb();

    constexpr std::int64_t perOperation = writers / 2 * recordsPerWriter;
    for (const char* operation : {"messages.list", "messages.get batch"}) {
        EXPECT_EQ(taken[operation], (GmailOperationQuotaCounts{perOperation, perOperation * 0.5, false}));
        EXPECT_EQ(takenRetries[operation].serverErrorRetries, perOperation);
    }
}

} // namespace
} // namespace MailboxGateway
