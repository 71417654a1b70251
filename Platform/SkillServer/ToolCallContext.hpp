#pragma once

#include <Platform/SkillServer/ConfirmationPrompt.hpp>
#include <Platform/SkillServer/RSkillProgressReporter.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform::SkillServer {

/// What the server loop hands a tool call besides its arguments. Copies share the reporter and the prompt.
struct ToolCallContext {
    /// Blocks until the user answers; no answer when the host could not ask.
    using PromptFunction = std::function<std::optional<ConfirmationAnswer>(const ConfirmationPrompt& prompt)>;

    /// None when the agent host takes no progress.
    std::shared_ptr<RSkillProgressReporter> progress;
    /// None when the agent host cannot prompt the user.
    PromptFunction prompt;

    /// Asks through `prompt`; without one nothing is asked and there is no answer.
    [[nodiscard]] std::optional<ConfirmationAnswer> confirm(std::optional<std::string> title, std::string message,
                                                            std::optional<std::string> confirmLabel,
                                                            std::optional<std::string> declineLabel) const {
        if (!prompt) {
            return std::nullopt;
        }
        return prompt(
            ConfirmationPrompt{std::move(title), std::move(message), std::move(confirmLabel), std::move(declineLabel)});
    }
};

} // namespace Platform::SkillServer
