#pragma once

#include <RuvoHarness/Model/ToolPermissionGate.hpp>

namespace RuvoHarnessAdapter {

/// The chat's permission gate: allows every call, on the allow list's reason.
///
/// This is safe only because a chat's registry holds no built-in shell, write, edit or web tool: it holds the
/// informational tools, "Skill", "AskUser" and the capability tools, whose mutating steps are confirmed by the user
/// on the app's cards. The chat engine wiring keeps it so and tests that no such tool reaches a chat registry;
/// a registry that gains one needs a gate that asks.
class ChatToolPermissionGate final : public RuvoHarness::ToolPermissionGate {
public:
    [[nodiscard]] RuvoHarness::PermissionDecision decide(const RuvoHarness::ToolInvocation& invocation,
                                                         const RuvoHarness::ToolExecutionContext& context) override;
};

} // namespace RuvoHarnessAdapter
