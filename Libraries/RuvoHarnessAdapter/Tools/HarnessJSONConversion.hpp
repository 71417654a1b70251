#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <MCPHostService/MCPJSONValue.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>

// Conversions between the harness's JSON value and the MCP records' and the capability layer's values. Case for
// case at every depth: an integer stays an integer and a double a number; keys and text bytes are unchanged.
namespace RuvoHarnessAdapter {

[[nodiscard]] RuvoHarness::JSONValue harnessJSONValue(const MCPHostService::MCPJSONValue& value);
[[nodiscard]] MCPHostService::MCPJSONValue mcpJSONValue(const RuvoHarness::JSONValue& value);
[[nodiscard]] MCPHostService::MCPJSONObject mcpJSONObject(const RuvoHarness::JSONValue::Object& object);
[[nodiscard]] AgentAbilitiesCore::CapabilityJSON capabilityJSON(const RuvoHarness::JSONValue& value);

} // namespace RuvoHarnessAdapter
