#include <RuvoUIExtensions/Widgets/Effects/DebouncedHover.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Views::OffscreenApplication;

const Duration delay = Duration::milliseconds(150);

/// Runs the event loop until the delivery's task has ended.
void finish(const Platform::Concurrency::Task<void>& task) {
    while (!task.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    OffscreenApplication::drain();
}

TEST(DebouncedHover, EnterAndLeaveEventsReachTheModifierAsChanges) {
    auto clock = std::make_shared<ManualClock>();
    QWidget window;
    window.resize(100, 60);
    std::vector<bool> delivered;
    auto& hover = onDebouncedHover(
        window, delay, [&](bool hovering) { delivered.push_back(hovering); }, clock);
    OffscreenApplication::show(window);

    OffscreenApplication::hoverEnter(window);
    clock->waitForSleeperCount(1);
    clock->advance(delay / 2);
    OffscreenApplication::hoverLeave(window);
    clock->waitForSleeperCount(1);
    clock->advance(delay / 2);
    OffscreenApplication::drain();
    EXPECT_TRUE(delivered.empty());
    clock->advance(delay / 2);
    finish(*hover.modifier().hoverTask());
    EXPECT_EQ(delivered, std::vector<bool>{false}) << "the pending true was cancelled";

    OffscreenApplication::hoverEnter(window);
    const auto entered = *hover.modifier().hoverTask();
    OffscreenApplication::hoverEnter(window);
    EXPECT_EQ(*hover.modifier().hoverTask(), entered) << "a repeated enter is no change";
    clock->waitForSleeperCount(1);
    clock->advance(delay);
    finish(entered);
    EXPECT_EQ(delivered, (std::vector<bool>{false, true}));
}

TEST(DebouncedHover, ADeliveryAfterTheWidgetIsRemovedArrivesAndAfterItIsDestroyedDoesNothing) {
    auto clock = std::make_shared<ManualClock>();
    QWidget window;
    window.resize(100, 60);
    auto* removed = new QWidget(&window);
    auto* destroyed = new QWidget(&window);
    std::vector<bool> toRemoved;
    int toDestroyed = 0;
    auto& removedHover = onDebouncedHover(
        *removed, delay, [&](bool hovering) { toRemoved.push_back(hovering); }, clock);
    auto& destroyedHover = onDebouncedHover(
        *destroyed, delay, [&](bool) { ++toDestroyed; }, clock);
    OffscreenApplication::show(window);

    OffscreenApplication::hoverEnter(*removed);
    OffscreenApplication::hoverEnter(*destroyed);
    const auto pending = *destroyedHover.modifier().hoverTask();
    clock->waitForSleeperCount(2);
    window.hide();
    removed->setParent(nullptr);
    delete destroyed;
    clock->waitForSleepers(1);
    clock->advance(delay);
    finish(*removedHover.modifier().hoverTask());
    finish(pending);
    ASSERT_FALSE(toRemoved.empty()) << "removal does not cancel";
    EXPECT_EQ(toRemoved.back(), removed->underMouse());
    EXPECT_EQ(toDestroyed, 0) << "nothing reaches a destroyed widget";
    delete removed;
}

} // namespace
} // namespace RuvoUIExtensions
