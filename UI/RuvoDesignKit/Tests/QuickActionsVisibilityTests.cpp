/*
 * Drives a QuickActionsVisibility through its flags, hover changes and delays on a clock the tests
 * advance by hand, so waits of 0.9 s and 0.1 s are checked to the millisecond. The fixture shares
 * that clock with the object under test and counts its change callbacks. A debounced step goes
 * from hover to clock advance to main run loop, which delivers the result, and the state is read
 * after that. The count also shows when a wait ended in an unchanged state and nothing was
 * reported.
 */
#include <RuvoDesignKit/Feedback/QuickActionsVisibility.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;

struct VisibilityFixture {
    // Members are built in declaration order, so the clock must stay above visibility, whose
    // constructor receives it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QuickActionsVisibility visibility;
    int changes = 0;

    VisibilityFixture(bool showOnHover, bool debounce, bool forceShow)
        : visibility(showOnHover, debounce, forceShow, clock) {
        // Installed after construction, so counting starts here from 0. The callback captures
        // this, so the fixture must stay where it was built.
        visibility.setOnChange([this] { ++changes; });
    }
    // The body runs before the members are destroyed, so callbacks still queued on the loop find
    // changes and visibility alive.
    ~VisibilityFixture() { MainRunLoop::main().runUntilIdle(); }

    /// A hover change whose wait has started.
    void hover(bool hovering) {
        visibility.hoverChanged(hovering);
        // Without debouncing or hover tracking there is no sleeper to look for. With both,
        // advancing before the sleeper is registered would let the time pass before the wait
        // begins.
        if (visibility.debouncesHover() && visibility.tracksHover()) {
            clock->waitForSleeperCount(1);
        }
    }
    void advance(int milliseconds) {
        clock->advance(Duration::milliseconds(milliseconds));
        MainRunLoop::main().runUntilIdle();
    }
    /// Advances and waits for the delivery the advance released.
    void advanceAndDeliver(int milliseconds) {
        // Read before the clock moves; taken later, the count could already include the delivery
        // and the loop would wait for a second one. Call this where a change is due, since a
        // growing count is what ends the loop.
        const int before = changes;
        clock->advance(Duration::milliseconds(milliseconds));
        MainRunLoop::main().runUntil([&] { return changes > before; });
    }
};

TEST(QuickActionsVisibility, FlagsDecideWhatHoverCanDo) {
    struct Case {
        const char* name;
        bool showOnHover;
        bool forceShow;
        bool visibleAtRest;
        bool visibleWhileHovered;
    };
    for (const auto& c :
         {Case{"neither: present but hidden, hover changes nothing", false, false, false, false},
          Case{"hover only", true, false, false, true}, Case{"forced without hover tracking", false, true, true, true},
          Case{"forced and hover", true, true, true, true}}) {
        VisibilityFixture fixture(c.showOnHover, false, c.forceShow);
        EXPECT_EQ(fixture.visibility.isVisible(), c.visibleAtRest) << c.name;
        fixture.visibility.hoverChanged(true);
        EXPECT_EQ(fixture.visibility.isVisible(), c.visibleWhileHovered) << c.name << ": at once without debouncing";
        EXPECT_EQ(fixture.visibility.isHovered(), c.showOnHover) << c.name;
        EXPECT_EQ(fixture.visibility.currentDelay(), Duration::zero()) << c.name;
    }
}

TEST(QuickActionsVisibility, ALaterForceShowPinsTheRowAndTellsOnlyRealChanges) {
    VisibilityFixture fixture(true, false, false);
    fixture.visibility.setForceShow(false);
    EXPECT_EQ(fixture.changes, 0);
    fixture.visibility.setForceShow(true);
    EXPECT_TRUE(fixture.visibility.isVisible());
    fixture.visibility.hoverChanged(true);
    fixture.visibility.hoverChanged(false);
    EXPECT_TRUE(fixture.visibility.isVisible()) << "hover no longer hides it";
    fixture.visibility.setForceShow(false);
    EXPECT_FALSE(fixture.visibility.isVisible());
    // Unforcing an unforced row adds 0, forcing makes 1, hover in and out 2 and 3, unforcing 4.
    // Both hover changes count although the row stays visible.
    EXPECT_EQ(fixture.changes, 4) << "two changes of the flag and two of hover";
}

TEST(QuickActionsVisibility, AHiddenRowNeedsNineTenthsOfASecondAndAShownOneLeavesInATenth) {
    VisibilityFixture fixture(true, true, false);
    EXPECT_EQ(fixture.visibility.currentDelay(), QuickActionsVisibility::hiddenDelay);

    // A 0.5 s pass never reveals it.
    fixture.hover(true);
    fixture.advance(500);
    // The leave replaces the wait begun 500 ms earlier. When it lands the row is still not
    // hovered, so nothing is reported.
    fixture.hover(false);
    fixture.advance(1000);
    EXPECT_FALSE(fixture.visibility.isVisible());
    EXPECT_EQ(fixture.changes, 0);

    // A 1.0 s rest reveals it at 0.9 s.
    fixture.hover(true);
    fixture.advance(899);
    EXPECT_FALSE(fixture.visibility.isVisible());
    fixture.advanceAndDeliver(1);
    EXPECT_TRUE(fixture.visibility.isVisible());
    EXPECT_EQ(fixture.visibility.currentDelay(), QuickActionsVisibility::visibleDelay);

    // Leaving hides it 0.1 s later.
    fixture.advance(100);
    fixture.hover(false);
    fixture.advance(99);
    EXPECT_TRUE(fixture.visibility.isVisible());
    fixture.advanceAndDeliver(1);
    EXPECT_FALSE(fixture.visibility.isVisible());
    EXPECT_EQ(fixture.changes, 2);
}

TEST(QuickActionsVisibility, EveryChangeRestartsTheWaitAcrossBothDelays) {
    VisibilityFixture fixture(true, true, false);
    fixture.hover(true);
    fixture.advance(800);
    fixture.hover(true);
    fixture.advance(800);
    EXPECT_FALSE(fixture.visibility.isVisible()) << "the second change started its own 0.9 s";
    // The clock stands 1600 ms after the first hover but 800 after the second; these 100 complete
    // the second wait.
    fixture.advanceAndDeliver(100);
    EXPECT_TRUE(fixture.visibility.isVisible());

    // Leaving (0.1 s) and coming back before it lands: the leave never arrives.
    fixture.hover(false);
    fixture.advance(50);
    fixture.hover(true);
    // The row was visible on return, so that wait lasts 0.1 s and ends within these 200 ms,
    // finding hover already true.
    fixture.advance(200);
    EXPECT_TRUE(fixture.visibility.isVisible());
    EXPECT_EQ(fixture.changes, 1) << "an equal state is no change";
}

TEST(QuickActionsVisibility, AForcedRowIsVisibleAtOnceAndHoverTakesATenth) {
    VisibilityFixture fixture(true, true, true);
    EXPECT_TRUE(fixture.visibility.isVisible());
    // The delay follows visibility, not hover: a forced row starts with the short one.
    EXPECT_EQ(fixture.visibility.currentDelay(), QuickActionsVisibility::visibleDelay);
    fixture.hover(true);
    fixture.advanceAndDeliver(100);
    EXPECT_TRUE(fixture.visibility.isHovered());
    fixture.hover(false);
    fixture.advance(99);
    EXPECT_TRUE(fixture.visibility.isHovered());
    fixture.advanceAndDeliver(1);
    EXPECT_FALSE(fixture.visibility.isHovered());
    EXPECT_TRUE(fixture.visibility.isVisible());
}

} // namespace
} // namespace RuvoDesignKit
