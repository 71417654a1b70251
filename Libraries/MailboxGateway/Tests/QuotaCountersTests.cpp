/*
 * Checks that reported quota and retry events end up under the right operation, that taking the
 * counts empties the counters, and that telemetry values add up when merged. The main table drives
 * each scenario through a closure and compares the resulting telemetry with a literal one, so a
 * stray entry in another map fails as well as a wrong number. A second test merges in both
 * directions to show that order does not matter. The last one drains the counters from one thread
 * while others write, then compares the totals.
 */
#include <MailboxGateway/Transport/GmailQuotaCounters.hpp>
#include <MailboxGateway/Transport/GmailScanTelemetry.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace MailboxGateway {
namespace {

/// What the counters hold, taken into a telemetry of their two maps.
GmailScanTelemetry taken(GmailQuotaCounters& counters) {
    GmailScanTelemetry telemetry;
    // A take also clears the map it returns, so calling this helper twice on the same counters
    // yields an empty telemetry the second time.
    telemetry.quota = counters.takeCounts();
    telemetry.retries = counters.takeRetryCounts();
    return telemetry;
}

// Fills just the cache hits, waits and quota; the retry map keeps its default, which is why rows
// about retries build their expectation with withRetries instead.
GmailScanTelemetry telemetry(std::int64_t cacheHits, GmailWaitCountsByPriority waits,
                             GmailQuotaCountsByOperation quota = {}) {
    GmailScanTelemetry result;
    result.cacheHits = cacheHits;
    result.waits = std::move(waits);
    result.quota = std::move(quota);
    return result;
}

TEST(GmailQuotaCounters, ReportsTakesAndMergesLandWhereTheyBelong) {
    struct Case {
        const char* name;
        std::function<GmailScanTelemetry()> actual;
        GmailScanTelemetry expected;
    };
    const auto afterReports = [](std::function<void(GmailQuotaCounters&)> reports) {
        // The inner closure copies reports because it runs later, from the loop at the end of the
        // test, when the parameter of afterReports is gone. It also creates new counters on each
        // run, so no row sees another row's counts.
        return [reports] {
            GmailQuotaCounters counters;
            reports(counters);
            return taken(counters);
        };
    };
    const auto withRetries = [](GmailRetryCountsByOperation retries) {
        GmailScanTelemetry result;
        result.retries = std::move(retries);
        return result;
    };
    // The quota literal reads as count, seconds, exhausted flag. In the first row the rate limit
    // adds 1 and 2.5 s, and the exhaustion adds another 1 with no seconds, giving {2, 2.5, true}.
    // Retry literals hold transport retries, their seconds, the gave-up flag and the server error
    // retries, so two 5xx reports give {0, 0, false, 2}.
    const Case cases[] = {
        {"rate-limited 2.5 s, then exhausted", afterReports([](auto& c) {
             c.recordRateLimited("messages.list", 2.5);
             c.recordRetryBudgetExhausted("messages.list");
         }),
         telemetry(0, {}, {{"messages.list", {2, 2.5, true}}})},
        {"a transport retry after a wait of -4 s or 0 s adds no seconds", afterReports([](auto& c) {
             // All three retries are counted, but only the positive wait contributes seconds: 3
             // retries and 1.25 s, not -2.75 s.
             c.recordTransportRetry("messages.get", -4);
             c.recordTransportRetry("messages.get", 0);
             c.recordTransportRetry("messages.get", 1.25);
         }),
         withRetries({{"messages.get", {3, 1.25, false, 0}}})},
        {"503 then 500", afterReports([](auto& c) {
             c.recordServerErrorRetry("history.list", 503);
             c.recordServerErrorRetry("history.list", 500);
         }),
         withRetries({{"history.list", {0, 0, false, 2}}})},
        {"giving up sets the flag only", afterReports([](auto& c) {
             c.recordTransportRetry("drafts.list", 3);
             c.recordTransportGaveUp("drafts.list");
         }),
         withRetries({{"drafts.list", {1, 3, true, 0}}})},
        {"the first three requirements count nothing", afterReports([](auto& c) {
             c.recordQuotaWait("messages.list", 1);
             c.recordTokenRefresh("messages.list", 1);
             c.recordRequest("messages.list", 1);
         }),
         GmailScanTelemetry::empty()},
        {"operations are kept apart", afterReports([](auto& c) {
             // The two names share a prefix, yet each is its own key; matching by prefix would
             // merge them into {2, 3, false}.
             c.recordRateLimited("history.list", 1);
             c.recordRateLimited("history.list listing", 2);
         }),
         telemetry(0, {}, {{"history.list", {1, 1, false}}, {"history.list listing", {1, 2, false}}})},
        {"a second take is empty",
         [] {
             GmailQuotaCounters counters;
             counters.recordRateLimited("messages.list", 1);
             counters.recordTransportGaveUp("messages.list");
             (void)taken(counters);
             return taken(counters);
         },
         GmailScanTelemetry::empty()},
        {"wait counters per priority",
         [] {
             GmailQuotaWaitCounters waits;
             waits.record("background", 1.5);
             waits.record("background", 0.5);
             waits.record("user_action", 0.25);
             GmailScanTelemetry result;
             result.waits = waits.takeCounts();
             // The second take has to be checked here, because the returned telemetry carries only
             // the result of the first.
             EXPECT_TRUE(waits.takeCounts().empty());
             return result;
         },
         telemetry(0, {{"background", {2, 2.0}}, {"user_action", {1, 0.25}}})},
        {"merge of counts and waits",
         [] {
             // Cache hits add to 3 + 4 = 7 and background to 2 + 1 waits and 1.5 + 0.5 s, while
             // user_action, known to the right side alone, is carried over as it is.
             return telemetry(3, {{"background", {2, 1.5}}})
                 .merging(telemetry(4, {{"background", {1, 0.5}}, {"user_action", {1, 0.25}}}));
         },
         telemetry(7, {{"background", {3, 2.0}}, {"user_action", {1, 0.25}}})},
        {"flags are ORed",
         [] {
             return telemetry(0, {}, {{"messages.list", {1, 1.0, false}}})
                 .merging(telemetry(0, {}, {{"messages.list", {2, 3.0, true}}}));
         },
         telemetry(0, {}, {{"messages.list", {3, 4.0, true}}})},
        {"two unset flags stay unset",
         [] {
             const auto unflagged = telemetry(0, {}, {{"messages.list", {0, 0, false}}});
             return unflagged.merging(unflagged);
         },
         telemetry(0, {}, {{"messages.list", {0, 0, false}}})},
        {"empty with empty", [] { return GmailScanTelemetry::empty().merging(GmailScanTelemetry::empty()); },
         GmailScanTelemetry::empty()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual(), c.expected) << c.name;
    }
}

// Each operand has keys and scalar fields that the other lacks, so a merge that walks only one
// side's keys would lose an entry in one of the two directions.
TEST(GmailScanTelemetry, MergingKeepsEveryKeyOfEitherSideAndChangesNeitherOperand) {
    GmailScanTelemetry first;
    first.cacheHits = 3;
    first.networkFetches = 1;
    first.quota = {{"messages.list", {1, 1.0, false}}, {"messages.get", {1, 2.0, true}}};
    first.retries = {{"messages.list", {1, 0.5, false, 1}}};
    GmailScanTelemetry second;
    second.skippedAfterRetryBudget = 2;
    second.droppedUnreadable = 1;
    second.quota = {{"messages.list", {2, 3.0, true}}};
    second.retries = {{"messages.list", {2, 1.0, true, 0}}, {"history.list", {0, 0, false, 3}}};

    GmailScanTelemetry expected;
    expected.cacheHits = 3;
    expected.networkFetches = 1;
    expected.skippedAfterRetryBudget = 2;
    expected.droppedUnreadable = 1;
    // For messages.list the counts add to 1 + 2 = 3 and the seconds to 1.0 + 3.0 = 4.0, and one
    // set flag is enough; messages.get comes from the first operand alone.
    expected.quota = {{"messages.list", {3, 4.0, true}}, {"messages.get", {1, 2.0, true}}};
    expected.retries = {{"messages.list", {3, 1.5, true, 1}}, {"history.list", {0, 0, false, 3}}};

    // Copies taken before merging show afterwards that merging returns a new value and leaves both
    // operands as they were.
    const GmailScanTelemetry firstBefore = first;
    const GmailScanTelemetry secondBefore = second;
    EXPECT_EQ(first.merging(second), expected);
    EXPECT_EQ(second.merging(first), expected);
    EXPECT_EQ(first, firstBefore);
    EXPECT_EQ(second, secondBefore);
    EXPECT_EQ(GmailScanTelemetry::empty().merging(first), first);
    EXPECT_EQ(first.merging(GmailScanTelemetry::empty()), first);
}

// Every record must appear in exactly one take, however takes and records interleave: a lost one
// makes the totals too small, a repeated one too large.
TEST(GmailQuotaCounters, TakesNeverLoseConcurrentRecords) {
    constexpr int writers = 8;
    constexpr int recordsPerWriter = 2000;
    GmailQuotaCounters counters;
    std::atomic<int> running{writers};
    GmailQuotaCountsByOperation taken;
    GmailRetryCountsByOperation takenRetries;
    // The two result maps have no lock. That works because the taker thread alone calls this while
    // it runs, and the main thread calls it only after joining the taker.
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
            // Odd and even writers use different operations, so four threads compete for each key
            // while two keys grow side by side.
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
    // The taker can see the count of running writers reach zero right after an absorb that missed
    // the last records, so one more take after the joins collects what is left.
    absorb();

    // Four writers with 2000 records each make 8000 per operation and 4000 s. Sums of 0.5 are
    // exact in binary, so comparing the seconds for equality is sound.
    constexpr std::int64_t perOperation = writers / 2 * recordsPerWriter;
    for (const char* operation : {"messages.list", "messages.get batch"}) {
        EXPECT_EQ(taken[operation], (GmailOperationQuotaCounts{perOperation, perOperation * 0.5, false}));
        EXPECT_EQ(takenRetries[operation].serverErrorRetries, perOperation);
    }
}

} // namespace
} // namespace MailboxGateway
