#include <RuvoUIExtensions/Streams/AsyncSequenceConsumer.hpp>

#include "MainThreadDriving.hpp"

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Concurrency/AsyncThrowingStream.hpp>
#include <Platform/Core/Error.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::AsyncBroadcast;
using Platform::Concurrency::AsyncThrowingStream;
using Testing::runMainUntil;
using Testing::runMainUntilFinished;

TEST(AsyncSequenceConsumer, ConsumesFromAppearanceToDisappearanceWithANewIteratorEachTime) {
    AsyncBroadcast<int> broadcast;
    std::vector<std::string> received; // main thread only
    bool onMainThread = true;
    AsyncSequenceConsumer<AsyncBroadcast<int>> consumer(broadcast, [&](int value) {
        onMainThread = onMainThread && Platform::Concurrency::MainActor::isCurrent();
        received.push_back("first " + std::to_string(value));
    });

    broadcast.send(0); // before any appearance: nobody listens
    consumer.appeared();
    EXPECT_EQ(broadcast.subscriberCount(), 1u) << "subscribed at the appearance itself";
    broadcast.send(1);
    runMainUntil([&] { return received.size() == 1; });

    // Given while shown: used from the next appearance on.
    consumer.update(broadcast, [&](int value) { received.push_back("second " + std::to_string(value)); });
    broadcast.send(2);
    runMainUntil([&] { return received.size() == 2; });

    const auto task = *consumer.task();
    consumer.disappeared();
    EXPECT_FALSE(consumer.task().has_value());
    runMainUntilFinished(task); // the waiting iteration ends on the cancellation
    EXPECT_EQ(broadcast.subscriberCount(), 0u);
    broadcast.send(3);

    consumer.appeared();
    broadcast.send(4);
    runMainUntil([&] { return received.size() == 3; });
    EXPECT_EQ(received, (std::vector<std::string>{"first 1", "first 2", "second 4"}));
    EXPECT_TRUE(onMainThread);
}

TEST(AsyncSequenceConsumer, AnElementNotYetHandedToTheActionIsDroppedOnDisappearance) {
    AsyncBroadcast<int> broadcast;
    std::vector<int> received;
    AsyncSequenceConsumer<AsyncBroadcast<int>> consumer(broadcast, [&](int value) { received.push_back(value); });
    consumer.appeared();
    const auto task = *consumer.task();
    broadcast.send(1);
    // However far the task got with the element (taken, or queued for the main thread), the main thread has not
    // run it yet, so the disappearance comes first.
    consumer.disappeared();
    runMainUntilFinished(task);
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(received.empty());
}

struct Failure : Platform::Core::Error {
    [[nodiscard]] std::string description() const override { return "the source failed"; }
};

TEST(AsyncSequenceConsumer, AnErrorOfTheSequenceEndsTheConsumerQuietly) {
    auto [stream, continuation] = AsyncThrowingStream<int>::makeStream();
    continuation.yield(1);
    continuation.finish(Failure());
    std::vector<int> received;
    AsyncSequenceConsumer<AsyncThrowingStream<int>> consumer(stream, [&](int value) { received.push_back(value); });
    consumer.appeared();
    const auto task = *consumer.task();
    runMainUntilFinished(task);
    EXPECT_EQ(received, std::vector<int>{1});
    EXPECT_TRUE(Platform::Core::holds<Failure>(task.result().error()));
    EXPECT_TRUE(consumer.task().has_value()) << "kept until the view disappears";
}

} // namespace
} // namespace RuvoUIExtensions
