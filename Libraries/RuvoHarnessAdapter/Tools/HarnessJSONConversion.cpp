/*
 * Translates JSON trees between the harness's value type and those of the MCP host and the
 * capability layer. Each converter switches on the value's kind, copies scalars straight over and
 * recurses into arrays and objects, so the result is a new tree and the source is left unchanged.
 * Integers and floating-point numbers have separate cases throughout, which keeps a whole number
 * from turning into a double on the way. Recursion goes as deep as the input is nested.
 */
#include <RuvoHarnessAdapter/Tools/HarnessJSONConversion.hpp>

#include <utility>
#include <vector>

namespace RuvoHarnessAdapter {

using MCPHostService::MCPJSONObject;
using MCPHostService::MCPJSONValue;
using RuvoHarness::JSONValue;

// The kind decides which accessor is dereferenced, so each case must keep to the accessor of its
// own kind.
JSONValue harnessJSONValue(const MCPJSONValue& value) {
    switch (value.kind()) {
    case MCPJSONValue::Kind::null:
        return JSONValue(nullptr);
    case MCPJSONValue::Kind::boolean:
        return JSONValue(*value.boolValue());
    case MCPJSONValue::Kind::integer:
        return JSONValue(*value.integerValue());
    case MCPJSONValue::Kind::number:
        return JSONValue(*value.numberValue());
    case MCPJSONValue::Kind::string:
        return JSONValue(*value.stringValue());
    case MCPJSONValue::Kind::array: {
        JSONValue::Array array;
        array.reserve(value.arrayValue()->size());
        for (const auto& element : *value.arrayValue()) {
            array.push_back(harnessJSONValue(element));
        }
        return JSONValue(std::move(array));
    }
    case MCPJSONValue::Kind::object: {
        JSONValue::Object object;
        for (const auto& [key, member] : *value.objectValue()) {
            object.emplace(key, harnessJSONValue(member));
        }
        return JSONValue(std::move(object));
    }
    }
    // Every case above returns, so this is reached only for a kind that none of them names, and
    // such a value becomes null.
    return JSONValue(nullptr);
}

// Works in turns with `mcpJSONValue`: for {"a": {"b": 1}} this function hands the inner object to
// `mcpJSONValue`, which calls back here for "b". Members are collected in the order in which the
// harness object iterates, and an empty object gives an empty member list.
MCPJSONObject mcpJSONObject(const JSONValue::Object& object) {
    std::vector<MCPJSONObject::Member> members;
    members.reserve(object.size());
    for (const auto& [key, member] : object) {
        members.emplace_back(key, mcpJSONValue(member));
    }
    return MCPJSONObject(std::move(members));
}

// Arrays are handled here by direct recursion, while objects go through `mcpJSONObject`, which
// `CapabilityTool::execute` also calls directly for the top-level arguments.
MCPJSONValue mcpJSONValue(const JSONValue& value) {
    switch (value.kind()) {
    case JSONValue::Kind::null:
        return MCPJSONValue(nullptr);
    case JSONValue::Kind::bool_:
        return MCPJSONValue(*value.boolValue());
    case JSONValue::Kind::int_:
        return MCPJSONValue(*value.intValue());
    case JSONValue::Kind::double_:
        return MCPJSONValue(*value.doubleValue());
    case JSONValue::Kind::string:
        return MCPJSONValue(*value.ifString());
    case JSONValue::Kind::array: {
        MCPJSONValue::Array array;
        array.reserve(value.ifArray()->size());
        for (const auto& element : *value.ifArray()) {
            array.push_back(mcpJSONValue(element));
        }
        return MCPJSONValue(std::move(array));
    }
    case JSONValue::Kind::object:
        return MCPJSONValue(mcpJSONObject(*value.ifObject()));
    }
    return MCPJSONValue(nullptr);
}

// Used by `CardSelectionRead` for the filter and view arguments, which may be nested. Unlike the
// MCP direction, objects are built in place, so the function recurses only into itself.
AgentAbilitiesCore::CapabilityJSON capabilityJSON(const JSONValue& value) {
    using Platform::Foundation::JSONArray;
    using Platform::Foundation::JSONObject;
    using CapabilityJSON = AgentAbilitiesCore::CapabilityJSON;
    switch (value.kind()) {
    case JSONValue::Kind::null:
        return CapabilityJSON(nullptr);
    case JSONValue::Kind::bool_:
        return CapabilityJSON(*value.boolValue());
    case JSONValue::Kind::int_:
        return CapabilityJSON(*value.intValue());
    case JSONValue::Kind::double_:
        return CapabilityJSON(*value.doubleValue());
    case JSONValue::Kind::string:
        return CapabilityJSON(*value.ifString());
    case JSONValue::Kind::array: {
        JSONArray array;
        array.reserve(value.ifArray()->size());
        for (const auto& element : *value.ifArray()) {
            array.push_back(capabilityJSON(element));
        }
        return CapabilityJSON(std::move(array));
    }
    case JSONValue::Kind::object: {
        JSONObject object;
        object.reserve(value.ifObject()->size());
        for (const auto& [key, member] : *value.ifObject()) {
            object.insertOrAssign(key, capabilityJSON(member));
        }
        return CapabilityJSON(std::move(object));
    }
    }
    // As in the other converters, a kind without a case of its own ends up as null instead of
    // raising an error.
    return CapabilityJSON(nullptr);
}

} // namespace RuvoHarnessAdapter
