#pragma once

#include <RuvoHarness/Model/AskUserOptions.hpp>
#include <RuvoHarness/Model/PermissionPrompter.hpp>
#include <RuvoHarness/Model/UserAnswer.hpp>

#include <optional>
#include <string>

namespace RuvoHarness {

/// How tools reach the person in front of the screen.
class UserInteractionDelegate : public PermissionPrompter {
public:
    /// Puts `question` to the user, with `context` as an optional preamble, and waits for the answer. Fails,
    /// normally with a `UserInteractionError`: `canceled` for a cancelled question, `invalidChoice` for an answer
    /// outside the offered choices, `noDelegateAvailable` when there is nobody to ask.
    [[nodiscard]] virtual UserAnswer askUser(const std::string& question, const AskUserOptions& options,
                                             const std::optional<std::string>& context) = 0;
};

} // namespace RuvoHarness
