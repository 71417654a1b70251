/*
 * Checks a growable ring queue in two ways. One test drives it with a long random run and compares
 * it step by step with a std::deque, using an element that cannot be copied and counts its live
 * instances, so order, size and element lifetime are checked together. The other follows the
 * capacity through growing, clearing and trimming.
 */
#include <Platform/Concurrency/RingQueue.hpp>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>

namespace Platform::Concurrency {
namespace {

/// A move-only element that counts the live ones, so that a slot destroyed twice or never shows.
struct Counted {
    static inline int live = 0;
    explicit Counted(int value) : value(std::make_unique<int>(value)) { ++live; }
    // The source stays counted until its own destructor runs, so a move adds one and the end of
    // the temporary takes it away.
    Counted(Counted&& other) noexcept : value(std::move(other.value)) { ++live; }
    Counted& operator=(Counted&&) = delete;
    ~Counted() { --live; }
    std::unique_ptr<int> value;
};

// Random pushes and pops, wrapping and growing while wrapped, against a deque.
TEST(RingQueueTests, KeepsFirstInFirstOutThroughWrapsGrowthAndSwaps) {
    std::mt19937 random(7);
    {
        RingQueue<Counted> queue;
        RingQueue<Counted> other;
        std::deque<int> expected;
        int next = 0;
        for (int step = 0; step < 20000; ++step) {
            // 0 to 5 pushes, 6 to 8 pops and 9 swaps; a 6 to 8 on an empty queue swaps too. Pushes
            // win two to one, so the queue keeps growing, to about 6000 elements.
            const unsigned roll = random() % 10;
            if (roll < 6) {
                queue.push_back(Counted(next));
                expected.push_back(next++);
            } else if (roll < 9 && !expected.empty()) {
                ASSERT_EQ(*queue.front().value, expected.front());
                queue.pop_front();
                expected.pop_front();
            } else {
                // Hand the contents over and back, as a producer and its consumer do.
                queue.swap(other);
                ASSERT_TRUE(queue.empty());
                queue.trimIfEmpty(8);
                EXPECT_LE(queue.capacity(), 8U);
                queue.swap(other);
            }
            ASSERT_EQ(queue.size(), expected.size());
            ASSERT_EQ(Counted::live, static_cast<int>(expected.size()));
        }
        // Ends the scope with elements still held, so the count after it also covers destroying a
        // full queue.
        RingQueue<Counted> moved = std::move(queue);
        EXPECT_TRUE(queue.empty());
        EXPECT_EQ(moved.size(), expected.size());
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(RingQueueTests, EmptiedQueueKeepsItsRoomUntilTrimmed) {
    RingQueue<int> queue;
    for (int i = 0; i < 100; ++i) {
        queue.push_back(int(i));
    }
    const std::size_t grown = queue.capacity();
    EXPECT_GE(grown, 100U);
    queue.clear();
    queue.push_back(1);
    EXPECT_EQ(queue.capacity(), grown);
    queue.trimIfEmpty(8);
    EXPECT_EQ(queue.capacity(), grown) << "a queue still holding elements keeps its room";
    queue.pop_front();
    queue.trimIfEmpty(8);
    EXPECT_EQ(queue.capacity(), 0U);
    // The queue must take room again after giving all of it back.
    queue.push_back(2);
    EXPECT_EQ(queue.front(), 2);
}

} // namespace
} // namespace Platform::Concurrency
