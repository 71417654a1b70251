/*
 * Turns feedback actions and reply feedback into short strings that tests can compare as plain
 * text. A form action is first converted to the combined action and shares its overload, which in
 * turn calls the kind overload for a submission. The variants are told apart at compile time
 * inside a visitor.
 */
#pragma once

#include <RuvoComponents/Feedback/CombinedAction.hpp>

#include <RuvoDomain/Chat/ReplyFeedback.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <string>
#include <variant>

namespace RuvoComponents::Testing {

/// Short texts of the reported actions, so that a table lists them as written in the design.
inline std::string describe(const Feedback::Kind& kind) {
    // A kind without text must hold a suggestion, because the suggestion pointer is dereferenced
    // unchecked. Suggestion 3 gives suggestion(3).
    if (const auto* text = kind.textValue()) {
        return "text(\"" + *text + "\")";
    }
    return "suggestion(" + std::to_string(kind.suggestionValue()->id) + ")";
}

inline std::string describe(const Feedback::CombinedAction& action) {
    using Action = Feedback::CombinedAction;
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Action::CloseFeedback>) {
                return std::string("closeFeedback(") + (value.isFeedbackSubmitted ? "true" : "false") + ", " +
                       (value.closeButtonTapped ? "true" : "false") + ")";
            } else if constexpr (std::is_same_v<T, Action::Submit>) {
                return "submit(" + describe(value.kind) + ")";
            } else if constexpr (std::is_same_v<T, Action::Like>) {
                return "like";
            } else if constexpr (std::is_same_v<T, Action::Dislike>) {
                return "dislike";
            } else {
                // The last branch has no type test, so an alternative added to the action would
                // also be written as openFeedback until it gets its own branch.
                return "openFeedback";
            }
        },
        action.value());
}

inline std::string describe(const Feedback::FeedbackFormAction& action) {
    return describe(Feedback::CombinedAction::from(action));
}

inline std::string describe(const RuvoDomain::ReplyFeedback& feedback) {
    using RuvoDomain::ReplyFeedback;
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, ReplyFeedback::Up>) {
                return "up";
            } else if constexpr (std::is_same_v<T, ReplyFeedback::Cleared>) {
                return "cleared";
            } else {
                // A thumbs-down without a reason is written down(none), which keeps it distinct
                // from one with a reason's raw value.
                return "down(" + (value.reason ? std::string(Platform::Foundation::rawValue(*value.reason)) : "none") +
                       ")";
            }
        },
        feedback.value());
}

} // namespace RuvoComponents::Testing
