#pragma once

#include <RuvoDomain/Chat/ReplyVote.hpp>

#include <optional>

namespace RuvoComponents {

/// What a reply's action bar and feedback form need of the reply's feedback model: its vote, the two vote actions
/// and whether the reason form is shown. Main thread only.
class ReplyFeedbackControls {
public:
    virtual ~ReplyFeedbackControls() = default;

    /// The current vote; reading it inside an observation tracking observes it.
    [[nodiscard]] virtual std::optional<RuvoDomain::ReplyVote> vote() const = 0;
    virtual void voteUp() = 0;
    virtual void voteDown() = 0;
    /// Whether the reason form is shown; the first read makes the form.
    [[nodiscard]] virtual bool isFormShown() = 0;

protected:
    ReplyFeedbackControls() = default;
    ReplyFeedbackControls(const ReplyFeedbackControls&) = default;
    ReplyFeedbackControls& operator=(const ReplyFeedbackControls&) = default;
};

} // namespace RuvoComponents
