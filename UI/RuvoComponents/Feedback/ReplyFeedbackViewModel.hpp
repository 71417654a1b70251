#pragma once

#include <RuvoComponents/Feedback/FeedbackFormViewModel.hpp>

#include <RuvoDomain/Chat/ReplyFeedback.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace RuvoComponents {

/// The vote on one assistant reply with the reason form of a down vote. Every change of the vote goes to
/// `onChange`; a reason chosen in the form follows a down vote as a second report. Held in a `std::shared_ptr`:
/// the form's handler holds it weakly. Main thread only.
class ReplyFeedbackViewModel : public std::enable_shared_from_this<ReplyFeedbackViewModel> {
public:
    using OnChange = std::function<void(const RuvoDomain::ReplyFeedback&)>;

    /// `vote`: the one already stored for the reply. `clock` times the form's automatic close.
    ReplyFeedbackViewModel(std::optional<RuvoDomain::ReplyVote> vote, OnChange onChange,
                           std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

    [[nodiscard]] std::optional<RuvoDomain::ReplyVote> vote() const { return vote_.get(); }
    /// The reason form, made on the first read: one chip per reason, no text row.
    [[nodiscard]] FeedbackFormViewModel& form();
    [[nodiscard]] std::shared_ptr<FeedbackFormViewModel> sharedForm();

    void voteUp();
    void voteDown();

private:
    void setVote(std::optional<RuvoDomain::ReplyVote> vote);
    void formAction(const Feedback::FeedbackFormAction& action);

    Platform::Concurrency::Observed<std::optional<RuvoDomain::ReplyVote>> vote_;
    std::shared_ptr<FeedbackFormViewModel> form_;
    OnChange onChange_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
};

} // namespace RuvoComponents
