#pragma once

#include <RuvoHarnessAdapter/Control/TurnController.hpp>

#include <RuvoHarness/Model/APIClient.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <memory>

namespace RuvoHarnessAdapter {

/// Puts a chat's tools and model client under its turn controller. The engine wiring registers every tool, then
/// wraps them, then builds the engine with the wrapped client, the registry and a `ChatToolPermissionGate`.
namespace HarnessControl {

/// Replaces every tool of `registry` by a `ControlledTool` under `controller` and registers the traits of every
/// tool that carries them. Whether results remind of the card is fixed now, for all tools at once; tools that are
/// already controlled are left alone, so a second call changes nothing.
void wrapTools(RuvoHarness::ToolRegistry& registry, const std::shared_ptr<TurnController>& controller);

/// `client` under `controller`.
[[nodiscard]] std::shared_ptr<RuvoHarness::APIClient> client(std::shared_ptr<RuvoHarness::APIClient> client,
                                                             std::shared_ptr<TurnController> controller);

} // namespace HarnessControl

} // namespace RuvoHarnessAdapter
