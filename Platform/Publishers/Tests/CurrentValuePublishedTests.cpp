/*
 * Checks that an observable value gives each new subscriber its current value and then the writes
 * that follow, and that it can be read while another thread writes it.
 */
#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Platform::Publishers {
namespace {

using Testing::Recorder;

TEST(CurrentValuePublished, SendsCurrentValueThenEveryWrite) {
    CurrentValuePublished<bool> open(false);
    Recorder early(open.publisher());
    open = true;
    // Writes the value it already holds. Equal writes are not filtered, so early records true
    // twice.
    open = true;
    Recorder late(open.publisher());
    open.set(false);
    EXPECT_EQ(early.values, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(late.values, (std::vector<bool>{true, false}));
    EXPECT_FALSE(open.value());
}

TEST(CurrentValuePublished, ValueIsReadableWhileAnotherThreadWrites) {
    CurrentValuePublished<std::vector<int>> list({});
    std::atomic<bool> done{false};
    // Declared after list and done, so the thread is joined before they are destroyed, even when
    // the ASSERT below leaves the test early.
    std::jthread writer([&] {
        for (int i = 1; i <= 500; ++i) {
            // Each list holds i copies of i, for example {3, 3, 3}, so an element that differs
            // from the size would expose a mixed read.
            list = std::vector<int>(static_cast<std::size_t>(i), i);
        }
        done = true;
    });
    while (!done) {
        auto seen = list.value();
        // A read never sees a half-written list.
        for (int v : seen) {
            ASSERT_EQ(v, static_cast<int>(seen.size()));
        }
    }
    writer.join();
    EXPECT_EQ(list.value().size(), 500U);
}

} // namespace
} // namespace Platform::Publishers
