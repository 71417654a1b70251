#include <RuvoDesignKit/Windows/Widgets/OverlayWindow.hpp>
#include <RuvoDesignKit/Windows/Widgets/OverlayWindowViewModifier.hpp>
#include <RuvoDesignKit/Windows/Widgets/Tooltip.hpp>

#include <RuvoDesignKit/Widgets/Tests/ProcessUntil.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/Testing/PointerPlacement.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <chrono>
#include <thread>

namespace RuvoDesignKit {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Views::OffscreenApplication;

/// Moves the clock on until nothing sleeps on it: the frame debounces of the tooltip's panel share it.
void quiet(ManualClock& clock) {
    (void)stepClockUntil(clock, Duration::milliseconds(1000), [&] { return clock.sleeperCount() == 0; });
}

struct Scene {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QWidget window;
    QWidget* view = new QWidget(&window);
    Tooltip* tip = nullptr;

    double delay;

    explicit Scene(double delay = 0.5, bool shouldShow = true) : delay(delay) {
        window.setGeometry(100, 100, 300, 200);
        view->setGeometry(20, 20, 80, 30);
        tip = &tooltip(*view, "Copy", delay, {}, shouldShow, clock);
        OffscreenApplication::show(window);
        quiet(*clock);
        OffscreenApplication::drain();
    }
    /// Waits for the delay's own sleep (the panel's frame debounces sleep on the same clock), then moves on.
    void wait(double seconds) {
        clock->waitForSleeperUntil(clock->now() + Duration::milliseconds(static_cast<std::int64_t>(delay * 1000)));
        clock->advance(Duration::milliseconds(static_cast<std::int64_t>(seconds * 1000)));
    }
};

TEST(Tooltip, ShowsAfterTheDelayUnlessThePointerLeavesFirst) {
    Scene scene;
    OffscreenApplication::hoverEnter(*scene.view);
    scene.wait(0.4);
    OffscreenApplication::hoverLeave(*scene.view);
    quiet(*scene.clock); // the cancelled sleep has ended
    OffscreenApplication::drain();
    scene.clock->advance(Duration::milliseconds(1000));
    OffscreenApplication::drain();
    EXPECT_FALSE(scene.tip->isShowing());

    // Enter, leave, enter: the delay restarts at the last entry.
    OffscreenApplication::hoverEnter(*scene.view);
    scene.wait(0.3);
    OffscreenApplication::hoverLeave(*scene.view);
    quiet(*scene.clock);
    OffscreenApplication::hoverEnter(*scene.view);
    scene.wait(0.3);
    OffscreenApplication::drain();
    EXPECT_FALSE(scene.tip->isShowing());
    scene.clock->advance(Duration::milliseconds(200));
    ASSERT_TRUE(processUntil([&] { return scene.tip->isShowing(); })); // the delay sleeps on a task of its own
    OverlayWindow* panel = scene.tip->overlay().window();
    ASSERT_TRUE(panel);
    EXPECT_EQ(overlayWindowID(*panel), OverlayWindowIdentifier::custom("tooltip"));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_GE(panel->height(), 60);

    OffscreenApplication::hoverLeave(*scene.view);
    EXPECT_FALSE(scene.tip->isShowing());
}

TEST(Tooltip, DelayZeroShowsAtTheNextStepAndAClickClosesIt) {
    Scene scene(0);
    OffscreenApplication::hoverEnter(*scene.view);
    ASSERT_TRUE(processUntil([&] { return scene.tip->isShowing(); }));

    const QPoint onView = scene.view->mapToGlobal(scene.view->rect().center());
    const Platform::Views::PointerPlacement pointer(onView);
    OffscreenApplication::click(*scene.view);
    OffscreenApplication::drain();
    EXPECT_FALSE(scene.tip->isShowing());
}

TEST(Tooltip, ShouldShowFalseShowsNothing) {
    Scene scene(0, false);
    OffscreenApplication::hoverEnter(*scene.view);
    OffscreenApplication::drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    OffscreenApplication::drain();
    EXPECT_FALSE(scene.tip->isShowing());
    EXPECT_FALSE(scene.tip->overlay().window());
}

} // namespace
} // namespace RuvoDesignKit
