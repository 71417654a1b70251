/*
 * Answers every permission request with the same allow decision, reading neither the invocation
 * nor the context, so no call is refused here.
 */
#include <RuvoHarnessAdapter/Control/ChatToolPermissionGate.hpp>

namespace RuvoHarnessAdapter {

RuvoHarness::PermissionDecision ChatToolPermissionGate::decide(const RuvoHarness::ToolInvocation&,
                                                               const RuvoHarness::ToolExecutionContext&) {
    return RuvoHarness::PermissionDecision::allow(RuvoHarness::PermissionDecision::Reason::allowedByAllowList);
}

} // namespace RuvoHarnessAdapter
