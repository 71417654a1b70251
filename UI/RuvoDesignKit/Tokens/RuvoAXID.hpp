#pragma once

#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// The accessibility identifiers and values the assistant's views expose, never localized. Widgets apply them with
/// `Platform::Views::setAccessibilityIdentifier` and `setAccessibilityValue`.
namespace RuvoAXID {

namespace CodeBlock {
inline constexpr std::string_view view = "Ruvo.CodeBlock";
} // namespace CodeBlock

namespace Chat {
inline constexpr std::string_view toolCallCard = "Ruvo.ToolCallCard";
inline constexpr std::string_view toolCallRow = "Ruvo.ToolCallCard.row";
/// Values of the tool-call card while its turn runs and once it has finished.
inline constexpr std::string_view toolCallCardRunningValue = "running";
inline constexpr std::string_view toolCallCardFinishedValue = "finished";
inline constexpr std::string_view typingIndicator = "Ruvo.TypingIndicator";
inline constexpr std::string_view assistantMessage = "Ruvo.AssistantMessage";
inline constexpr std::string_view actionBar = "Ruvo.MessageActionBar";
inline constexpr std::string_view likeButton = "Ruvo.MessageActionBar.like";
inline constexpr std::string_view dislikeButton = "Ruvo.MessageActionBar.dislike";
/// The value of the vote button the user chose; the other one carries an empty value.
inline constexpr std::string_view chosenVoteValue = "chosen";
} // namespace Chat

namespace FeedbackForm {
inline constexpr std::string_view view = "Ruvo.FeedbackForm";
inline constexpr std::string_view close = "Ruvo.FeedbackForm.close";
/// The prefix of the reason options' identifiers.
inline constexpr std::string_view reason = "Ruvo.FeedbackForm.reason";

/// The identifier of the reason option with `code`: the prefix, ".", the code.
[[nodiscard]] std::string reasonIdentifier(std::string_view code);
} // namespace FeedbackForm

} // namespace RuvoAXID

} // namespace RuvoDesignKit
