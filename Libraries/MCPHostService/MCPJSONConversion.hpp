#pragma once

#include <MCPHostService/MCPJSONValue.hpp>

#include <Platform/Foundation/JSONValue.hpp>

// The one pair of conversions between the MCP records' value and the JSON core's value, which is also the
// capability JSON value and the value the MCP wire layer carries. Case for case at every depth: an integer stays an
// integer and a double a number; keys and text bytes are unchanged. JSON text has no raw-data form, so no case
// converts to or from bytes.
//
// The core's object keys are unique byte for byte, the MCP object's as Unicode text: two keys that differ only in
// normalisation become one member, under the first key with the later value.
namespace MCPHostService {

[[nodiscard]] MCPJSONValue mcpJSONValue(const Platform::Foundation::JSONValue& value);
[[nodiscard]] MCPJSONObject mcpJSONObject(const Platform::Foundation::JSONObject& object);

[[nodiscard]] Platform::Foundation::JSONValue jsonValue(const MCPJSONValue& value);
[[nodiscard]] Platform::Foundation::JSONObject jsonObject(const MCPJSONObject& object);

} // namespace MCPHostService
