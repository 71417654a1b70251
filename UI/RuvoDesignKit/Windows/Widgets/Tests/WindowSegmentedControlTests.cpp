#include <RuvoDesignKit/Windows/Widgets/OverlayWindowViewModifier.hpp>
#include <RuvoDesignKit/Windows/Widgets/Tooltip.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowSegmentedControlView.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariantAnimation>

#include <chrono>
#include <thread>

namespace RuvoDesignKit {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Views::ColorScheme;
using Platform::Views::OffscreenApplication;

TEST(WindowSegmentedControl, TakesTheLookOfEachScheme) {
    const auto dark = windowSegmentedControlLook(ColorScheme::dark);
    EXPECT_EQ(dark, (WindowSegmentedControlLook{.fillWhiteOpacity = 0.07, .strokeIsWhite = true,
                                                .strokeOpacity = 0.2, .shadowOpacity = 0.25, .shadowRadius = 17.5}));
    const auto light = windowSegmentedControlLook(ColorScheme::light);
    EXPECT_EQ(light, (WindowSegmentedControlLook{.fillWhiteOpacity = 0.8, .strokeIsWhite = false,
                                                 .strokeOpacity = 0.3, .shadowOpacity = 0.1, .shadowRadius = 7.5}));
    EXPECT_EQ(light.strokeWidth, 0.5);
    EXPECT_EQ(light.shadowOffsetY, 5);
}

TEST(WindowSegmentedControl, ShowsNothingWithoutItemsAndRunsEachAction) {
    QWidget window;
    auto* empty = new WindowSegmentedControlView({}, &window);
    int clears = 0;
    auto* strip = new WindowSegmentedControlView(
        {{"clear", SFSymbol::chevronDown, "Clear chat", [&] { ++clears; }}, {"collapse", SFSymbol::chevronUp,
                                                                              "Collapse", {}}},
        &window);
    strip->move(10, 10);
    window.resize(300, 120);
    OffscreenApplication::show(window);
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(empty->buttons().empty());
    ASSERT_EQ(strip->buttons().size(), 2U);
    OffscreenApplication::click(*strip->buttons()[0]);
    OffscreenApplication::click(*strip->buttons()[1]);
    EXPECT_EQ(clears, 1);
}

TEST(WindowSegmentedControl, FadesTheHoverInAndShowsTheTooltipAfterItsDelay) {
    auto clock = std::make_shared<ManualClock>();
    QWidget window;
    auto* strip =
        new WindowSegmentedControlView({{"clear", SFSymbol::chevronDown, "Clear chat", {}}}, &window, clock);
    window.resize(200, 100);
    OffscreenApplication::show(window);
    auto* button = strip->buttons()[0];
    // The frame debounces of the tooltip's panel sleep on the same clock: let them end first.
    for (int round = 0; round < 2000 && clock->sleeperCount() > 0; ++round) {
        clock->advance(Duration::milliseconds(1000));
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    OffscreenApplication::drain();
    OffscreenApplication::hoverLeave(*button); // wherever the pointer started
    OffscreenApplication::hoverEnter(*button);
    EXPECT_TRUE(button->isHovering());
    QVariantAnimation* fade = button->animations().running("hover");
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->duration(), 300);
    fade->setCurrentTime(300);
    EXPECT_DOUBLE_EQ(button->hoverProgress(), 1);

    ASSERT_EQ(strip->tooltips().size(), 1U);
    Tooltip* tip = strip->tooltips()[0];
    // Step the clock until the tooltip shows: not before 1.25 s from the entry.
    const auto entered = clock->now();
    for (int round = 0; round < 2000 && !tip->isShowing(); ++round) {
        if (clock->sleeperCount() > 0) {
            clock->advance(Duration::milliseconds(50));
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(clock->now() - entered, Duration::milliseconds(1250));
    EXPECT_TRUE(tip->isShowing());
    OffscreenApplication::hoverLeave(*button);
    EXPECT_FALSE(tip->isShowing());
}

} // namespace
} // namespace RuvoDesignKit
