#pragma once

#include <RuvoDesignKit/Feedback/Feedback.hpp>

#include <variant>

namespace RuvoComponents::Feedback {

using Kind = RuvoDesignKit::Feedback::Kind;
using Suggestion = RuvoDesignKit::Feedback::Suggestion;
using FeedbackFormAction = RuvoDesignKit::Feedback::FeedbackFormAction;

/// Everything a feedback control with like and dislike buttons and a form reports.
class CombinedAction {
public:
    using CloseFeedback = FeedbackFormAction::CloseFeedback;
    using Submit = FeedbackFormAction::Submit;
    using OpenFeedback = FeedbackFormAction::OpenFeedback;
    struct Like {
        friend bool operator==(Like, Like) = default;
    };
    struct Dislike {
        friend bool operator==(Dislike, Dislike) = default;
    };
    using Value = std::variant<CloseFeedback, Submit, Like, Dislike, OpenFeedback>;

    /// The form was hidden: whether something had been submitted since it was shown, and whether its own close
    /// button hid it.
    [[nodiscard]] static CombinedAction closeFeedback(bool isFeedbackSubmitted, bool closeButtonTapped) {
        return CombinedAction(CloseFeedback{isFeedbackSubmitted, closeButtonTapped});
    }
    [[nodiscard]] static CombinedAction submit(Kind kind) { return CombinedAction(Submit{std::move(kind)}); }
    [[nodiscard]] static CombinedAction like() { return CombinedAction(Like{}); }
    [[nodiscard]] static CombinedAction dislike() { return CombinedAction(Dislike{}); }
    [[nodiscard]] static CombinedAction openFeedback() { return CombinedAction(OpenFeedback{}); }
    /// The form's action of the same name, carrying the same values.
    [[nodiscard]] static CombinedAction from(const FeedbackFormAction& action);

    [[nodiscard]] const Value& value() const { return value_; }

    friend bool operator==(const CombinedAction&, const CombinedAction&) = default;

private:
    explicit CombinedAction(Value value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace RuvoComponents::Feedback
