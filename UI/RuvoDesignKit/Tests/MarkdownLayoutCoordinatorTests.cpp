/*
 * Drives the layout coordinator by hand through the steps of a view: set a text, ask the size at a
 * proposed width, size the host, lay it out, then let the main run loop turn. A fake maker
 * replaces text layout with arithmetic on a natural width and records its requests, which tells a
 * real layout from an estimate or a cached answer. Time moves on a manual clock, and background
 * work waits in a manual executor until a test drains it, so a test chooses when a make ends. The
 * layout and size caches are static, so the fixture empties them before a test starts.
 */
#include "MarkdownFakeLayouts.hpp"
#include "MarkdownRecordingHost.hpp"

#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>

#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/ManualExecutor.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
using Platform::Views::Size;

/// Makes fake layouts of a natural width of 300 (one line of 20 points per 300 points of width) and records each
/// width and text it was asked for, and whether every make ran on the main thread, as the toolkit's must.
class FakeMaker final : public MarkdownLayoutMaker {
public:
    std::shared_ptr<MarkdownContentLayout> makeLayout(const std::string& content, const MarkdownStyle& style,
                                                      double width, bool, Platform::Views::ColorScheme) override {
        {
            // A make can run on a background thread while the test reads the records on the main
            // thread, so both sides take the mutex. The block ends before the clock moves, so the
            // lock is not held while sleepers are woken.
            std::lock_guard lock(mutex_);
            widths_.push_back(width);
            contents_.push_back(content);
            const bool onMain = MainRunLoop::main().isMainThread();
            offMainThread_ = offMainThread_ || !onMain;
            mainThreadMakes_ += onMain ? 1 : 0;
        }
        // Moving the clock inside the make is what makes it appear to take time, since the
        // coordinator under test holds the same clock. With no clock or a zero time the make is
        // instant.
        if (clock && makeTime > Platform::Concurrency::Duration::zero()) {
            clock->advance(makeTime);
        }
        // A natural width of 300 gives 1 line (20) at width 2000, 2 lines (40) at 200 and 6 lines
        // (120) at 50. The maximum keeps one line when the natural width is 0.
        const double height = 20 * std::max(1.0, std::ceil(naturalWidth / width));
        return Testing::fakeLayout(content, width, naturalWidth, height, style);
    }

    std::vector<double> widths() const {
        // The copy is taken under the lock, so the caller can compare it while further makes are
        // recorded.
        std::lock_guard lock(mutex_);
        return widths_;
    }
    std::vector<std::string> contents() const {
        std::lock_guard lock(mutex_);
        return contents_;
    }
    bool madeOffTheMainThread() const {
        std::lock_guard lock(mutex_);
        return offMainThread_;
    }
    int mainThreadMakes() const {
        std::lock_guard lock(mutex_);
        return mainThreadMakes_;
    }
    Platform::Concurrency::Executor* preparationExecutor() override { return executor; }

    /// With `firstPartHeight`, hands a first part of that height first, then waits for `wholeMayFollow` before it
    /// makes the whole.
    std::shared_ptr<MarkdownContentLayout> makeLayoutShowingStart(const std::string& content, const MarkdownStyle& style,
                                                                double width, bool isIdealProbe,
                                                                Platform::Views::ColorScheme scheme,
                                                                const FirstPart& firstPart) override {
        {
            std::lock_guard lock(mutex_);
            firstPartsOffered_.push_back(static_cast<bool>(firstPart));
        }
        // A first part needs both a callback from the coordinator and a height set by the test.
        // Otherwise this is a plain make.
        if (firstPart && firstPartHeight > 0) {
            firstPart(std::make_shared<MarkdownContentLayout>(
                content, std::make_shared<Testing::FakeTextSystem>(content, width, naturalWidth, firstPartHeight), true,
                width, style, true));
            // Blocks the thread that runs the make, so it must not be the main thread, which has
            // to stay free to take the first part and release the whole. A promise gives out its
            // future once, so a maker can hand over one first part; a test sets `firstPartHeight`
            // back to 0 before further makes.
            wholeMayFollow.get_future().wait();
        }
        // The whole goes through the ordinary make and is recorded there. The first part is not,
        // so widths() and contents() count whole layouts.
        return makeLayout(content, style, width, isIdealProbe, scheme);
    }
    /// Whether each make off the main thread was offered a way to hand a first part.
    std::vector<bool> firstPartsOffered() const {
        std::lock_guard lock(mutex_);
        return firstPartsOffered_;
    }

    double firstPartHeight = 0;
    std::promise<void> wholeMayFollow;

    /// Where long texts are laid out; none lays them out on the main thread.
    Platform::Concurrency::Executor* executor = nullptr;

    // Read without the mutex, like `makeTime` and `firstPartHeight`, so a test changes these while
    // no make is running on another thread.
    double naturalWidth = 300;
    /// How long a make takes on `clock`.
    std::shared_ptr<ManualClock> clock;
    Platform::Concurrency::Duration makeTime = Platform::Concurrency::Duration::zero();

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<double> widths_;
    std::vector<std::string> contents_;
    bool offMainThread_ = false;
    int mainThreadMakes_ = 0;
    std::vector<bool> firstPartsOffered_;
};

class MarkdownLayoutCoordinatorTest : public testing::Test {
protected:
    void SetUp() override {
        // Both caches outlive a test. A layout or size left by an earlier test with the same text
        // would answer without a make and upset the recorded widths.
        MarkdownContentLayout::layoutCache().removeAll();
        MarkdownContentLayout::sizeCache().removeAll();
    }
    void TearDown() override {
        // Runs what is still queued while the host, the maker and `pushed` exist, since the push
        // callback captures the fixture.
        MainRunLoop::main().runUntilIdle();
        // With an executor, makes are meant to leave the main thread. Without one, a single make
        // elsewhere fails the test.
        if (!maker->executor) {
            EXPECT_FALSE(maker->madeOffTheMainThread());
        }
    }

    // Coordinators made here share the fixture's host, clock, maker and list of pushes. A test
    // that needs two views with separate hosts builds the further coordinators itself.
    std::shared_ptr<MarkdownLayoutCoordinator> make(bool fillsWidth = false, std::function<bool()> probe = nullptr) {
        auto coordinator = std::make_shared<MarkdownLayoutCoordinator>(fillsWidth, std::move(probe), clock, maker);
        coordinator->setHost(&host);
        coordinator->connectHost();
        // The list holds strong references, so a test that checks whether a layout was let go has
        // to clear it first.
        coordinator->push = [this](const auto& layout) { pushed.push_back(layout); };
        return coordinator;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<FakeMaker> maker = std::make_shared<FakeMaker>();
    Testing::RecordingHost host;
    std::vector<std::shared_ptr<MarkdownContentLayout>> pushed;
};

TEST_F(MarkdownLayoutCoordinatorTest, ProposalsWithoutAUsableWidthGetTheIdealSize) {
    auto coordinator = make();
    coordinator->setContent("A short text.", MarkdownStyle::defaultStyle());
    // NaN is false in every ordered comparison, so a test such as `width <= 50` would let it pass
    // as a usable width.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const std::optional<double> width :
         {std::optional<double>(), std::optional(50.0), std::optional(std::numeric_limits<double>::infinity()),
          std::optional(nan)}) {
        // The natural width is 300 on one line of 20, whatever the unusable proposal was. A
        // proposal of exactly 50 still counts as unusable.
        EXPECT_EQ(coordinator->sizeThatFits(width), (Size{300, 20}));
    }
    // One layout at the wide probe width of 2000 answers all four questions, and none of them is
    // remembered as a proposed width.
    EXPECT_EQ(maker->widths(), (std::vector<double>{2000}));
    EXPECT_EQ(coordinator->lastProposedWidth(), std::nullopt);

    // Just over 50 is usable and is rounded down to a whole width: 300 / 50 is 6 lines, so the
    // height is 120.
    EXPECT_EQ(coordinator->sizeThatFits(50.5), (Size{50, 120}));
    EXPECT_EQ(coordinator->lastProposedWidth(), 50);
    EXPECT_EQ(maker->widths(), (std::vector<double>{2000, 50}));
}

TEST_F(MarkdownLayoutCoordinatorTest, AShortTextServesWiderProposalsFromItsNaturalLayout) {
    auto coordinator = make();
    coordinator->setContent("Natural width three hundred.", MarkdownStyle::defaultStyle());
    for (const double width : {320.0, 400.0, 800.0}) {
        // All three widths are at least the natural 300, so the text would not wrap differently.
        // The natural layout answers, and nothing is stored by width.
        EXPECT_EQ(coordinator->sizeThatFits(width), (Size{300, 20})) << width;
    }
    EXPECT_EQ(maker->widths(), (std::vector<double>{2000}));
    EXPECT_TRUE(coordinator->fittedByWidth().empty());

    // Below 300 the text wraps, 300 / 200 rounds up to 2 lines, and a layout of its own is made
    // and kept under its width.
    EXPECT_EQ(coordinator->sizeThatFits(200), (Size{200, 40}));
    EXPECT_EQ(maker->widths(), (std::vector<double>{2000, 200}));
    EXPECT_EQ(coordinator->fittedByWidth().size(), 1U);
    EXPECT_TRUE(coordinator->fittedByWidth().contains(200));
}

TEST_F(MarkdownLayoutCoordinatorTest, FillingTheWidthKeepsSixWidthsThenPrunesToTheCurrentAndTheInstalled) {
    // When the width is filled, the natural layout does not serve wider proposals: each width
    // below gets its own entry, though all of them exceed the natural 300.
    auto coordinator = make(true);
    coordinator->setContent("Filling text.", MarkdownStyle::defaultStyle());
    (void)coordinator->sizeThatFits(400);
    host.size = {400, 20};
    host.layout();
    ASSERT_NE(coordinator->installedLayout(), nullptr);
    const auto installed = coordinator->installedLayout();
    for (const double width : {410.0, 420.0, 430.0, 440.0, 450.0}) {
        (void)coordinator->sizeThatFits(width);
    }
    EXPECT_EQ(coordinator->fittedByWidth().size(), 6U);
    // Holds the layout past the pruning, so its adopter can still be read afterwards.
    const auto dropped = coordinator->fittedByWidth().at(410);
    (void)coordinator->sizeThatFits(460);
    // The seventh width exceeds the six kept, so the map shrinks to 400, which is on screen, and
    // 460, which was just asked for. The four others and 410 go.
    EXPECT_EQ(coordinator->fittedByWidth().size(), 2U);
    EXPECT_EQ(coordinator->fittedByWidth().at(400), installed);
    EXPECT_TRUE(coordinator->fittedByWidth().contains(460));
    // A pruned layout is released from the host as well as removed from the map, so another host
    // may adopt it. The installed one keeps its adopter.
    EXPECT_EQ(dropped->adopter(), nullptr);
    EXPECT_EQ(installed->adopter(), host.identity);
}

TEST_F(MarkdownLayoutCoordinatorTest, ALongTextIsEstimatedThenPreparedInstalledPushedAndRemembered) {
    const std::string text = "A long reply that is laid out in the background.";
    const auto& style = MarkdownStyle::defaultStyle();
    auto coordinator = make();
    // A limit of 10 makes this one sentence count as long, so the size question returns an
    // estimate and leaves the real layout to a later turn.
    coordinator->synchronousLimit = 10;
    coordinator->setContent(text, style);
    EXPECT_EQ(coordinator->sizeThatFits(200), MarkdownContentLayout::estimatedSize(text, 200, style));
    EXPECT_EQ(coordinator->preparingWidths(), (std::vector<double>{200}));
    host.size = {200, 40};
    // No host.layout() is called here: the finished preparation installs its layout in a turn of
    // the run loop, and the push follows.
    MainRunLoop::main().runUntil([&] { return !pushed.empty(); });
    ASSERT_NE(coordinator->installedLayout(), nullptr);
    EXPECT_EQ(pushed.front(), coordinator->installedLayout());
    EXPECT_EQ(coordinator->sizeThatFits(200), (Size{200, 40}));
    // The second question for 200 found the prepared layout, so one make served both.
    EXPECT_EQ(maker->widths(), (std::vector<double>{200}));

    // A later view of the same text, after the layout left the layout cache, answers the exact size at once.
    MarkdownContentLayout::layoutCache().removeAll();
    Testing::RecordingHost secondHost;
    auto second = std::make_shared<MarkdownLayoutCoordinator>(false, nullptr, clock, maker);
    second->setHost(&secondHost);
    second->synchronousLimit = 10;
    second->setContent(text, style);
    // The layout cache is empty but the size cache is not, and it holds the exact size. Without it
    // this long text would get an estimate again.
    EXPECT_EQ(second->sizeThatFits(200), (Size{200, 40}));
    // Leaves no preparation behind for a host that is local to this test.
    second->cancelPreparations();
}

TEST_F(MarkdownLayoutCoordinatorTest, ALongTextIsLaidOutOnTheMakersExecutorAndOnlyTakenOnTheMainThread) {
    Platform::Concurrency::ManualExecutor background;
    maker->executor = &background;
    const auto& style = MarkdownStyle::defaultStyle();
    const std::string text(5000, 'x');
    auto coordinator = make();
    coordinator->setContent(text, style);
    EXPECT_EQ(coordinator->sizeThatFits(300), MarkdownContentLayout::estimatedSize(text, 300, style));
    host.size = {300, 20};
    // The preparation begins on a later turn, and this turn passes it to the executor, where it
    // waits until it is drained.
    MainRunLoop::main().runUntilIdle();
    // Every size question meanwhile answers at once, and none starts a second make.
    EXPECT_EQ(coordinator->sizeThatFits(300), MarkdownContentLayout::estimatedSize(text, 300, style));
    (void)coordinator->sizeThatFits(std::nullopt);
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(maker->mainThreadMakes(), 0);
    EXPECT_EQ(background.pending(), 1) << "the one width asked, made once";
    // Drained on a thread of its own because the maker records which thread a make ran on. Joining
    // it ends the make before the main loop looks for the result.
    std::thread([&] { background.drain(); }).join();
    // The result comes back through the main run loop, so nothing is installed until the loop
    // turns.
    MainRunLoop::main().runUntil([&] { return !pushed.empty(); });
    ASSERT_NE(coordinator->installedLayout(), nullptr);
    EXPECT_EQ(coordinator->installedLayout()->width(), 300);
    EXPECT_EQ(coordinator->sizeThatFits(300), (Size{300, 20}));
    EXPECT_EQ(maker->mainThreadMakes(), 0);
    EXPECT_TRUE(maker->madeOffTheMainThread());

    // A make of an older text that ends after the text changed is dropped; the new text's is taken.
    coordinator->setContent(text + "y", style);
    (void)coordinator->sizeThatFits(300);
    MainRunLoop::main().runUntilIdle();
    ASSERT_EQ(background.pending(), 1);
    // This text does not continue the one ending in `y`, so it is a replacement and not growth,
    // and the make for `y` no longer has a use.
    coordinator->setContent(text + "z", style);
    (void)coordinator->sizeThatFits(300);
    MainRunLoop::main().runUntilIdle();
    std::thread([&] { background.drain(); }).join();
    MainRunLoop::main().runUntil([&] { return coordinator->installedLayout()->content() == text + "z"; });
    // The list also holds the push for the first text, so the check is that `y` is absent and not
    // that `z` is alone.
    for (const auto& layout : pushed) {
        EXPECT_NE(layout->content(), text + "y");
    }
    EXPECT_EQ(maker->mainThreadMakes(), 0);

    // A short text is still laid out inside the size question.
    coordinator->setContent("Short.", style);
    EXPECT_EQ(coordinator->sizeThatFits(300), (Size{300, 20}));
    // The short text accounts for the single make on the main thread; the long ones add none.
    EXPECT_EQ(maker->mainThreadMakes(), 1);
}

TEST_F(MarkdownLayoutCoordinatorTest, ATextThatGrowsWhileItIsLaidOutOffTheMainThreadShowsThatLayoutThenTheNewest) {
    Platform::Concurrency::ManualExecutor background;
    maker->executor = &background;
    maker->clock = clock;
    maker->makeTime = Platform::Concurrency::Duration::milliseconds(100);
    const auto& style = MarkdownStyle::defaultStyle();
    std::string text(5000, 'x');
    auto coordinator = make();
    coordinator->setContent(text, style);
    // The host takes the estimated size, since no layout exists yet.
    host.size = coordinator->sizeThatFits(300);
    MainRunLoop::main().runUntilIdle();
    ASSERT_EQ(background.pending(), 1);

    // Pieces come faster than the layout is made: the make goes on, and its layout is shown.
    for (const char piece : {'a', 'b', 'c'}) {
        // Each piece extends the text, so the layout being made still shows a correct beginning.
        // Dropping it for every piece would leave a fast stream with nothing on screen.
        text += piece;
        coordinator->setContent(text, style);
        (void)coordinator->sizeThatFits(300);
        MainRunLoop::main().runUntilIdle();
    }
    EXPECT_EQ(background.pending(), 1) << "a make was started again";
    std::thread([&] { background.drain(); }).join();
    MainRunLoop::main().runUntil([&] { return coordinator->installedLayout() != nullptr; });
    // The make keeps the text it was given, 5000 characters, although three more have arrived by
    // the time it ends.
    EXPECT_EQ(coordinator->installedLayout()->content().size(), 5000U) << "not the text the make began with";

    // The newest text follows, after the pause.
    clock->waitForSleepers(1);
    // The first make took 100 ms on this clock and the pause is twice that. The wait for a sleeper
    // comes first, because a clock moved before the sleep begins would not shorten it.
    clock->advance(Platform::Concurrency::Duration::milliseconds(200));
    MainRunLoop::main().runUntil([&] { return background.pending() == 1; });
    std::thread([&] { background.drain(); }).join();
    host.size = {300, 20};
    MainRunLoop::main().runUntil([&] { return coordinator->installedLayout()->content() == text; });
    const auto contents = maker->contents();
    // Two makes cover four states of the text: the first with 5000 characters and the last with
    // 5003. The two in between are skipped.
    ASSERT_EQ(contents.size(), 2U);
    EXPECT_EQ(contents.back().size(), text.size());

    // A text that is replaced, not grown, drops the make.
    coordinator->setContent("Another reply" + std::string(5000, 'y'), style);
    (void)coordinator->sizeThatFits(300);
    MainRunLoop::main().runUntilIdle();
    coordinator->setContent("A third reply" + std::string(5000, 'z'), style);
    // The preparation is gone as soon as the text is set, before the run loop turns.
    EXPECT_TRUE(coordinator->preparingWidths().empty());
    // Empties the queue while the local executor still exists.
    background.drain();
}

TEST_F(MarkdownLayoutCoordinatorTest, AVeryLongTextIsLaidOutOnlyAtTheViewsWidthAndKeepsOnlyTheLayoutOnScreen) {
    const auto& style = MarkdownStyle::defaultStyle();
    // Wider than any width the view is given, so 300 and 400 need different layouts.
    maker->naturalWidth = 3000;
    auto coordinator = make();
    coordinator->synchronousLimit = 10;
    coordinator->singleLayoutLimit = 20;
    // The check further down that an old layout is let go needs this, as a cache would keep it
    // alive.
    coordinator->cachesLayouts = false;
    const std::string text = "A reply far too long to be laid out at every width asked.";
    coordinator->setContent(text, style);
    coordinator->setViewWidth(300);
    // The natural size and a hint's width are estimated; only the view's width is laid out.
    EXPECT_EQ(coordinator->sizeThatFits(std::nullopt),
              MarkdownContentLayout::estimatedSize(text, MarkdownLayoutCoordinator::probeWidth, style));
    EXPECT_EQ(coordinator->sizeThatFits(450), MarkdownContentLayout::estimatedSize(text, 450, style));
    host.size = coordinator->sizeThatFits(300);
    // The width an estimate reports need not be the view's, so the host is given 300 explicitly.
    host.size.width = 300;
    EXPECT_EQ(coordinator->preparingWidths(), (std::vector<double>{300}));
    MainRunLoop::main().runUntil([&] { return !pushed.empty(); });
    host.size = coordinator->sizeThatFits(300);
    host.layout();
    ASSERT_NE(coordinator->installedLayout(), nullptr);
    EXPECT_EQ(coordinator->installedLayout()->width(), 300);
    // The natural layout was not made even though the ideal size was asked for, because that
    // question was answered with an estimate.
    EXPECT_EQ(coordinator->ideal(), nullptr);

    // A new width: its layout replaces the one on screen, which is let go.
    const std::weak_ptr<MarkdownContentLayout> first = coordinator->installedLayout();
    // Callbacks still queued may hold the layout, and `pushed` does hold it, so both are emptied
    // before the width changes.
    MainRunLoop::main().runUntilIdle();
    pushed.clear();
    coordinator->setViewWidth(400);
    host.size = coordinator->sizeThatFits(400);
    (void)coordinator->sizeThatFits(std::nullopt);
    MainRunLoop::main().runUntil([&] { return !pushed.empty(); });
    host.size = coordinator->sizeThatFits(400);
    host.layout();
    MainRunLoop::main().runUntilIdle();
    ASSERT_NE(coordinator->installedLayout(), nullptr);
    EXPECT_EQ(coordinator->installedLayout()->width(), 400);
    EXPECT_EQ(coordinator->fittedByWidth().size(), 1U);
    pushed.clear();
    EXPECT_TRUE(first.expired()) << "the layout of the old width is still held";
    // Neither the hint at 450 nor the ideal size led to a make; the view's two widths did.
    EXPECT_EQ(maker->widths(), (std::vector<double>{300, 400}));

    // Before the view tells a width, each width asked replaces the one being prepared.
    auto second = make();
    second->synchronousLimit = 10;
    second->singleLayoutLimit = 20;
    second->setContent(text + " Again.", style);
    (void)second->sizeThatFits(100);
    (void)second->sizeThatFits(640);
    // Without a view width there is no telling which question matters, so the latest one wins and
    // a single layout is under way.
    EXPECT_EQ(second->preparingWidths(), (std::vector<double>{640}));
    second->cancelPreparations();
}

TEST_F(MarkdownLayoutCoordinatorTest, AFirstPartStandsInForItsWholeUntilTheWholeIsLaidOut) {
    Platform::Concurrency::ManualExecutor background;
    maker->executor = &background;
    maker->naturalWidth = 3000;
    maker->firstPartHeight = 40;
    const auto& style = MarkdownStyle::defaultStyle();
    auto coordinator = make();
    coordinator->synchronousLimit = 10;
    coordinator->singleLayoutLimit = 20;
    coordinator->showsStartFirst = true;
    const std::string text = "A reply read back, far too long to wait for.";
    coordinator->setContent(text, style);
    coordinator->setViewWidth(300);
    host.size = coordinator->sizeThatFits(300);
    MainRunLoop::main().runUntilIdle();
    // The drain blocks inside the maker once the first part is handed over, so it needs its own
    // thread while the main loop takes that part.
    std::thread making([&] { background.drain(); });
    MainRunLoop::main().runUntil([&] { return !pushed.empty(); });
    // Shown and measured at its own height while the whole is made; never cached, and the whole still comes.
    ASSERT_NE(coordinator->installedLayout(), nullptr);
    EXPECT_TRUE(coordinator->installedLayout()->isFirstPart());
    EXPECT_EQ(pushed.back(), coordinator->installedLayout());
    // The height is the first part's 40 and not the estimate, so the size matches what is drawn.
    // The whole will be 3000 / 300 = 10 lines, or 200.
    EXPECT_EQ(coordinator->sizeThatFits(300), (Size{300, 40}));
    EXPECT_EQ(coordinator->preparingWidths(), (std::vector<double>{300}));
    // A cached first part could be handed to another view as if it were the whole text.
    EXPECT_FALSE(MarkdownContentLayout::layoutCache().value(MarkdownContentLayout::cacheKey(text, 300, style)));
    host.size = {300, 40};
    host.layout();
    EXPECT_TRUE(coordinator->installedLayout()->isFirstPart());

    // The whole replaces it, though the host still has the first part's size.
    maker->wholeMayFollow.set_value();
    // The promise is set before the join; the other order would wait forever, since the make is
    // waiting for the promise.
    making.join();
    MainRunLoop::main().runUntil([&] { return !coordinator->installedLayout()->isFirstPart(); });
    EXPECT_EQ(coordinator->installedLayout()->height(), 200);
    EXPECT_EQ(coordinator->sizeThatFits(300), (Size{300, 200}));
    // The whole goes into the cache under the same key that was empty while the first part stood
    // in.
    EXPECT_TRUE(MarkdownContentLayout::layoutCache().value(MarkdownContentLayout::cacheKey(text, 300, style)));

    // Once the text is on screen, a new width is laid out whole; so is one of a view that does not ask for a first part.
    maker->firstPartHeight = 0;
    coordinator->setViewWidth(400);
    host.size = coordinator->sizeThatFits(400);
    MainRunLoop::main().runUntilIdle();
    std::thread([&] { background.drain(); }).join();
    // An empty list of preparations is the sign that the make has been taken.
    MainRunLoop::main().runUntil([&] { return coordinator->preparingWidths().empty(); });
    // This view leaves `showsStartFirst` unset, so its maker gets no callback.
    auto other = make();
    other->synchronousLimit = 10;
    other->singleLayoutLimit = 20;
    other->setContent(text + " Again.", style);
    other->setViewWidth(300);
    (void)other->sizeThatFits(300);
    MainRunLoop::main().runUntilIdle();
    std::thread([&] { background.drain(); }).join();
    MainRunLoop::main().runUntil([&] { return other->preparingWidths().empty(); });
    // One entry for each make in turn: the first showing, the new width of a text already on
    // screen, and the view that did not ask for a first part.
    EXPECT_EQ(maker->firstPartsOffered(), (std::vector<bool>{true, false, false}));
}

TEST_F(MarkdownLayoutCoordinatorTest, AHeldLayoutAnswersEverySizeAndNothingMoreIsLaidOut) {
    Platform::Concurrency::ManualExecutor background;
    maker->executor = &background;
    const auto& style = MarkdownStyle::defaultStyle();
    const std::string text = "A streamed table, its layout behind the stream.";
    auto coordinator = make();
    coordinator->synchronousLimit = 10;
    coordinator->setContent(text, style);
    (void)coordinator->sizeThatFits(300);
    host.size = {300, 20};
    MainRunLoop::main().runUntilIdle();
    std::thread([&] { background.drain(); }).join();
    MainRunLoop::main().runUntil([&] { return coordinator->installedLayout() != nullptr; });
    const auto installed = coordinator->installedLayout();

    // Held while the grown text's layout is being made: that layout never comes in, and no size asks for another.
    coordinator->setContent(text + " More rows.", style);
    (void)coordinator->sizeThatFits(300);
    MainRunLoop::main().runUntilIdle();
    ASSERT_EQ(background.pending(), 1);
    // Holding cancels the preparation at once, though its work may already sit in the executor's
    // queue.
    coordinator->holdInstalledLayout();
    EXPECT_TRUE(coordinator->preparingWidths().empty());
    EXPECT_EQ(coordinator->sizeThatFits(300), (Size{300, 20}));
    // The width is cut to the proposal but the height stays that of the held layout. A new layout
    // at 150 would have 2 lines and a height of 40.
    EXPECT_EQ(coordinator->sizeThatFits(150), (Size{150, 20}));
    EXPECT_EQ(coordinator->sizeThatFits(std::nullopt), (Size{300, 20}));
    MainRunLoop::main().runUntilIdle();
    // The job queued before the hold may still be there, so one is allowed; a second would mean
    // that a size question had started a make.
    EXPECT_LE(background.pending(), 1);
    std::thread([&] { background.drain(); }).join();
    MainRunLoop::main().runUntilIdle();
    host.size = {150, 20};
    host.layout();
    // Neither the late result nor a host laid out at another width displaces the held layout.
    EXPECT_EQ(coordinator->installedLayout(), installed);
    EXPECT_TRUE(coordinator->preparingWidths().empty());
}

TEST_F(MarkdownLayoutCoordinatorTest, ALiveResizeHoldsTheInstalledLayoutAndPreparesOnlyTheLastWidth) {
    bool resizing = false;
    // The probe reads the local flag by reference, so changing the flag starts or ends the resize
    // for the coordinator.
    auto coordinator = make(false, [&] { return resizing; });
    coordinator->synchronousLimit = 10;
    coordinator->liveResizeHoldLimit = 10;
    coordinator->setContent("A long reply being resized by hand.", MarkdownStyle::defaultStyle());
    (void)coordinator->sizeThatFits(250);
    host.size = {250, 40};
    MainRunLoop::main().runUntil([&] { return !pushed.empty(); });
    const auto installed = coordinator->installedLayout();
    ASSERT_NE(installed, nullptr);

    resizing = true;
    for (const double width : {240.0, 230.0, 220.0}) {
        // The held layout was made at 250 with 2 lines. At 240 the answer is 240 wide and still 40
        // high, without a new layout.
        EXPECT_EQ(coordinator->sizeThatFits(width), (Size{std::min(width, 250.0), 40})) << width;
        // Each width of the drag replaces the one before it, so the list does not grow while the
        // window moves.
        EXPECT_EQ(coordinator->preparingWidths(), (std::vector<double>{width}));
    }
    host.size = {220, 40};
    host.layout();
    EXPECT_EQ(coordinator->installedLayout(), installed);
    // The cancelled preparations may still be sleeping when the last one starts its sleep: all share one deadline,
    // so the clock moves on until the last width lands rather than after a count of sleepers.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pushed.back()->width() != 220 && std::chrono::steady_clock::now() < giveUp) {
        if (clock->sleeperCount() > 0) {
            clock->advance(Platform::Concurrency::Duration::milliseconds(150));
        }
        MainRunLoop::main().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The widths 240 and 230 were cancelled during their pause and were not laid out.
    EXPECT_EQ(maker->widths(), (std::vector<double>{250, 220}));
    EXPECT_EQ(pushed.back()->width(), 220);
    EXPECT_TRUE(coordinator->fittedByWidth().contains(220));
    // The layout for 220 is ready and pushed, but it is not installed while the resize lasts, so
    // the drawn text does not change under the drag.
    EXPECT_EQ(coordinator->installedLayout(), installed);

    resizing = false;
    // With the resize over, the next layout pass installs the prepared one.
    host.layout();
    EXPECT_EQ(coordinator->installedLayout(), pushed.back());
}

TEST_F(MarkdownLayoutCoordinatorTest, AContentChangeDropsAPendingPreparation) {
    auto coordinator = make();
    coordinator->synchronousLimit = 10;
    const auto& style = MarkdownStyle::defaultStyle();
    coordinator->setContent("The first long text.", style);
    (void)coordinator->sizeThatFits(300);
    coordinator->setContent("The second long text.", style);
    // The preparation would have begun on a later turn, and no turn has passed yet, so dropping it
    // here avoids the make altogether.
    EXPECT_TRUE(coordinator->preparingWidths().empty());
    (void)coordinator->sizeThatFits(300);
    host.size = {300, 20};
    MainRunLoop::main().runUntil([&] { return !pushed.empty(); });
    MainRunLoop::main().runUntilIdle();
    // The first text's preparation was dropped before it laid anything out.
    EXPECT_EQ(maker->contents(), (std::vector<std::string>{"The second long text."}));
    for (const auto& layout : pushed) {
        EXPECT_EQ(layout->content(), "The second long text.");
    }
}

TEST_F(MarkdownLayoutCoordinatorTest, ALongTextThatKeepsChangingIsLaidOutAgainAfterTwiceItsLastLayoutsTime) {
    using Platform::Concurrency::Duration;
    const auto& style = MarkdownStyle::defaultStyle();
    auto coordinator = make();
    coordinator->synchronousLimit = 10;
    maker->clock = clock;
    maker->makeTime = Duration::milliseconds(100);
    coordinator->setContent("A live tail, long enough to be prepared.", style);
    (void)coordinator->sizeThatFits(300);
    host.size = {300, 20};
    MainRunLoop::main().runUntil([&] { return coordinator->installedLayout() != nullptr; });

    // Pieces keep coming: one paused preparation holds the layout on screen and lays out none of them yet.
    std::string text = "A live tail, long enough to be prepared.";
    for (int piece = 0; piece < 5; ++piece) {
        text += " More.";
        coordinator->setContent(text, style);
        // The answer is the size of the layout on screen, not an estimate for the longer text, so
        // the view does not jump with each piece.
        EXPECT_EQ(coordinator->sizeThatFits(300), (Size{300, 20}));
        MainRunLoop::main().runUntilIdle();
    }
    EXPECT_EQ(maker->contents().size(), 1U);
    // Five pieces share one paused preparation; further pieces do not add to it.
    EXPECT_EQ(coordinator->preparingWidths(), (std::vector<double>{300}));
    clock->waitForSleepers(1);
    // One millisecond short of twice the 100 ms that the last make took, to show that the pause is
    // not cut short.
    clock->advance(Duration::milliseconds(199));
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(maker->contents().size(), 1U);

    // After twice the last layout's 100 ms, the text as it is then.
    clock->advance(Duration::milliseconds(1));
    MainRunLoop::main().runUntil([&] { return maker->contents().size() == 2; });
    // The text is read when the pause ends, so this one make covers all five pieces.
    EXPECT_EQ(maker->contents().back(), text);
    MainRunLoop::main().runUntil([&] { return coordinator->installedLayout()->content() == text; });
    EXPECT_TRUE(coordinator->preparingWidths().empty());
}

TEST_F(MarkdownLayoutCoordinatorTest, ANewWidthIsLaidOutAtOnceWhetherOrNotTheTextGrew) {
    using Platform::Concurrency::Duration;
    const auto& style = MarkdownStyle::defaultStyle();
    const std::string text = "A live tail, long enough to be prepared.";
    // The first pass grows the text together with the width, and the second changes the width
    // alone.
    for (const std::string& next : {text + " More.", text}) {
        SCOPED_TRACE(next);
        auto coordinator = make();
        coordinator->synchronousLimit = 10;
        maker->clock = clock;
        maker->makeTime = Duration::milliseconds(100);
        coordinator->setContent(text, style);
        (void)coordinator->sizeThatFits(300);
        host.size = {300, 20};
        MainRunLoop::main().runUntil([&] { return coordinator->installedLayout() != nullptr; });

        // The window widens: the layout on screen was made for a frame the view no longer has. As the view does,
        // the host is sized with each answer, and again once a layout is pushed.
        maker->naturalWidth = 1000;
        coordinator->setContent(next, style);
        // The test does not advance the clock after this, so a new width that waited out the
        // growing text's pause would fail the checks.
        host.size = coordinator->sizeThatFits(500);
        MainRunLoop::main().runUntilIdle();
        host.size = coordinator->sizeThatFits(500);
        host.layout();
        ASSERT_NE(coordinator->installedLayout(), nullptr);
        EXPECT_EQ(coordinator->installedLayout()->width(), 500);
        EXPECT_EQ(coordinator->installedLayout()->content(), next);
        coordinator->cancelPreparations();
        // The second pass begins with the same text at 300, and a cached layout would spare it the
        // make that the setup relies on.
        MarkdownContentLayout::layoutCache().removeAll();
        maker->naturalWidth = 300;
    }
}

TEST_F(MarkdownLayoutCoordinatorTest, TheHostsOwnWidthIsLaidOutThoughAnotherWidthWasAskedAboutSince) {
    const auto& style = MarkdownStyle::defaultStyle();
    auto coordinator = make();
    coordinator->synchronousLimit = 10;
    // Wider than both 300 and 450, so each of those widths would need its own layout.
    maker->naturalWidth = 1000;
    coordinator->setContent("A reply long enough to be prepared, in a narrow column.", style);
    // The view is given 300; measuring a hint, the toolkit then asks the height at a width the view does not have.
    host.size = coordinator->sizeThatFits(300);
    // The answer above is an estimate, so the width the view really has is set by hand.
    host.size.width = 300;
    (void)coordinator->sizeThatFits(450);
    MainRunLoop::main().runUntilIdle();
    ASSERT_NE(coordinator->installedLayout(), nullptr);
    // The width to install comes from the host and not from the latest question. Following the
    // question would draw a 450 wide layout in a 300 wide view.
    EXPECT_EQ(coordinator->installedLayout()->width(), 300);
}

TEST_F(MarkdownLayoutCoordinatorTest, AWidthChangeEndsLaidOutAtTheViewsWidthWhateverWasAskedBeforeTheRun) {
    // The view gets each width of `widths` in turn and sizes the host with the answer, as the view does; after each,
    // the toolkit asks the height at `hint`, a width the view does not have (measuring a size hint). A width of 0
    // lets the main thread run until idle in between.
    struct Case {
        const char* name;
        double start;
        std::vector<double> widths;
        double hint;
    };
    const std::vector<Case> cases{
        {"narrowed, the old width asked", 450, {300}, 450},
        {"narrowed, a wider one asked", 450, {300}, 600},
        {"widened, the old width asked", 300, {450}, 300},
        {"widened, a wider one asked", 300, {450}, 600},
        {"a width of 1, then at once the least size", 700, {1, 450}, 600},
        {"a width of 1 laid out narrow, then the least size", 700, {1, 60, 0, 450}, 600},
    };
    const auto& style = MarkdownStyle::defaultStyle();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // All cases use one text and share some widths, so a layout or size from an earlier case
        // would change the path of the next.
        MarkdownContentLayout::layoutCache().removeAll();
        MarkdownContentLayout::sizeCache().removeAll();
        // Wider than the largest width in the table, 700, so a layout's own width shows which
        // proposal it was made for.
        maker->naturalWidth = 1000;
        auto coordinator = make();
        coordinator->synchronousLimit = 10;
        double viewWidth = each.start;
        std::optional<double> hint;
        // Sizes and lays out the host first and asks the hint last, so the latest width asked
        // differs from the width the view has.
        const auto give = [&](double width) {
            viewWidth = width;
            host.size = coordinator->sizeThatFits(width);
            host.layout();
            if (hint) {
                (void)coordinator->sizeThatFits(*hint);
            }
        };
        // A pushed layout makes the view ask again at its width and lay the host out.
        coordinator->push = [&](const auto&) { give(viewWidth); };
        coordinator->setContent("A long reply, prepared on a later turn, in a column that changes width.", style);
        give(each.start);
        MainRunLoop::main().runUntilIdle();
        ASSERT_NE(coordinator->installedLayout(), nullptr);
        ASSERT_EQ(coordinator->installedLayout()->width(), each.start);

        // Set after the first layout has settled, so that every case starts from a view correctly
        // laid out at its start width.
        hint = each.hint;
        for (const double width : each.widths) {
            if (width == 0) {
                // Lets the layout for the width before it be made and installed, where otherwise
                // the next width would overtake it.
                MainRunLoop::main().runUntilIdle();
            } else {
                give(width);
            }
        }
        MainRunLoop::main().runUntilIdle();
        ASSERT_NE(coordinator->installedLayout(), nullptr);
        // In the last case the view goes from 700 to 1, then 60, settles, and goes to 450 with 600
        // asked after each step. It must end at 450.
        EXPECT_EQ(coordinator->installedLayout()->width(), viewWidth);
        EXPECT_EQ(host.size.width, viewWidth);
        // The callback refers to locals of this pass, so it is cleared before they end.
        coordinator->push = nullptr;
        coordinator->cancelPreparations();
    }
}

TEST_F(MarkdownLayoutCoordinatorTest, TheViewsOwnWidthIsLaidOutAndInstalledBeforeTheWidthsAskedAheadOfIt) {
    // A new view asked at a widget's default width and at hint widths before its owner gives it its own: the layout
    // drawn first is the one of its own width, and the others are still made.
    const auto& style = MarkdownStyle::defaultStyle();
    maker->naturalWidth = 3000;
    auto coordinator = make();
    coordinator->synchronousLimit = 10;
    std::vector<double> installed;
    // Replaces the fixture's callback, so the widths are recorded in the order of their pushes and
    // `pushed` stays empty.
    coordinator->push = [&](const auto& layout) { installed.push_back(layout->width()); };
    coordinator->setContent("A long reply, settled, in a view not sized yet.", style);
    for (const double width : {100.0, 640.0, 638.0}) {
        (void)coordinator->sizeThatFits(width);
    }
    // Telling the view's width gives its layout priority over the three widths already waiting.
    coordinator->setViewWidth(728);
    host.size = coordinator->sizeThatFits(728);
    host.layout();
    MainRunLoop::main().runUntilIdle();
    ASSERT_FALSE(installed.empty());
    EXPECT_EQ(installed.front(), 728);
    EXPECT_EQ(coordinator->installedLayout()->width(), 728);
    // The view's 728 is made first though it was asked for last. The others follow in the order
    // they were asked.
    EXPECT_EQ(maker->widths(), (std::vector<double>{728, 100, 640, 638}));
}

TEST_F(MarkdownLayoutCoordinatorTest, ALayoutPreparedBeforeTheViewTellsItsWidthIsKeptButNotInstalled) {
    // A view made before its owner sizes it: the layout of its default width is made, but only the one of the width
    // it then tells is drawn.
    const auto& style = MarkdownStyle::defaultStyle();
    maker->naturalWidth = 3000;
    auto coordinator = make();
    coordinator->synchronousLimit = 10;
    // Until a view width is told, a finished layout is kept for later use but is neither drawn nor
    // pushed.
    coordinator->awaitViewWidth();
    coordinator->setContent("A long reply, settled, in a view its owner has not sized yet.", style);
    host.size = coordinator->sizeThatFits(100);
    host.layout();
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(coordinator->installedLayout(), nullptr);
    EXPECT_TRUE(pushed.empty());
    EXPECT_TRUE(coordinator->fittedByWidth().contains(100));

    // Ends the wait: from here on a layout at this width may be installed.
    coordinator->setViewWidth(728);
    host.size = coordinator->sizeThatFits(728);
    host.layout();
    MainRunLoop::main().runUntilIdle();
    ASSERT_NE(coordinator->installedLayout(), nullptr);
    EXPECT_EQ(coordinator->installedLayout()->width(), 728);
    ASSERT_FALSE(pushed.empty());
    // The first push is for 728, so the layout at 100 was not pushed late either.
    EXPECT_EQ(pushed.front()->width(), 728);
}

TEST_F(MarkdownLayoutCoordinatorTest, AWindowGainAnswersTheLastWidthAskedThoughTheNaturalLayoutAnsweredIt) {
    const std::string text = "Natural width three hundred.";
    const auto& style = MarkdownStyle::defaultStyle();
    auto coordinator = make();
    // With caching on, the return to the window could be served from the cache, and the recorded
    // widths would show nothing.
    coordinator->cachesLayouts = false;
    coordinator->setContent(text, style);
    host.size = coordinator->sizeThatFits(200);
    host.layout();
    // The natural layout covers 400, so no layout is made, yet 400 must be remembered as the last
    // width asked.
    EXPECT_EQ(coordinator->sizeThatFits(400), (Size{300, 20}));
    EXPECT_EQ(coordinator->lastProposedWidth(), 400);

    // Another view takes the layouts while this one is out of its window; back, it lays out for 400, not 200.
    host.onWindowLoss();
    // Any shared object can stand for another host's identity here.
    const auto other = std::make_shared<int>(1);
    for (const auto& layout :
         {coordinator->ideal(), coordinator->installedLayout(), coordinator->lastReportedLayout()}) {
        layout->setAdopter(other);
    }
    const std::size_t made = maker->widths().size();
    host.onWindowGain();
    const auto widths = maker->widths();
    // The natural layout alone answers 400. Had the coordinator gone back to 200, a make at 200
    // would appear as well.
    EXPECT_EQ(std::vector<double>(widths.begin() + static_cast<std::ptrdiff_t>(made), widths.end()),
              (std::vector<double>{2000}));
}

TEST_F(MarkdownLayoutCoordinatorTest, AGrowingTextsNewLayoutIsInstalledWhenAPieceArrivesBeforeItsPush) {
    using Platform::Concurrency::Duration;
    const auto& style = MarkdownStyle::defaultStyle();
    auto coordinator = make();
    coordinator->synchronousLimit = 10;
    maker->clock = clock;
    maker->makeTime = Duration::milliseconds(100);
    std::string text = "A live tail, long enough to be prepared.";
    coordinator->setContent(text, style);
    (void)coordinator->sizeThatFits(300);
    host.size = {300, 20};
    MainRunLoop::main().runUntil([&] { return coordinator->installedLayout() != nullptr; });

    // Each round's layout is two lines taller. The host keeps the size of the layout on screen, as the view sizes
    // it with the size held while a layout is prepared, and the next piece comes before the push.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // The natural widths are 900, 1500 and 2100, which at 300 wide give 3, 5 and 7 lines, or
        // heights of 60, 100 and 140.
        maker->naturalWidth = 300.0 * (1 + 2 * round);
        text += " More.";
        coordinator->setContent(text, style);
        // The answer is the size held from the layout on screen, so the host is shorter than the
        // layout about to arrive.
        host.size = coordinator->sizeThatFits(300);
        const std::size_t made = maker->contents().size();
        clock->waitForSleepers(1);
        clock->advance(Duration::milliseconds(200));
        // Stops as soon as the make is recorded, so the next piece can arrive before the push is
        // handled.
        MainRunLoop::main().runUntil([&] { return maker->contents().size() == made + 1; });
        const std::string laidOut = maker->contents().back();
        text += " Next.";
        coordinator->setContent(text, style);
        host.size = coordinator->sizeThatFits(300);
        MainRunLoop::main().runUntilIdle();
        // The finished layout lacks the newest piece but is installed all the same. If each new
        // piece discarded it, a steady stream would leave the screen behind.
        ASSERT_EQ(coordinator->installedLayout()->content(), laidOut);
        EXPECT_EQ(coordinator->installedLayout()->height(), 20 * (1 + 2 * round));
    }
    coordinator->cancelPreparations();
}

TEST_F(MarkdownLayoutCoordinatorTest, TwoHostsNeverShareALayoutUntilTheFirstLeavesItsWindow) {
    const std::string text = "Shown twice.";
    const auto& style = MarkdownStyle::defaultStyle();
    auto first = make();
    first->setContent(text, style);
    (void)first->sizeThatFits(400);
    host.size = {300, 20};
    host.layout();
    ASSERT_NE(first->installedLayout(), nullptr);

    Testing::RecordingHost secondHost;
    auto second = std::make_shared<MarkdownLayoutCoordinator>(false, nullptr, clock, maker);
    second->setHost(&secondHost);
    // Keeps the second view's layout out of the shared cache, so that the third view can find the
    // first one's.
    second->cachesLayouts = false;
    second->setContent(text, style);
    (void)second->sizeThatFits(400);
    // The cached layout is adopted by the first host, so the second has to make its own: two makes
    // in all.
    EXPECT_EQ(maker->widths().size(), 2U);
    EXPECT_NE(second->ideal(), first->installedLayout());

    host.onWindowLoss();
    // Leaving the window gives up the adoption while the layout stays installed, so another host
    // may take it.
    EXPECT_EQ(first->installedLayout()->adopter(), nullptr);
    Testing::RecordingHost thirdHost;
    auto third = std::make_shared<MarkdownLayoutCoordinator>(false, nullptr, clock, maker);
    third->setHost(&thirdHost);
    third->setContent(text, style);
    (void)third->sizeThatFits(400);
    // The third view takes the freed layout from the cache, and the count of makes stays at 2.
    EXPECT_EQ(maker->widths().size(), 2U);
    EXPECT_EQ(third->ideal()->adopter(), thirdHost.identity);

    // Back in its window, the first forgets the layout the third took and lays out again.
    host.onWindowGain();
    // The adopter is now the third host, so the first must not draw this layout any more. It
    // starts a new make without waiting for a size question.
    EXPECT_EQ(first->installedLayout(), nullptr);
    EXPECT_EQ(maker->widths().size(), 3U);
}

TEST_F(MarkdownLayoutCoordinatorTest, TheSameContentAndStyleAgainChangesNothing) {
    auto coordinator = make();
    const auto& style = MarkdownStyle::defaultStyle();
    coordinator->setContent("Unchanged.", style);
    (void)coordinator->sizeThatFits(400);
    const auto ideal = coordinator->ideal();
    const auto identity = coordinator->identity();
    // An equal text and style must leave the layout and the identity alone, or every redraw of the
    // view would discard finished work.
    coordinator->setContent("Unchanged.", style);
    EXPECT_EQ(coordinator->ideal(), ideal);
    EXPECT_EQ(coordinator->identity(), identity);
    EXPECT_EQ(ideal->adopter(), host.identity);
    (void)coordinator->sizeThatFits(400);
    EXPECT_EQ(maker->widths().size(), 1U);

    // A layout is made for one color scheme, so a new scheme drops it, releases its adopter and
    // changes the identity, though the text is the same.
    coordinator->setColorScheme(Platform::Views::ColorScheme::dark);
    EXPECT_EQ(coordinator->ideal(), nullptr);
    EXPECT_NE(coordinator->identity(), identity);
    EXPECT_EQ(ideal->adopter(), nullptr);
}

TEST_F(MarkdownLayoutCoordinatorTest, PushesComeOnALaterTurnAndNotForAnOldIdentity) {
    auto coordinator = make();
    coordinator->setContent("Pushed later.", MarkdownStyle::defaultStyle());
    (void)coordinator->sizeThatFits(400);
    host.size = {300, 20};
    host.layout();
    // The push waits for a later turn, so its receiver is not called in the middle of the host's
    // layout pass.
    EXPECT_TRUE(pushed.empty());
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(pushed.size(), 1U);

    (void)coordinator->sizeThatFits(200);
    host.size = {200, 40};
    host.layout();
    coordinator->setContent("Changed before the push.", MarkdownStyle::defaultStyle());
    MainRunLoop::main().runUntilIdle();
    // The layout at 200 had a push waiting when the text changed. That push belonged to the old
    // identity and is dropped, so the count stays at 1.
    EXPECT_EQ(pushed.size(), 1U);
}

} // namespace
} // namespace RuvoDesignKit
