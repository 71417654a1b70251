#pragma once

#include <CleanupLinkCore/Wire/BridgeQuestion.hpp>

#include <span>
#include <string>

namespace SparrowickRSkill {

/// The four texts of the confirmation shown for a question of the worker.
struct WorkerQuestionPrompt {
    std::string title;
    std::string message;
    std::string confirmLabel;
    std::string declineLabel;

    explicit WorkerQuestionPrompt(const CleanupLinkCore::BridgeQuestion& question);

    /// The applications as one phrase, in the question's order.
    [[nodiscard]] static std::string appList(std::span<const std::string> names);

    friend bool operator==(const WorkerQuestionPrompt&, const WorkerQuestionPrompt&) = default;
};

} // namespace SparrowickRSkill
