/*
 * Checks the small values and shared state that tool runs work with: progress reports, an
 * interruption signal and a session's memory of reads and search results. Reports are plain
 * values, so a table of inputs and a hash set are enough to test them. The signal and the session
 * state change over time, so they are first driven step by step on one thread. The last test then
 * has several threads use both at once and looks at the outcome after they have ended.
 */
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolExecutionProgress.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace RuvoHarness {
namespace {

TEST(ToolExecutionProgressTests, NormalizedKeepsOnlyDeliverableNumbers) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        ToolExecutionProgress input;
        std::optional<ToolExecutionProgress> expected;
    };
    // A first number above the second is lowered to it, so 7 of 5 becomes 5 of 5. A second number
    // of zero is dropped before it can cap anything, which leaves 7 alone. Negative, NaN and
    // infinite numbers are dropped too. A report with nothing left becomes nullopt, but a text or
    // even an empty JSON object is enough to keep it.
    const Case cases[] = {
        {{7.0, 5.0, std::nullopt, std::nullopt}, ToolExecutionProgress{5.0, 5.0, std::nullopt, std::nullopt}},
        {{7.0, 0.0, std::nullopt, std::nullopt}, ToolExecutionProgress{7.0, std::nullopt, std::nullopt, std::nullopt}},
        {{-1.0, std::nullopt, std::nullopt, std::nullopt}, std::nullopt},
        {{nan, std::nullopt, "working", std::nullopt},
         ToolExecutionProgress{std::nullopt, std::nullopt, "working", std::nullopt}},
        {{inf, inf, std::nullopt, std::nullopt}, std::nullopt},
        {{3.0, -2.0, std::nullopt, JSONValue::Object{}},
         ToolExecutionProgress{3.0, std::nullopt, std::nullopt, JSONValue::Object{}}},
        {{std::nullopt, 10.0, std::nullopt, std::nullopt},
         ToolExecutionProgress{std::nullopt, 10.0, std::nullopt, std::nullopt}},
        {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].input.normalized(), cases[i].expected) << "case " << i;
    }
}

TEST(ToolExecutionProgressTests, EqualReportsHashAlike) {
    std::hash<ToolExecutionProgress> hash;
    ToolExecutionProgress report{0.0, 4.0, "step", JSONValue::Object{{"file", "a/b"}}};
    // 0.0 and -0.0 compare equal but differ in their bits, so a hash over the raw bits would break
    // the rule that equal keys hash alike.
    EXPECT_EQ(hash(report), hash(ToolExecutionProgress{-0.0, 4.0, "step", JSONValue::Object{{"file", "a/b"}}}));

    // Seven reports go in and the first two are equal, so six remain. The others each change one
    // field, and an empty JSON object counts as different from none.
    std::unordered_set<ToolExecutionProgress> distinct{
        report,
        ToolExecutionProgress{0.0, 4.0, "step", JSONValue::Object{{"file", "a/b"}}},
        ToolExecutionProgress{std::nullopt, 4.0, "step", JSONValue::Object{{"file", "a/b"}}},
        ToolExecutionProgress{0.0, std::nullopt, "step", JSONValue::Object{{"file", "a/b"}}},
        ToolExecutionProgress{0.0, 4.0, std::nullopt, JSONValue::Object{{"file", "a/b"}}},
        ToolExecutionProgress{0.0, 4.0, "step", JSONValue::Object{}},
        ToolExecutionProgress{0.0, 4.0, "step", std::nullopt},
    };
    EXPECT_EQ(distinct.size(), 6u);
}

TEST(InterruptionSignalTests, RaisedFlagsNeverClear) {
    InterruptionSignal signal;
    EXPECT_FALSE(signal.isInterrupted());
    EXPECT_FALSE(signal.isForce());

    signal.raise(false);
    EXPECT_TRUE(signal.isInterrupted());
    EXPECT_FALSE(signal.isForce());

    // The later raise(false) must not take back the force set just before it.
    signal.raise(true);
    signal.raise(false);
    EXPECT_TRUE(signal.isInterrupted());
    EXPECT_TRUE(signal.isForce());
}

TEST(ToolSessionStateTests, RemembersExactPathsAndURLs) {
    ToolSessionState state;
    state.recordRead("/tmp/a.txt");
    EXPECT_TRUE(state.hasRead("/tmp/a.txt"));
    // Paths are compared as written, so a trailing slash or another letter case makes a different
    // path.
    EXPECT_FALSE(state.hasRead("/tmp/a.txt/"));
    EXPECT_FALSE(state.hasRead("/tmp/A.txt"));

    auto url = *Platform::Foundation::URL::parse("https://example.com/a");
    EXPECT_FALSE(state.isSearchResult(url));
    state.recordSearchResult(url);
    EXPECT_TRUE(state.isSearchResult(url));
    EXPECT_FALSE(state.isSearchResult(*Platform::Foundation::URL::parse("https://example.com/a/")));
}

TEST(ToolSessionStateTests, ToolsOfOneBatchShareItFromTheirOwnThreads) {
    ToolSessionState state;
    InterruptionSignal signal;
    constexpr int tools = 4;
    constexpr int reads = 200;
    {
        // The jthreads join when this vector is destroyed at the end of the block, so the checks
        // below run after the threads' work is done.
        std::vector<std::jthread> threads;
        for (int tool = 0; tool < tools; ++tool) {
            // The loop variable is captured by value because it changes while the threads run. The
            // rest is captured by reference and outlives them.
            threads.emplace_back([&, tool] {
                for (int i = 0; i < reads; ++i) {
                    std::string path = "/tmp/" + std::to_string(tool) + "/" + std::to_string(i);
                    state.recordRead(path);
                    EXPECT_TRUE(state.hasRead(path));
                    (void)signal.isInterrupted();
                }
                // Only tool 0 raises with force. The other three may raise without it afterwards,
                // in any order, and force must still be set at the end.
                signal.raise(tool == 0);
            });
        }
    }
    for (int tool = 0; tool < tools; ++tool) {
        EXPECT_TRUE(state.hasRead("/tmp/" + std::to_string(tool) + "/" + std::to_string(reads - 1)));
    }
    EXPECT_TRUE(signal.isInterrupted());
    EXPECT_TRUE(signal.isForce());
}

} // namespace
} // namespace RuvoHarness
