/*
 * Checks two models that turn button presses into reports: the vote on a reply with its reason
 * form, and a like and dislike control with a feedback form. The fixtures turn each report into
 * text in order of arrival, so the tables can list a starting state, one step and the exact
 * reports expected. After a submission the form stays open in a thanked state until a delay on a
 * manual clock has passed, which a test ends by advancing that clock. Delayed work may still be
 * pending when a test ends, so each fixture releases its model and drains the clock and the main
 * loop before its own members go.
 */
#include <RuvoComponents/Feedback/FeedbackViewModel.hpp>
#include <RuvoComponents/Feedback/ReplyFeedbackViewModel.hpp>

#include "FeedbackRecording.hpp"

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
using RuvoDesignKit::QuickActionKind;
using RuvoDomain::ReplyVote;
using Testing::describe;

struct ReplyFixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<std::string> reports;
    std::shared_ptr<ReplyFeedbackViewModel> model;

    explicit ReplyFixture(std::optional<ReplyVote> vote) {
        // The callback writes to `reports` through `this`, which is why the destructor has to
        // finish all pending work first.
        model = std::make_shared<ReplyFeedbackViewModel>(
            vote, [this](const RuvoDomain::ReplyFeedback& change) { reports.push_back(describe(change)); }, clock);
    }
    // The order matters. Releasing the model comes first so that a pending delay can end without
    // the clock moving, then the clock must have no sleepers, and last the main loop runs what was
    // already queued while `reports` is still alive.
    ~ReplyFixture() {
        model.reset();
        clock->waitForSleeperCount(0);
        MainRunLoop::main().runUntilIdle();
    }
};

// Pressing the button of the current vote takes the vote back, and pressing the other one switches
// it. Only a new down vote opens the form.
TEST(ReplyFeedbackViewModel, FollowsTheVoteTable) {
    enum class Button { up, down, firstChip, lastChip };
    enum class Form { shown, hidden, thanked };
    struct Case {
        std::optional<ReplyVote> from;
        // Opens the form directly instead of through a vote, so a row can also pair an open form
        // with an up vote.
        bool formOpen;
        Button button;
        std::optional<ReplyVote> to;
        std::vector<std::string> reported;
        Form form;
    };
    const auto none = std::optional<ReplyVote>();
    // A down vote is reported at once as "down(none)", before a reason is known; a chip then
    // reports the same vote again with its reason.
    const Case cases[] = {
        {none, false, Button::up, ReplyVote::up, {"up"}, Form::hidden},
        {none, false, Button::down, ReplyVote::down, {"down(none)"}, Form::shown},
        {ReplyVote::up, false, Button::up, none, {"cleared"}, Form::hidden},
        {ReplyVote::up, false, Button::down, ReplyVote::down, {"down(none)"}, Form::shown},
        {ReplyVote::down, true, Button::up, ReplyVote::up, {"up"}, Form::hidden},
        {ReplyVote::down, false, Button::up, ReplyVote::up, {"up"}, Form::hidden},
        {ReplyVote::down, true, Button::down, none, {"cleared"}, Form::hidden},
        {ReplyVote::down, true, Button::firstChip, ReplyVote::down, {"down(not_what_asked)"}, Form::thanked},
        {ReplyVote::down, true, Button::lastChip, ReplyVote::down, {"down(other)"}, Form::thanked},
        // A chip once the vote has left `down` reports nothing.
        {ReplyVote::up, true, Button::firstChip, ReplyVote::up, {}, Form::thanked},
    };
    for (const auto& c : cases) {
        // The row number comes from the element's address, so the loop variable has to stay a
        // reference into `cases`.
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        ReplyFixture reply(c.from);
        if (c.formOpen) {
            reply.model->form().show();
        }
        auto& form = reply.model->form();
        switch (c.button) {
        case Button::up:
            reply.model->voteUp();
            break;
        case Button::down:
            reply.model->voteDown();
            break;
        case Button::firstChip:
            form.submitSuggestion(form.suggestions().front());
            break;
        case Button::lastChip:
            form.submitSuggestion(form.suggestions().back());
            break;
        }
        EXPECT_EQ(reply.model->vote(), c.to);
        EXPECT_EQ(reply.reports, c.reported);
        // A thanked form is still on screen, so both `shown` and `thanked` expect true here; the
        // next check tells them apart.
        EXPECT_EQ(form.isShown(), c.form != Form::hidden);
        EXPECT_EQ(form.isFeedbackSubmitted(), c.form == Form::thanked);
    }
}

TEST(ReplyFeedbackViewModel, ADownVoteReportsTwiceAndClosingTheFormKeepsTheVote) {
    ReplyFixture reply(std::nullopt);
    reply.model->voteDown();
    auto& form = reply.model->form();
    // Index 3 is the "slow" reason, so the second report reads "down(slow)".
    form.submitSuggestion(form.suggestions()[3]);
    // The delay has to be waiting on the clock before the clock moves; an earlier advance would
    // not count towards it.
    reply.clock->waitForSleepers(1);
    reply.clock->advance(FeedbackFormViewModel::completionDelay);
    // The form closes through work on the main loop, so the loop has to run until that has
    // happened.
    MainRunLoop::main().runUntil([&] { return !form.isShown(); });
    EXPECT_EQ(reply.reports, (std::vector<std::string>{"down(none)", "down(slow)"}));
    EXPECT_EQ(reply.model->vote(), ReplyVote::down);

    // The vote is still down although its form has closed, so this press clears it instead of
    // opening the form again.
    reply.model->voteDown();
    EXPECT_EQ(reply.reports.back(), "cleared");
    EXPECT_FALSE(form.isShown());
}

TEST(ReplyFeedbackViewModel, TheReasonFormListsTheSixReasonsWithoutATextRow) {
    ReplyFixture reply(std::nullopt);
    const auto& form = reply.model->form();
    namespace Reason = RuvoComponentsStrings::Chat::ReplyFeedback::Reason;
    // The second field is the position in the list, 0 to 5, and it is what a submitted chip is
    // checked against.
    const std::vector<Feedback::Suggestion> expected = {
        {Reason::notWhatAsked(), 0, "Ruvo.FeedbackForm.reason.not_what_asked"},
        {Reason::inaccurate(), 1, "Ruvo.FeedbackForm.reason.inaccurate"},
        {Reason::wrongItems(), 2, "Ruvo.FeedbackForm.reason.wrong_items"},
        {Reason::slow(), 3, "Ruvo.FeedbackForm.reason.slow"},
        {Reason::unclear(), 4, "Ruvo.FeedbackForm.reason.unclear"},
        {Reason::other(), 5, "Ruvo.FeedbackForm.reason.other"},
    };
    EXPECT_EQ(form.suggestions(), expected);
    EXPECT_FALSE(form.showsTextInput());
    // Both calls return the same object, so a reference to the form stays good while the model
    // lives.
    EXPECT_EQ(&reply.model->form(), &form) << "made once";
}

TEST(ReplyFeedbackViewModel, IgnoresChipsOutOfRangeTextsAndAReleasedModel) {
    // Starts with a down vote, where a valid chip would be reported, so the silence below comes
    // from the chips and not from the vote.
    ReplyFixture reply(ReplyVote::down);
    // Shares ownership, so the form can outlive the model that is released further down.
    auto form = reply.model->sharedForm();
    // With six reasons the ids run from 0 to 5, so 6 is the first one past the end and -1 lies
    // just below the start.
    form->submitSuggestion({"stray", 6, std::nullopt});
    form->submitSuggestion({"stray", -1, std::nullopt});
    form->submitText();
    EXPECT_TRUE(reply.reports.empty());

    reply.model.reset();
    // The chip is valid this time, but the model that would report it is gone, so the call has no
    // effect.
    form->submitSuggestion(form->suggestions()[0]);
    EXPECT_TRUE(reply.reports.empty());
}

struct ControlFixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<std::string> reports;
    int closes = 0;
    std::shared_ptr<FeedbackViewModel> model;

    explicit ControlFixture(bool closable) {
        // Without a close handler the function is empty, and the model then offers no divider and
        // no close button.
        model = FeedbackViewModel::make(
            {"Too long", "Not helpful"}, closable ? std::function<void()>([this] { ++closes; }) : nullptr,
            [this](const Feedback::CombinedAction& action) { reports.push_back(describe(action)); }, clock);
    }
    // Same order as in `ReplyFixture`: the callbacks write to `reports` and `closes`, so nothing
    // may be pending once these go.
    ~ControlFixture() {
        model.reset();
        clock->waitForSleeperCount(0);
        MainRunLoop::main().runUntilIdle();
    }
    // Runs the first action of the given kind. If there is none the test is marked as failed, but
    // only this helper returns and the test goes on.
    void press(QuickActionKind kind) {
        for (const auto& action : model->actions()) {
            if (action->kind() == kind) {
                action->action()();
                return;
            }
        }
        FAIL() << "no quick action of that kind";
    }
};

TEST(FeedbackViewModel, ReportsInTheOrderOfItsTable) {
    enum class Before { nothing, like, dislikeOpen, dislikeClosed, likeOpen };
    enum class Step { like, dislike, chip, closeButton, windowCloses };
    struct Case {
        Before before;
        Step step;
        std::vector<std::string> reports;
    };
    // The first flag of closeFeedback is true after a submission, the second when the form's own
    // close button was used. In the third row the open form is closed before the like is reported.
    const Case cases[] = {
        {Before::nothing, Step::dislike, {"openFeedback", "dislike"}},
        {Before::like, Step::dislike, {"openFeedback", "dislike"}},
        {Before::dislikeOpen, Step::like, {"closeFeedback(false, false)", "like"}},
        {Before::nothing, Step::like, {"like"}},
        {Before::dislikeClosed, Step::like, {"like"}},
        {Before::like, Step::like, {}},
        {Before::dislikeOpen, Step::dislike, {"closeFeedback(false, false)"}},
        {Before::dislikeClosed, Step::dislike, {}},
        {Before::dislikeOpen, Step::chip, {"submit(suggestion(1))"}},
        {Before::dislikeOpen, Step::closeButton, {"closeFeedback(false, true)"}},
        {Before::dislikeOpen, Step::windowCloses, {"closeFeedback(false, false)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        ControlFixture control(false);
        auto& form = control.model->feedbackFormViewModel();
        switch (c.before) {
        case Before::nothing:
            break;
        case Before::like:
            control.press(QuickActionKind::like);
            break;
        case Before::dislikeOpen:
            control.press(QuickActionKind::dislike);
            break;
        case Before::dislikeClosed:
            control.press(QuickActionKind::dislike);
            // Hides the form but leaves dislike selected, so a further dislike reports nothing,
            // whereas with an open form it closes the form.
            form.close(true);
            break;
        case Before::likeOpen:
            break;
        }
        // Drops the reports of the preparation so that the row lists only what its step caused.
        control.reports.clear();
        switch (c.step) {
        case Step::like:
            control.press(QuickActionKind::like);
            break;
        case Step::dislike:
            control.press(QuickActionKind::dislike);
            break;
        case Step::chip:
            form.submitSuggestion(form.suggestions()[1]);
            break;
        case Step::closeButton:
            form.close(true);
            break;
        case Step::windowCloses:
            // Closes the form from the control's side, as when its window goes away, and so
            // reports false for the close button flag.
            control.model->setIsFeedbackFormVisible(false);
            break;
        }
        EXPECT_EQ(control.reports, c.reports);
        EXPECT_EQ(control.model->isFeedbackFormVisible(), form.isShown());
        // Selecting one side has to clear the other; selecting neither is allowed.
        EXPECT_FALSE(control.model->likeAction()->isSelected() && control.model->dislikeAction()->isSelected());
    }
}

TEST(FeedbackViewModel, ASubmissionClosesTheForm3SecondsLaterAndKeepsTheSelection) {
    ControlFixture control(false);
    control.press(QuickActionKind::dislike);
    auto& form = control.model->feedbackFormViewModel();
    form.setFeedbackText("it was slow");
    form.submitText();
    control.clock->waitForSleepers(1);
    control.clock->advance(FeedbackFormViewModel::completionDelay);
    MainRunLoop::main().runUntil([&] { return !control.model->isFeedbackFormVisible(); });
    // The close is reported last and with its first flag true, since the text was submitted before
    // the delay ran out.
    EXPECT_EQ(control.reports, (std::vector<std::string>{"openFeedback", "dislike", "submit(text(\"it was slow\"))",
                                                         "closeFeedback(true, false)"}));
    EXPECT_TRUE(control.model->dislikeAction()->isSelected());
}

TEST(FeedbackViewModel, HasTwoQuickActionsOrFourWithAClose) {
    const std::vector<QuickActionKind> bare = {QuickActionKind::like, QuickActionKind::dislike};
    const std::vector<QuickActionKind> closable = {QuickActionKind::like, QuickActionKind::dislike,
                                                   QuickActionKind::divider, QuickActionKind::groupedCloseButton};
    for (const bool withClose : {false, true}) {
        ControlFixture control(withClose);
        std::vector<QuickActionKind> kinds;
        for (const auto& action : control.model->actions()) {
            kinds.push_back(action->kind());
            EXPECT_FALSE(action->isSelected());
        }
        EXPECT_EQ(kinds, withClose ? closable : bare);
        if (withClose) {
            // Closing goes to its own handler and is no feedback, so the list of reports stays
            // empty.
            control.press(QuickActionKind::groupedCloseButton);
            EXPECT_EQ(control.closes, 1);
            EXPECT_TRUE(control.reports.empty());
        }
    }
}

TEST(FeedbackViewModel, QuickActionsOfAReleasedModelDoNothing) {
    ControlFixture control(false);
    // The copy keeps the actions alive after the model is released, so running them has to cope
    // with a model that no longer exists.
    const auto actions = control.model->actions();
    control.model.reset();
    for (const auto& action : actions) {
        action->action()();
    }
    EXPECT_TRUE(control.reports.empty());
}

} // namespace
} // namespace RuvoComponents
