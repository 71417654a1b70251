/*
 * Tests the model behind a swipe action button, whose work runs away from the main thread and
 * whose outcome is applied by a job on a `ManualMainExecutor`. A run starts by a call to `run()`
 * or by `observeState()` seeing the column become triggered; `finishRuns` then waits for the
 * closing job and runs it on the test's thread. The effects are read from the recorded writes to
 * the column's state, the beep counter and the loading flag. Work that must still be going at a
 * certain moment is held back by `Answers`.
 */
#include <RuvoDesignKit/Swipe/SwipeActionButtonModel.hpp>
#include <RuvoDesignKit/Testing/CountingSystemBeep.hpp>
#include <RuvoDesignKit/Testing/ManualMainExecutor.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::RichText::Color;
using Platform::Views::Binding;
using Testing::CountingSystemBeep;
using Testing::ManualMainExecutor;

/// A column's state as a cell keeps it, with every write recorded.
struct RecordingState {
    // Tests assign this directly to imitate a change made elsewhere; such a change does not appear
    // in `writes`.
    std::optional<SwipeState> value;
    std::vector<std::optional<SwipeState>> writes;

    // The binding's closures keep `this`, so the state must stay in place for as long as a model
    // or a run under way can use the context.
    SwipeContext context(SwipeSide side = SwipeSide::trailing) {
        return {Binding<std::optional<SwipeState>>([this] { return value; },
                                                   [this](std::optional<SwipeState> state) {
                                                       value = state;
                                                       writes.push_back(state);
                                                   }),
                1, side};
    }
};

/// Work whose answers the test gives, one per call, each call waiting for its own.
class Answers {
public:
    // The returned work refers to this object, which therefore has to outlive the calls made to
    // it.
    SwipeListAction::Action action() {
        return [this] {
            std::unique_lock lock(mutex_);
            // Announced before the wait begins, so that `waitForStarts` can see a call that is
            // still blocked on its answer.
            ++started_;
            changed_.notify_all();
            // The condition is tested before sleeping, so an answer given early is not lost. The
            // time limit turns a forgotten answer into an error instead of a test that hangs.
            if (!changed_.wait_for(lock, std::chrono::seconds(30), [&] { return !answers_.empty(); })) {
                throw std::runtime_error("never answered");
            }
            // Read and removed under the lock, so overlapping calls cannot take the same answer.
            // Which of the waiting calls gets it is left open.
            const bool answer = answers_.front();
            answers_.pop_front();
            return answer;
        };
    }
    // `count` is the total since this object was made, not the number of new calls. A failed
    // assertion leaves this helper but does not end the calling test.
    void waitForStarts(int count) {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(30), [&] { return started_ >= count; }));
    }
    void answer(bool value) {
        {
            // The inner scope releases the lock before the notification, so a woken call can take
            // it at once.
            std::lock_guard lock(mutex_);
            answers_.push_back(value);
        }
        // Both kinds of waiting share one condition variable, so waking a single thread could pick
        // one whose condition is still false.
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;          // guarded by mutex_
    std::deque<bool> answers_; // guarded by mutex_
};

// Builds an action in which just the closing rule and the work vary. An empty `work` is allowed
// and stands for an action with nothing to do.
SwipeListAction action(bool closesOnSuccess, SwipeListAction::Action work) {
    return {"test",          SFSymbol::pin, "Test",         Color::sRGB(1, 0, 0), Color::sRGB(1, 1, 1),
            closesOnSuccess, false,         std::move(work)};
}

// Declared before the model in each test, so that the executor and the state are still there when
// the model is destroyed. Loops make a new one per case, which starts the writes and beeps from
// nothing.
struct SwipeButtonFixture {
    ManualMainExecutor main;
    std::shared_ptr<CountingSystemBeep> beep = std::make_shared<CountingSystemBeep>();
    RecordingState state;

    /// Runs the main-thread jobs the runs under way queue once their work has answered.
    void finishRuns(std::size_t count) {
        // The jobs are queued from another thread, so running the executor without waiting first
        // could find it empty. A count of 0 suits cases in which no run was started.
        main.waitForJobs(count);
        main.runUntilIdle();
    }
};

TEST(SwipeActionButtonModel, AnActionWithoutWorkSucceedsAndClosesOnlyWhenItSaysSo) {
    for (const bool closes : {true, false}) {
        SwipeButtonFixture fixture;
        SwipeActionButtonModel model(action(closes, {}), fixture.beep, fixture.main);
        model.setContext(fixture.state.context());
        std::vector<bool> loading;
        model.setOnChange([&] { loading.push_back(model.isLoading()); });
        model.run();
        // Even without work the end arrives through the main executor, so the button is loading
        // until that job has run.
        EXPECT_TRUE(model.isLoading());
        fixture.finishRuns(1);
        EXPECT_FALSE(model.isLoading());
        EXPECT_EQ(loading, (std::vector<bool>{true, false}));
        // Success writes `closed` when the action closes on success, and otherwise leaves the
        // column's state untouched.
        EXPECT_EQ(fixture.state.writes, closes ? std::vector<std::optional<SwipeState>>{SwipeState::closed}
                                               : std::vector<std::optional<SwipeState>>{});
        EXPECT_EQ(fixture.beep->count, 0);
    }
}

TEST(SwipeActionButtonModel, AFailureClosesAndBeepsUnlessTheEnvironmentSaysNo) {
    for (const bool beeps : {true, false}) {
        SwipeButtonFixture fixture;
        // The action does not close on success, so the `closed` written below can come from the
        // failure alone.
        SwipeActionButtonModel model(action(false, [] { return false; }), fixture.beep, fixture.main);
        model.setContext(fixture.state.context());
        model.setBeepOnFailure(beeps);
        model.run();
        fixture.finishRuns(1);
        EXPECT_EQ(fixture.state.writes, std::vector<std::optional<SwipeState>>{SwipeState::closed}) << beeps;
        EXPECT_EQ(fixture.beep->count, beeps ? 1 : 0);
    }
}

TEST(SwipeActionButtonModel, OnlyAMarkedButtonFollowsTheStateAndNeverOnItsFirstReading) {
    struct Case {
        const char* name;
        // Having a value is what marks the button. True and false behave alike, as the second and
        // third rows show.
        std::optional<bool> mark;
        // The state at the first reading, which serves as the starting point and triggers nothing.
        std::optional<SwipeState> first;
        std::vector<std::optional<SwipeState>> states;
        // The expected `isTriggered()` after the entry of `states` at the same index, so both
        // vectors need the same length.
        std::vector<bool> triggered;
        int runs;
    };
    using enum SwipeState;
    // In the fifth row the first reading, `triggered`, is ignored, `closed` resets the button, and
    // the second `triggered` starts one run. The last row passes through `triggering` and starts
    // none: that state changes the look, while `triggered` starts the work.
    const Case cases[] = {
        {"unmarked", std::nullopt, std::nullopt, {triggering, triggered}, {false, false}, 0},
        {"marked true", true, std::nullopt, {triggering, triggered}, {true, true}, 1},
        {"marked false alike", false, closed, {triggering, triggered}, {true, true}, 1},
        {"first shown triggered", true, triggered, {triggered}, {false}, 0},
        {"triggered after first showing triggered", true, triggered, {closed, triggered}, {false, true}, 1},
        {"expanded and none rest", true, triggering, {expanded, triggering, std::nullopt}, {false, true, false}, 0},
    };
    for (const Case& c : cases) {
        SwipeButtonFixture fixture;
        int runs = 0;
        SwipeActionButtonModel model(action(true,
                                            [&runs] {
                                                ++runs;
                                                return true;
                                            }),
                                     fixture.beep, fixture.main);
        model.setAllowSwipeToTrigger(c.mark);
        fixture.state.value = c.first;
        model.setContext(fixture.state.context());
        model.observeState();
        EXPECT_FALSE(model.isTriggered()) << c.name;
        EXPECT_FALSE(model.isLoading()) << c.name;
        for (std::size_t index = 0; index < c.states.size(); ++index) {
            fixture.state.value = c.states[index];
            model.observeState();
            model.observeState(); // an unchanged reading does nothing
            EXPECT_EQ(model.isTriggered(), c.triggered[index]) << c.name << " " << index;
        }
        // Has to come before `finishRuns`, which ends the loading. Until then the closing job is
        // waiting in the executor.
        EXPECT_EQ(model.isLoading(), c.runs > 0) << c.name;
        fixture.finishRuns(std::size_t(c.runs));
        // Read after the runs have ended, since the work raises the counter away from this thread.
        EXPECT_EQ(runs, c.runs) << c.name;
    }
}

TEST(SwipeActionButtonModel, AClickRunsEvenAnUnmarkedButton) {
    SwipeButtonFixture fixture;
    int runs = 0;
    SwipeActionButtonModel model(action(true,
                                        [&runs] {
                                            ++runs;
                                            return true;
                                        }),
                                 fixture.beep, fixture.main);
    model.setContext(fixture.state.context());
    model.observeState();
    // A direct call does not ask for the mark; the mark governs just what `observeState` may
    // start.
    model.run();
    fixture.finishRuns(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(fixture.state.writes, std::vector<std::optional<SwipeState>>{SwipeState::closed});
}

TEST(SwipeActionButtonModel, OverlappingRunsEachEndLoadingAndApplyTheirOwnRule) {
    SwipeButtonFixture fixture;
    Answers answers;
    SwipeActionButtonModel model(action(false, answers.action()), fixture.beep, fixture.main);
    model.setContext(fixture.state.context());
    std::vector<bool> loading;
    model.setOnChange([&] { loading.push_back(model.isLoading()); });
    model.run();
    model.run();
    // Both calls are now blocked on their answers, so the runs really overlap and neither has
    // ended.
    answers.waitForStarts(2);

    // One answer releases one call. The other stays blocked, which is why exactly one job can be
    // awaited next.
    answers.answer(true);
    fixture.finishRuns(1);
    EXPECT_FALSE(model.isLoading()) << "the first run to end takes the spinner away";
    EXPECT_TRUE(fixture.state.writes.empty()) << "success without closing";

    answers.answer(false);
    fixture.finishRuns(1);
    // Each run reports its start and its end even when the flag keeps its value, which gives two
    // trues and then two falses.
    EXPECT_EQ(loading, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(fixture.state.writes, std::vector<std::optional<SwipeState>>{SwipeState::closed});
    EXPECT_EQ(fixture.beep->count, 1);
}

TEST(SwipeActionButtonModel, ARunOutlivesItsButton) {
    SwipeButtonFixture fixture;
    Answers answers;
    {
        SwipeActionButtonModel model(action(false, answers.action()), fixture.beep, fixture.main);
        model.setContext(fixture.state.context());
        model.run();
        // Makes sure the work has begun before the model goes at the end of this scope.
        answers.waitForStarts(1);
    }
    // Answered after the model is destroyed, so the run has to carry the context and the beep
    // itself in order to close the column and sound the failure.
    answers.answer(false);
    fixture.finishRuns(1);
    EXPECT_EQ(fixture.state.writes, std::vector<std::optional<SwipeState>>{SwipeState::closed});
    EXPECT_EQ(fixture.beep->count, 1);
}

TEST(SwipeActionButtonModel, TheIconRidesOnTheEdgeNextToTheContentWhileTriggered) {
    using Alignment = SwipeActionButtonModel::IconAlignment;
    struct Case {
        std::optional<bool> mark;
        SwipeSide side;
        SwipeState state;
        // The edge facing the content is opposite to the button's side: a button on the trailing
        // side puts its icon at `leading`, and one on the leading side at `trailing`.
        Alignment expected;
        // The caption is fully hidden while the icon rides on the edge, and fully shown while the
        // icon is centred.
        double captionOpacity;
    };
    const Case cases[] = {
        {std::nullopt, SwipeSide::trailing, SwipeState::triggering, Alignment::center, 1},
        {true, SwipeSide::trailing, SwipeState::expanded, Alignment::center, 1},
        {true, SwipeSide::trailing, SwipeState::triggering, Alignment::leading, 0},
        {false, SwipeSide::leading, SwipeState::triggering, Alignment::trailing, 0},
    };
    for (const Case& c : cases) {
        SwipeButtonFixture fixture;
        SwipeActionButtonModel model(action(true, {}), fixture.beep, fixture.main);
        model.setAllowSwipeToTrigger(c.mark);
        model.setContext(fixture.state.context(c.side));
        // Uses up the first reading while the state is still empty, so that `c.state` counts as a
        // change. Without this call the triggering rows would stay centred.
        model.observeState();
        fixture.state.value = c.state;
        model.observeState();
        EXPECT_EQ(model.iconAlignment(), c.expected) << int(c.state);
        EXPECT_EQ(model.captionOpacity(), c.captionOpacity) << int(c.state);
    }
}

} // namespace
} // namespace RuvoDesignKit
