#include <RuvoUIExtensions/FrameReaders/ScreenFrameReader.hpp>

#include "MainThreadDriving.hpp"

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::Clock;
using Platform::Concurrency::Duration;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
using Platform::Views::Binding;
using Platform::Views::Rect;

const Display left{1, {0, 0, 1440, 900}, {0, 0, 1440, 875}};
const Display right{2, {1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}};

/// A place behind a binding that counts the writes.
template <typename T> struct Place {
    T value{};
    int writes = 0;
    Binding<T> binding() {
        return Binding<T>([this] { return value; },
                          [this](T next) {
                              value = next;
                              ++writes;
                          });
    }
};

/// The widget side faked: a window that may be missing, and a record of each computation and the clock's time.
struct FakeWindow {
    std::optional<ScreenPlacement> placement;
    std::vector<Clock::Instant> computations;
};

struct ReaderFixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FakeWindow window;
    Place<Rect> frame;
    Place<std::optional<Display>> screen;
    std::unique_ptr<ScreenFrameReader> reader = std::make_unique<ScreenFrameReader>(
        frame.binding(), screen.binding(),
        [this] {
            window.computations.push_back(clock->now());
            return window.placement;
        },
        clock);

    /// One request, taken by the debounce before the test goes on.
    void request() {
        reader->requestUpdate();
        reader->waitUntilRequestsTaken();
    }
    /// Moves the clock on once the debounce sleeps, and runs the main-thread jobs that are ready.
    void advance(Duration span) {
        clock->waitForSleepers(1);
        clock->advance(span);
    }
    /// The delivery of a settled burst.
    void settle() {
        advance(ScreenFrameReader::debounceInterval);
        const auto count = window.computations.size();
        Testing::runMainUntil([&] { return window.computations.size() > count; });
    }
};

TEST(ScreenFrameReader, ABurstGivesOneComputationAfterTheLastRequest) {
    ReaderFixture f;
    f.window.placement = ScreenPlacement{{10, 20, 300, 40}, left};
    f.reader->windowChanged();
    ASSERT_EQ(f.window.computations.size(), 1u) << "the first delivery is immediate";
    EXPECT_EQ(f.frame.value, Rect(10, 20, 300, 40));
    EXPECT_EQ(f.screen.value, left);

    f.window.placement->frame = {60, 20, 300, 40};
    for (int step = 0; step < 3; ++step) {
        f.request();
        f.advance(Duration::milliseconds(50));
    }
    f.request(); // at 0.15 s
    f.advance(Duration::milliseconds(50));
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(f.window.computations.size(), 1u);
    EXPECT_EQ(f.frame.writes, 1);

    f.advance(Duration::milliseconds(50));
    Testing::runMainUntil([&] { return f.window.computations.size() == 2; });
    EXPECT_EQ(f.window.computations.back().sinceOrigin, Duration::milliseconds(250));
    EXPECT_EQ(f.frame.value, Rect(60, 20, 300, 40));
    EXPECT_EQ(f.frame.writes, 2);
    EXPECT_EQ(f.screen.writes, 1);

    // An unchanged placement computes again but writes nothing.
    f.request();
    f.settle();
    EXPECT_EQ(f.frame.writes, 2);
    EXPECT_EQ(f.screen.writes, 1);
}

TEST(ScreenFrameReader, WithoutAWindowNothingIsDelivered) {
    ReaderFixture f;
    f.frame.value = {1, 2, 3, 4};
    f.reader->requestUpdate(); // before any window: dropped
    f.reader->windowChanged();
    f.request();
    f.settle();
    EXPECT_EQ(f.frame.value, Rect(1, 2, 3, 4));
    EXPECT_EQ(f.frame.writes, 0);
    EXPECT_EQ(f.screen.writes, 0);

    // Getting a window later delivers at once.
    f.window.placement = ScreenPlacement{{5, 5, 50, 50}, right};
    f.reader->windowChanged();
    EXPECT_EQ(f.frame.value, Rect(5, 5, 50, 50));
    EXPECT_EQ(f.screen.value, right);
}

TEST(ScreenFrameReader, AnotherDisplayWritesTheScreenOnceAMoveWithinOneOnlyTheFrame) {
    ReaderFixture f;
    f.window.placement = ScreenPlacement{{100, 100, 20, 20}, left};
    f.reader->windowChanged();
    ASSERT_EQ(f.screen.writes, 1);

    f.window.placement = ScreenPlacement{{200, 100, 20, 20}, Display{1, left.frame, left.frame}};
    f.request();
    f.settle();
    EXPECT_EQ(f.frame.writes, 2);
    EXPECT_EQ(f.screen.writes, 1) << "one screenID: not written, even with another visible frame";
    EXPECT_EQ(f.screen.value, left);

    f.window.placement = ScreenPlacement{{1500, 100, 20, 20}, right};
    f.request();
    f.settle();
    f.request();
    f.settle();
    EXPECT_EQ(f.frame.writes, 3);
    EXPECT_EQ(f.screen.writes, 2);
    EXPECT_EQ(f.screen.value, right);

    // The window loses its display: a held screen is cleared.
    f.window.placement->screen.reset();
    f.request();
    f.settle();
    EXPECT_EQ(f.screen.writes, 3);
    EXPECT_FALSE(f.screen.value.has_value());
}

TEST(ScreenFrameReader, TheScreenRuleComparesScreenIDs) {
    const Display leftAgain{1, {0, 0, 800, 600}, {0, 0, 800, 600}};
    const struct {
        std::string name;
        std::optional<Display> held, next;
        int writes;
        std::optional<Display> after;
    } cases[] = {
        {"none stays none", std::nullopt, std::nullopt, 0, std::nullopt},
        {"none takes a screen", std::nullopt, left, 1, left},
        {"a held screen is cleared", left, std::nullopt, 1, std::nullopt},
        {"another identifier", left, right, 1, right},
        {"the same identifier", left, leftAgain, 0, left},
    };
    for (const auto& c : cases) {
        Place<std::optional<Display>> place{c.held};
        writeScreenIfChanged(place.binding(), c.next);
        EXPECT_EQ(place.writes, c.writes) << c.name;
        EXPECT_EQ(place.value, c.after) << c.name;
    }
}

TEST(ScreenFrameReader, NothingRunsOnceTheReaderIsGone) {
    ReaderFixture f;
    f.window.placement = ScreenPlacement{{0, 0, 10, 10}, left};
    f.reader->windowChanged();
    f.window.placement->frame = {9, 9, 10, 10};
    f.request();
    f.clock->waitForSleepers(1);
    f.reader.reset();
    f.clock->advance(ScreenFrameReader::debounceInterval);
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(f.window.computations.size(), 1u);
    EXPECT_EQ(f.frame.value, Rect(0, 0, 10, 10));
}

} // namespace
} // namespace RuvoUIExtensions
