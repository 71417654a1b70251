/*
 * Turns taps on the two votes into an observed vote and reports through one callback. Each vote
 * method writes the vote before it calls the callback, so a listener that reads the vote back sees
 * the new value. A down vote opens the reason form last, and the form's submit comes back to
 * `formAction`, which turns the chip's id into a reason again.
 */
#include <RuvoComponents/Feedback/ReplyFeedbackViewModel.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <string>
#include <utility>
#include <vector>

namespace RuvoComponents {

using RuvoDomain::ReplyFeedback;
using RuvoDomain::ReplyFeedbackReason;
using RuvoDomain::ReplyVote;

namespace {

const std::string& reasonTitle(ReplyFeedbackReason reason) {
    namespace Reason = RuvoComponentsStrings::Chat::ReplyFeedback::Reason;
    switch (reason) {
    case ReplyFeedbackReason::notWhatAsked:
        return Reason::notWhatAsked();
    case ReplyFeedbackReason::inaccurate:
        return Reason::inaccurate();
    case ReplyFeedbackReason::wrongItems:
        return Reason::wrongItems();
    case ReplyFeedbackReason::slow:
        return Reason::slow();
    case ReplyFeedbackReason::unclear:
        return Reason::unclear();
    case ReplyFeedbackReason::other:
        break;
    }
    return Reason::other();
}

std::vector<Feedback::Suggestion> reasonSuggestions() {
    std::vector<Feedback::Suggestion> suggestions;
    int index = 0;
    for (const ReplyFeedbackReason reason : RuvoDomain::allReplyFeedbackReasons) {
        // The id is the reason's position in `allReplyFeedbackReasons`, and `formAction` indexes
        // the same array with it: the third reason gets id 2 and is read back as element 2.
        // Filtering or reordering the chips here would report the wrong reason.
        suggestions.push_back(
            {reasonTitle(reason), index++,
             RuvoDesignKit::RuvoAXID::FeedbackForm::reasonIdentifier(Platform::Foundation::rawValue(reason))});
    }
    return suggestions;
}

} // namespace

ReplyFeedbackViewModel::ReplyFeedbackViewModel(std::optional<ReplyVote> vote, OnChange onChange,
                                               std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : vote_(vote), onChange_(std::move(onChange)), clock_(std::move(clock)) {}

std::shared_ptr<FeedbackFormViewModel> ReplyFeedbackViewModel::sharedForm() {
    if (!form_) {
        // Not built in the constructor, where `weak_from_this` is still empty and the handler
        // could never reach the model. A strong capture would make a cycle, as the model owns the
        // form.
        form_ = std::make_shared<FeedbackFormViewModel>(
            reasonSuggestions(), false,
            [weak = weak_from_this()](const Feedback::FeedbackFormAction& action) {
                if (auto self = weak.lock()) {
                    self->formAction(action);
                }
            },
            clock_);
    }
    return form_;
}

FeedbackFormViewModel& ReplyFeedbackViewModel::form() {
    return *sharedForm();
}

void ReplyFeedbackViewModel::formAction(const Feedback::FeedbackFormAction& action) {
    const auto* submit = std::get_if<Feedback::FeedbackFormAction::Submit>(&action.value());
    // A reason counts only while the vote is down; a submit that comes after the vote was
    // withdrawn or turned is dropped.
    if (!submit || vote_.get() != ReplyVote::down) {
        return;
    }
    const Feedback::Suggestion* suggestion = submit->kind.suggestionValue();
    if (!suggestion || suggestion->id < 0 ||
        std::size_t(suggestion->id) >= RuvoDomain::allReplyFeedbackReasons.size()) {
        return;
    }
    if (onChange_) {
        onChange_(ReplyFeedback::down(RuvoDomain::allReplyFeedbackReasons[std::size_t(suggestion->id)]));
    }
}

void ReplyFeedbackViewModel::setVote(std::optional<ReplyVote> vote) {
    if (vote_.get() != vote) {
        vote_.set(vote);
    }
}

void ReplyFeedbackViewModel::voteUp() {
    form().close(false);
    // Read before the vote changes, since it also picks the report: up on up clears the vote, up
    // on down or on no vote gives up.
    const bool undo = vote_.get() == ReplyVote::up;
    setVote(undo ? std::nullopt : std::optional(ReplyVote::up));
    if (onChange_) {
        onChange_(undo ? ReplyFeedback::cleared() : ReplyFeedback::up());
    }
}

void ReplyFeedbackViewModel::voteDown() {
    if (vote_.get() == ReplyVote::down) {
        form().close(false);
        setVote(std::nullopt);
        if (onChange_) {
            onChange_(ReplyFeedback::cleared());
        }
        return;
    }
    setVote(ReplyVote::down);
    if (onChange_) {
        onChange_(ReplyFeedback::down(std::nullopt));
    }
    // The vote is already down here, which `formAction` requires before it lets a reason through.
    form().show();
}

} // namespace RuvoComponents
