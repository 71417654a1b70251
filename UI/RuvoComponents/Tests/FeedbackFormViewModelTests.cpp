/*
 * Drives a feedback form model through showing, submitting and closing, and compares its reports,
 * as text from `describe`, with expected lists. Time comes from a manual clock, so the automatic
 * close fires only when a test advances it. The order matters: wait until the close is asleep on
 * the clock, advance, then run the main loop until the effect arrives. One table covers the state
 * transitions, and separate tests cover timing, overlapping timers and the model's release. The
 * last test checks the ids and equality of feedback sources.
 */
#include <RuvoComponents/Feedback/FeedbackFormViewModel.hpp>
#include <RuvoComponents/Feedback/FeedbackSource.hpp>

#include "FeedbackRecording.hpp"

#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
using Testing::describe;
namespace FeedbackStrings = RuvoDesignKit::RuvoDesignKitStrings::Feedback;

/// A form with a text row over a manual clock, recording what it reports.
struct FormFixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<std::string> reports;
    // The callback captures `this`, so a fixture must stay where it was built; a copy or move
    // would leave the model writing into the old object's `reports`.
    std::shared_ptr<FeedbackFormViewModel> model = std::make_shared<FeedbackFormViewModel>(
        std::vector<std::string>{"Too long", "Not helpful"},
        [this](const Feedback::FeedbackFormAction& action) { reports.push_back(describe(action)); }, clock);

    ~FormFixture() {
        // Ends every sleep still pending so that no timer thread outlives the clock.
        model.reset();
        clock->waitForSleeperCount(0);
        // Drains the main loop while `reports` still exists, because a queued callback would write
        // into it.
        MainRunLoop::main().runUntilIdle();
    }

    // Runs only what is already queued after the advance, so it suits checks that nothing has
    // happened yet. Where a close is expected, the tests use `runUntil` with a condition instead.
    void elapse(Duration span) {
        clock->advance(span);
        MainRunLoop::main().runUntilIdle();
    }
    /// Advances by the delay once the automatic close sleeps, and waits for its report.
    void completeTimer() {
        // An advance made before the close has begun to sleep would not count towards its delay,
        // and the wait below would not end.
        clock->waitForSleepers(1);
        // Counts from the current size, so earlier reports in the list do not end the wait early.
        const std::size_t before = reports.size();
        clock->advance(FeedbackFormViewModel::completionDelay);
        MainRunLoop::main().runUntil([&] { return reports.size() > before; });
    }
};

enum class FormState { hidden, editing, thanked };
// `closeButton` and `ownerCloseTapped` lead to the same call, `close(true)`; the table uses the
// first from editing and the second from thanked.
enum class Event { show, chip, text, closeButton, ownerClose, ownerCloseTapped, threeSeconds };

// Reaches a state through the model's public calls, so thanked passes through editing and leaves
// an automatic close pending.
void enter(FormFixture& form, FormState state) {
    if (state != FormState::hidden) {
        form.model->show();
    }
    if (state == FormState::thanked) {
        form.model->submitSuggestion(form.model->suggestions()[1]);
    }
    // Drops the reports of the setup, so that a table row lists only what its event causes.
    form.reports.clear();
}

void apply(FormFixture& form, Event event) {
    switch (event) {
    case Event::show:
        form.model->show();
        break;
    case Event::chip:
        form.model->submitSuggestion(form.model->suggestions()[0]);
        break;
    case Event::text:
        // The outer spaces are deliberate: the expected report keeps them, which shows that the
        // text is submitted untrimmed.
        form.model->setFeedbackText("  slow  ");
        form.model->submitText();
        break;
    case Event::closeButton:
    case Event::ownerCloseTapped:
        form.model->close(true);
        break;
    case Event::ownerClose:
        form.model->close(false);
        break;
    case Event::threeSeconds:
        form.completeTimer();
        break;
    }
}

// Visibility is tested first, so a hidden form counts as hidden whatever its submitted flag says.
FormState stateOf(const FeedbackFormViewModel& model) {
    if (!model.isShown()) {
        return FormState::hidden;
    }
    return model.isFeedbackSubmitted() ? FormState::thanked : FormState::editing;
}

TEST(FeedbackFormViewModel, FollowsItsTransitionTable) {
    struct Case {
        FormState from;
        Event event;
        FormState to;
        std::vector<std::string> reports;
        bool timerPending;
    };
    // The first value in `closeFeedback` is true when closing from thanked, the second when the
    // close came from `close(true)`. Showing the form again from thanked must also clear the timer
    // handle, and closing a hidden form must report nothing.
    const Case cases[] = {
        {FormState::hidden, Event::show, FormState::editing, {"openFeedback"}, false},
        {FormState::editing, Event::show, FormState::editing, {"openFeedback"}, false},
        {FormState::editing, Event::chip, FormState::thanked, {"submit(suggestion(0))"}, true},
        {FormState::editing, Event::text, FormState::thanked, {"submit(text(\"  slow  \"))"}, true},
        {FormState::editing, Event::closeButton, FormState::hidden, {"closeFeedback(false, true)"}, false},
        {FormState::editing, Event::ownerClose, FormState::hidden, {"closeFeedback(false, false)"}, false},
        {FormState::thanked, Event::threeSeconds, FormState::hidden, {"closeFeedback(true, false)"}, false},
        {FormState::thanked, Event::ownerClose, FormState::hidden, {"closeFeedback(true, false)"}, false},
        {FormState::thanked, Event::ownerCloseTapped, FormState::hidden, {"closeFeedback(true, true)"}, false},
        {FormState::thanked, Event::show, FormState::editing, {"openFeedback"}, false},
        {FormState::hidden, Event::ownerClose, FormState::hidden, {}, false},
    };
    for (const auto& c : cases) {
        // States and events print as their positions in the enums: "from 1 event 3" is editing
        // with `closeButton`.
        SCOPED_TRACE(testing::Message() << "from " << int(c.from) << " event " << int(c.event));
        // A new form and clock for each row keep timers and text from leaking into the next one.
        FormFixture form;
        enter(form, c.from);
        apply(form, c.event);
        EXPECT_EQ(stateOf(*form.model), c.to);
        EXPECT_EQ(form.reports, c.reports);
        EXPECT_EQ(form.model->timerTask().has_value(), c.timerPending);
        EXPECT_EQ(form.model->formTitle(), form.model->isFeedbackSubmitted() ? FeedbackStrings::Complete::message()
                                                                             : FeedbackStrings::Input::title());
    }
}

TEST(FeedbackFormViewModel, ShowTwiceReportsOpenTwiceAndResetsTheText) {
    FormFixture form;
    form.model->show();
    form.model->setFeedbackText("half typed");
    form.model->show();
    EXPECT_EQ(form.reports, (std::vector<std::string>{"openFeedback", "openFeedback"}));
    EXPECT_EQ(form.model->feedbackText(), "");
    EXPECT_TRUE(form.model->isShown());
}

TEST(FeedbackFormViewModel, AChipCloses3SecondsLaterAndNotBefore) {
    FormFixture form;
    form.model->show();
    form.model->submitSuggestion(form.model->suggestions()[0]);
    form.clock->waitForSleepers(1);
    // 2999 ms leaves the form open and 1 ms more closes it, which pins the delay at exactly 3000
    // ms.
    form.elapse(Duration::milliseconds(2999));
    EXPECT_TRUE(form.model->isShown());
    form.clock->advance(Duration::milliseconds(1));
    MainRunLoop::main().runUntil([&] { return !form.model->isShown(); });
    EXPECT_EQ(form.reports,
              (std::vector<std::string>{"openFeedback", "submit(suggestion(0))", "closeFeedback(true, false)"}));
    EXPECT_FALSE(form.model->timerTask().has_value());
}

TEST(FeedbackFormViewModel, TheCloseButtonReportsItselfAndTheTimerReportsTheStoredFlag) {
    FormFixture form;
    form.model->show();
    form.model->close(true);
    EXPECT_EQ(form.reports.back(), "closeFeedback(false, true)");
    // The flag outlives the close. That is why the timer's report below ends in true, while the
    // table's timer row, which had no tapped close, ends in false.
    EXPECT_TRUE(form.model->closeButtonTapped());

    // Submitting does not look at `isShown`, and the timer's write reports although the form is already hidden.
    form.reports.clear();
    form.model->submitSuggestion(form.model->suggestions()[0]);
    form.completeTimer();
    EXPECT_EQ(form.reports, (std::vector<std::string>{"submit(suggestion(0))", "closeFeedback(true, true)"}));
}

TEST(FeedbackFormViewModel, CloseWhileHiddenCancelsAPendingTimerAndReportsNothing) {
    FormFixture form;
    // Submitting with no text set, on a form never shown, still starts the timer; the wait on the
    // next line depends on it.
    form.model->submitText();
    form.clock->waitForSleepers(1);
    form.reports.clear();
    form.model->close(false);
    EXPECT_FALSE(form.model->timerTask().has_value());
    form.clock->waitForSleeperCount(0);
    // Five seconds is well past the three-second delay, so a close that had survived the cancel
    // would have reported by now.
    form.elapse(Duration::seconds(std::int64_t{5}));
    EXPECT_TRUE(form.reports.empty());
}

// The sleeps start at 0 s and 1 s, so the closes fall due at 3 s and 4 s. Both report, although
// the form is already hidden at the second.
TEST(FeedbackFormViewModel, ASecondSubmissionLeavesTheFirstTimerRunning) {
    FormFixture form;
    form.model->show();
    form.model->submitSuggestion(form.model->suggestions()[0]);
    form.clock->waitForSleepers(1);
    form.elapse(Duration::seconds(std::int64_t{1}));
    form.model->submitSuggestion(form.model->suggestions()[1]);
    // Both sleeps must be registered before the clock moves, or the second would not end at 4 s.
    form.clock->waitForSleepers(2);
    form.reports.clear();

    form.clock->advance(Duration::seconds(std::int64_t{2}));
    MainRunLoop::main().runUntil([&] { return form.reports.size() == 1; });
    EXPECT_FALSE(form.model->timerTask().has_value()) << "the first close clears the handle of the second";
    form.clock->advance(Duration::seconds(std::int64_t{1}));
    MainRunLoop::main().runUntil([&] { return form.reports.size() == 2; });
    EXPECT_EQ(form.reports, (std::vector<std::string>{"closeFeedback(true, false)", "closeFeedback(true, false)"}));
}

TEST(FeedbackFormViewModel, AReleasedModelSendsNothingWhenTheDelayEnds) {
    auto clock = std::make_shared<ManualClock>();
    std::vector<std::string> reports;
    std::weak_ptr<FeedbackFormViewModel> weak;
    {
        auto model = std::make_shared<FeedbackFormViewModel>(
            std::vector<std::string>{"Too long"},
            [&](const Feedback::FeedbackFormAction& action) { reports.push_back(describe(action)); }, clock);
        weak = model;
        model->show();
        model->submitSuggestion(model->suggestions()[0]);
        clock->waitForSleepers(1);
    }
    // Must hold before the clock moves: the model has to be gone while its close is still pending.
    EXPECT_TRUE(weak.expired()) << "the pending close does not keep the form alive";
    clock->advance(FeedbackFormViewModel::completionDelay);
    // Lets the sleep finish before the loop is drained, so a late close would still show up in
    // `reports`.
    clock->waitForSleeperCount(0);
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(reports, (std::vector<std::string>{"openFeedback", "submit(suggestion(0))"}));
}

TEST(FeedbackFormViewModel, TextSuggestionsGetIdsInOrderAndNoIdentifiers) {
    // The callback can be empty because nothing here shows, submits or closes the form.
    FeedbackFormViewModel model(std::vector<std::string>{"A", "B", "C"}, {});
    // Stops the test on a wrong size, since the loop below indexes up to 2.
    ASSERT_EQ(model.suggestions().size(), 3U);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(model.suggestions()[std::size_t(index)].id, index);
        EXPECT_FALSE(model.suggestions()[std::size_t(index)].accessibilityIdentifier.has_value());
    }
    EXPECT_TRUE(model.showsTextInput());
    EXPECT_FALSE(model.isShown());
    EXPECT_EQ(model.formTitle(), FeedbackStrings::Input::title());
}

TEST(FeedbackSource, GivesTheTurnOfTheFirstFourCasesOnly) {
    // Separate random ids make a source that swaps chat and turn fail the comparisons below.
    const Feedback::Source::ChatID chat(Platform::Foundation::UUID::random());
    const Feedback::Source::TurnID turn(Platform::Foundation::UUID::random());
    for (const auto& source : {Feedback::Source::vendorWidget(chat, turn), Feedback::Source::builtInSKill(chat, turn),
                               Feedback::Source::outputCard(chat, turn), Feedback::Source::textReplyCard(chat, turn)}) {
        EXPECT_EQ(source.chatID(), chat);
        EXPECT_EQ(source.turnID(), turn);
    }
    EXPECT_FALSE(Feedback::Source::appRecommendationCard().chatID().has_value());
    EXPECT_FALSE(Feedback::Source::appRecommendationCard().turnID().has_value());
    // Both sources carry the same ids, so equality has to take the kind of source into account.
    EXPECT_NE(Feedback::Source::vendorWidget(chat, turn), Feedback::Source::outputCard(chat, turn));
}

} // namespace
} // namespace RuvoComponents
