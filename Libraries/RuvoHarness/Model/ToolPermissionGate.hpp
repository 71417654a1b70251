#pragma once

#include <RuvoHarness/Model/PermissionDecision.hpp>

namespace RuvoHarness {

struct ToolInvocation;
class ToolExecutionContext;

/// Decides, before the engine runs a tool call, whether the call may run.
class ToolPermissionGate {
public:
    virtual ~ToolPermissionGate() = default;

    /// May wait as long as it needs (it may ask the user). Never fails: a refusal is a decision to deny.
    [[nodiscard]] virtual PermissionDecision decide(const ToolInvocation& invocation,
                                                    const ToolExecutionContext& executionContext) = 0;
};

} // namespace RuvoHarness
