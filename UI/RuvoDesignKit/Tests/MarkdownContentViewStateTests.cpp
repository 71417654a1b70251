#include "MarkdownFakeLayouts.hpp"

#include <RuvoDesignKit/Markdown/MarkdownContentViewState.hpp>

#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace RuvoDesignKit {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;

struct ContentViewStateFixture {
    ContentViewStateFixture() {
        state.setOnRendered([this] { ++rendered; });
    }
    /// Passes the delay and runs the job it lands on the main thread.
    void passDelay() {
        clock->waitForSleepers(1);
        clock->advance(Duration::milliseconds(180));
        const std::size_t ended = state.endedDelays();
        MainRunLoop::main().runUntil([&] { return state.endedDelays() > ended; });
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    MarkdownContentViewState state{clock};
    int rendered = 0;
};

TEST(MarkdownContentViewState, ShowsThePlaceholderOnlyForALongTextWithNothingOnScreen) {
    ContentViewStateFixture f;
    f.state.setContent(std::string(10, 'x'), 10);
    f.state.appear();
    f.passDelay();
    EXPECT_TRUE(f.state.showsPlaceholder());
    f.state.setDisplayed(Testing::fakeLayout(std::string(10, 'x'), 400, 100, 20));
    EXPECT_FALSE(f.state.showsPlaceholder());
    EXPECT_EQ(f.rendered, 1);

    // A newer text with an older one on screen never shows it.
    f.state.setContent(std::string(12, 'y'), 10);
    EXPECT_FALSE(f.state.isCurrent());
    f.clock->advance(Duration::milliseconds(500));
    MainRunLoop::main().runUntilIdle();
    EXPECT_FALSE(f.state.showsPlaceholder());
}

TEST(MarkdownContentViewState, ReportsRenderingEachTimeTheTextOnScreenBecomesCurrent) {
    ContentViewStateFixture f;
    f.state.setContent("A", 4000);
    f.state.setDisplayed(Testing::fakeLayout("A", 400, 100, 20));
    EXPECT_EQ(f.rendered, 1);
    f.state.disappear();
    f.state.appear();
    EXPECT_EQ(f.rendered, 2) << "once on coming on screen when already current";
    f.state.setContent("B", 4000);
    f.state.setDisplayed(Testing::fakeLayout("A", 300, 100, 20));
    EXPECT_EQ(f.rendered, 2);
    f.state.setDisplayed(Testing::fakeLayout("B", 300, 100, 20));
    EXPECT_EQ(f.rendered, 3);
}

TEST(MarkdownContentViewState, LeavingTheScreenDuringTheDelayCancelsIt) {
    ContentViewStateFixture f;
    f.state.setContent(std::string(10, 'x'), 10);
    f.state.appear();
    f.clock->waitForSleepers(1);
    f.state.disappear();
    MainRunLoop::main().runUntil([&] { return f.state.endedDelays() == 1; });
    f.clock->advance(Duration::milliseconds(180));
    MainRunLoop::main().runUntilIdle();
    EXPECT_FALSE(f.state.showsPlaceholder());
}

} // namespace
} // namespace RuvoDesignKit
