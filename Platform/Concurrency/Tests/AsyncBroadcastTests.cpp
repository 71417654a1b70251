#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Platform::Concurrency {
namespace {

std::vector<int> drain(AsyncBroadcast<int>::Iterator& iterator) {
    std::vector<int> values;
    while (auto value = iterator.next()) {
        values.push_back(*value);
    }
    return values;
}

TEST(AsyncBroadcastTests, EachIterationSeesTheElementsSentWhileItRuns) {
    AsyncBroadcast<int> broadcast;
    broadcast.send(1);
    auto early = broadcast.makeIterator();
    broadcast.send(2);
    auto late = broadcast.makeIterator();
    broadcast.send(3);
    EXPECT_TRUE(broadcast.finish());
    EXPECT_FALSE(broadcast.finish());
    broadcast.send(4);
    EXPECT_EQ(drain(early), (std::vector<int>{2, 3}));
    EXPECT_EQ(drain(late), (std::vector<int>{3}));

    auto afterEnd = broadcast.makeIterator();
    EXPECT_EQ(afterEnd.next(), std::nullopt);
    EXPECT_TRUE(broadcast.isFinished());
}

TEST(AsyncBroadcastTests, AnIterationThatStopsLeavesTheOthersRunning) {
    AsyncBroadcast<int> broadcast;
    auto kept = broadcast.makeIterator();
    {
        auto dropped = broadcast.makeIterator();
        broadcast.send(1);
        EXPECT_EQ(dropped.next(), 1);
    }
    broadcast.send(2);
    broadcast.finish();
    EXPECT_EQ(drain(kept), (std::vector<int>{1, 2}));
}

TEST(AsyncBroadcastTests, SendsFromManyThreadsReachEveryIterationInOneOrder) {
    AsyncBroadcast<int> broadcast;
    auto first = broadcast.makeIterator();
    auto second = broadcast.makeIterator();
    Task<std::vector<int>> reader([&] { return drain(first); });
    {
        std::vector<std::jthread> senders;
        for (int t = 0; t < 4; ++t) {
            senders.emplace_back([&, t] {
                for (int i = 0; i < 100; ++i) {
                    broadcast.send(t * 1000 + i);
                }
            });
        }
    }
    broadcast.finish();
    const auto seenByFirst = reader.value();
    EXPECT_EQ(seenByFirst.size(), 400u);
    EXPECT_EQ(drain(second), seenByFirst);
}

} // namespace
} // namespace Platform::Concurrency
