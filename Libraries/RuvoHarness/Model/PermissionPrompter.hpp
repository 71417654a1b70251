#pragma once

#include <RuvoHarness/Model/PromptDecision.hpp>

namespace RuvoHarness {

struct ToolInvocation;

/// Asks the user whether a tool call may run.
class PermissionPrompter {
public:
    virtual ~PermissionPrompter() = default;

    /// Waits for as long as the user takes.
    [[nodiscard]] virtual PromptDecision promptForPermission(const ToolInvocation& invocation) = 0;
};

} // namespace RuvoHarness
