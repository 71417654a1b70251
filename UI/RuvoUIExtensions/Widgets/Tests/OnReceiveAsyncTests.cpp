#include <RuvoUIExtensions/Widgets/Streams/OnReceiveAsync.hpp>

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::AsyncBroadcast;
using Platform::Views::OffscreenApplication;

/// Handles events, waiting for the next one each time, until `done` holds: the consumer's jobs arrive as events
/// posted from its task's thread.
void processUntil(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

TEST(OnReceiveAsync, ConsumesWhileShownFromANewIteratorAtEachShowing) {
    AsyncBroadcast<int> broadcast;
    QWidget widget;
    std::vector<int> received;
    bool onMainThread = true;
    auto& consumer = onReceiveAsync(widget, broadcast, [&](int value) {
        onMainThread = onMainThread && Platform::Concurrency::MainActor::isCurrent();
        received.push_back(value);
    });
    EXPECT_FALSE(consumer.task().has_value()) << "not shown yet";
    broadcast.send(0);

    OffscreenApplication::show(widget);
    ASSERT_TRUE(consumer.task().has_value());
    EXPECT_EQ(broadcast.subscriberCount(), 1u);
    broadcast.send(1);
    processUntil([&] { return received.size() == 1; });

    // Hiding while the consumer waits for an element ends it.
    const auto first = *consumer.task();
    widget.hide();
    EXPECT_FALSE(consumer.task().has_value());
    (void)first.result();
    EXPECT_EQ(broadcast.subscriberCount(), 0u);
    broadcast.send(2);
    OffscreenApplication::drain();

    OffscreenApplication::show(widget);
    ASSERT_TRUE(consumer.task().has_value());
    EXPECT_FALSE(*consumer.task() == first);
    EXPECT_EQ(broadcast.subscriberCount(), 1u);
    broadcast.send(3);
    processUntil([&] { return received.size() == 2; });

    EXPECT_EQ(received, (std::vector<int>{1, 3}));
    EXPECT_TRUE(onMainThread);
    widget.hide();
}

TEST(OnReceiveAsync, DestroyingTheShownWidgetEndsItsConsumer) {
    AsyncBroadcast<int> broadcast;
    auto widget = std::make_unique<QWidget>();
    int received = 0;
    auto& consumer = onReceiveAsync(*widget, broadcast, [&](int) { ++received; });
    OffscreenApplication::show(*widget);
    const auto task = *consumer.task();
    widget.reset();
    (void)task.result();
    EXPECT_EQ(broadcast.subscriberCount(), 0u);
    broadcast.send(1);
    OffscreenApplication::drain();
    EXPECT_EQ(received, 0);
}

TEST(OnReceiveAsync, InstalledOnAWidgetAlreadyShownStartsAtOnce) {
    AsyncBroadcast<int> broadcast;
    QWidget widget;
    OffscreenApplication::show(widget);
    std::vector<int> received;
    auto& consumer = onReceiveAsync(widget, broadcast, [&](int value) { received.push_back(value); });
    ASSERT_TRUE(consumer.task().has_value());
    broadcast.send(7);
    processUntil([&] { return received.size() == 1; });
    EXPECT_EQ(received, std::vector<int>{7});
    widget.hide();
}

} // namespace
} // namespace RuvoUIExtensions
