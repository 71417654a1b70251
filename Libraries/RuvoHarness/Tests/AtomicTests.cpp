/*
 * Checks that closures run on a lock-guarded value return their result, keep their edits even when
 * they throw, and lose no update between threads.
 */
#include <RuvoHarness/Skills/Atomic.hpp>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace RuvoHarness {
namespace {

TEST(AtomicTests, MutateGivesTheBodysResultAndWithValueIsTheSame) {
    Atomic<std::set<int>> box({});
    EXPECT_TRUE(box.mutate([](auto& values) { return values.insert(1).second; }));
    // The 1 stored by mutate is still there, so insert reports false: both calls edit the same
    // set.
    EXPECT_FALSE(box.withValue([](auto& values) { return values.insert(1).second; }));
    box.setValue({7});
    EXPECT_EQ(box.value(), std::set<int>{7});
}

TEST(AtomicTests, AThrowingBodyKeepsItsChangesAndReleasesTheLock) {
    Atomic<int> box(1);
    EXPECT_THROW(box.mutate([](int& value) {
        value = 2;
        throw std::runtime_error("late");
    }),
                 std::runtime_error);
    // Getting in here at all needs the lock released by the throw above. The value goes 1, 2, 3.
    EXPECT_THROW(box.withValue([](int& value) {
        value += 1;
        throw std::runtime_error("late");
    }),
                 std::runtime_error);
    EXPECT_EQ(box.value(), 3);
}

TEST(AtomicTests, ReadModifyWriteThroughMutateLosesNoUpdate) {
    Atomic<int> counter(0);
    {
        // Each jthread joins on destruction, so leaving this block waits for all 8 x 1000
        // increments before the read.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 8; ++thread) {
            threads.emplace_back([&] {
                for (int step = 0; step < 1000; ++step) {
                    counter.mutate([](int& value) { ++value; });
                }
            });
        }
    }
    EXPECT_EQ(counter.value(), 8000);
}

} // namespace
} // namespace RuvoHarness
