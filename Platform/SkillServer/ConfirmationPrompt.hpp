#pragma once

#include <optional>
#include <string>

namespace Platform::SkillServer {

/// A question put to the user through the agent host; labels left out take the host's own.
struct ConfirmationPrompt {
    std::optional<std::string> title;
    std::string message;
    std::optional<std::string> confirmLabel;
    std::optional<std::string> declineLabel;

    friend bool operator==(const ConfirmationPrompt&, const ConfirmationPrompt&) = default;
};

/// The user's answer. Only `allowed` allows; the others, and no answer at all, do not.
enum class ConfirmationAnswer { allowed, declined, cancelled };

[[nodiscard]] constexpr bool allows(const std::optional<ConfirmationAnswer>& answer) noexcept {
    return answer == ConfirmationAnswer::allowed;
}

} // namespace Platform::SkillServer
