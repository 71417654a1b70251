/*
 * Checks that the progress reporter cleans up odd numbers before delivery and delivers nothing
 * once it is finished, first on one thread and then with eight threads reporting while one of them
 * finishes.
 */
#include <RuvoHarness/Engine/ToolProgressReporter.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace RuvoHarness {
namespace {

TEST(ToolProgressReporterTests, DeliversNormalisedReportsUntilFinished) {
    std::vector<ToolExecutionProgress> delivered;
    ToolProgressReporter reporter([&](const ToolExecutionProgress& progress) { delivered.push_back(progress); });

    // A negative value without a message leaves nothing to show, so this report is not delivered.
    reporter.report({-1.0, std::nullopt, std::nullopt, std::nullopt});
    // Progress beyond the total is cut down to it, so 7 of 5 arrives as 5 of 5. Below, NaN is
    // dropped but its message is kept, and a total of 0 is removed.
    reporter.report({7.0, 5.0, std::nullopt, std::nullopt});
    reporter.report({std::numeric_limits<double>::quiet_NaN(), std::nullopt, "halfway", std::nullopt});
    reporter.report({3.0, 0.0, std::nullopt, std::nullopt});
    reporter.finish();
    reporter.report({1.0, std::nullopt, "late", std::nullopt});
    reporter.finish();

    EXPECT_EQ(reporter.state(), ToolProgressReporter::State::finished);
    EXPECT_EQ(delivered, (std::vector<ToolExecutionProgress>{
                             {5.0, 5.0, std::nullopt, std::nullopt},
                             {std::nullopt, std::nullopt, "halfway", std::nullopt},
                             {3.0, std::nullopt, std::nullopt, std::nullopt},
                         }));
}

// The delivery runs inside the state's lock: `finish()` waits for it, and nothing follows `finish()`.
TEST(ToolProgressReporterTests, NothingIsDeliveredAfterFinishFromAnyThread) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> finished = false;
        std::atomic<int> late = 0;
        std::atomic<int> delivered = 0;
        ToolProgressReporter reporter([&](const ToolExecutionProgress&) {
            // The flag is set only after finish() has returned, so a delivery that sees it has
            // come too late.
            if (finished.load()) {
                ++late;
            }
            ++delivered;
        });
        std::atomic<int> ready = 0;
        std::vector<std::jthread> threads;
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([&, i] {
                ++ready;
                for (int n = 0; n < 500; ++n) {
                    reporter.report({static_cast<double>(n), std::nullopt, std::nullopt, std::nullopt});
                    // Thread 0 finishes after its own 251 reports and then sends 249 more, which
                    // must all be dropped.
                    if (i == 0 && n == 250) {
                        reporter.finish();
                        finished = true;
                    }
                }
            });
        }
        // Destroying the jthreads joins them, so the counters are final when they are read.
        threads.clear();
        EXPECT_EQ(late, 0);
        // Guards against a pass in which nothing was ever delivered.
        EXPECT_GT(delivered, 0);
    }
}

} // namespace
} // namespace RuvoHarness
