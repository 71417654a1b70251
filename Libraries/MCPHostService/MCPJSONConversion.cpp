/*
 * Rebuilds a JSON tree as the other value type, one case at a time. The value and object functions
 * of each direction call each other for every nested member, so the recursion goes as deep as the
 * document nests. The input is left unchanged and the result shares no arrays or objects with it.
 */
#include <MCPHostService/MCPJSONConversion.hpp>

namespace MCPHostService {

namespace Foundation = Platform::Foundation;

MCPJSONValue mcpJSONValue(const Foundation::JSONValue& value) {
    using Kind = Foundation::JSONValue::Kind;
    // The kind picks the accessor, so each dereference below reads the case that is present.
    switch (value.kind()) {
    case Kind::null:
        return MCPJSONValue();
    case Kind::boolean:
        return MCPJSONValue(*value.boolValue());
    case Kind::integer:
        return MCPJSONValue(*value.intValue());
    case Kind::number:
        return MCPJSONValue(*value.doubleValue());
    case Kind::string:
        return MCPJSONValue(std::string(*value.stringValue()));
    case Kind::array: {
        MCPJSONValue::Array elements;
        elements.reserve(value.arrayValue()->size());
        for (const Foundation::JSONValue& element : *value.arrayValue()) {
            elements.push_back(mcpJSONValue(element));
        }
        return MCPJSONValue(std::move(elements));
    }
    case Kind::object:
        return MCPJSONValue(mcpJSONObject(*value.objectValue()));
    }
    return MCPJSONValue();
}

MCPJSONObject mcpJSONObject(const Foundation::JSONObject& object) {
    // Collected in a vector first, because an `MCPJSONObject` takes its members at construction.
    // That constructor merges equivalent keys, so the result can have fewer members than `object`.
    std::vector<MCPJSONObject::Member> members;
    members.reserve(object.size());
    for (const auto& [key, member] : object) {
        members.emplace_back(key, mcpJSONValue(member));
    }
    return MCPJSONObject(std::move(members));
}

Foundation::JSONValue jsonValue(const MCPJSONValue& value) {
    using Kind = MCPJSONValue::Kind;
    // Integer and number stay separate cases here too: 7 comes back as an integer and 7.0 as a
    // number.
    switch (value.kind()) {
    case Kind::null:
        return Foundation::JSONValue();
    case Kind::boolean:
        return Foundation::JSONValue(*value.boolValue());
    case Kind::integer:
        return Foundation::JSONValue(*value.integerValue());
    case Kind::number:
        return Foundation::JSONValue(*value.numberValue());
    case Kind::string:
        return Foundation::JSONValue(*value.stringValue());
    case Kind::array: {
        Foundation::JSONArray elements;
        elements.reserve(value.arrayValue()->size());
        for (const MCPJSONValue& element : *value.arrayValue()) {
            elements.push_back(jsonValue(element));
        }
        return Foundation::JSONValue(std::move(elements));
    }
    case Kind::object:
        return Foundation::JSONValue(jsonObject(*value.objectValue()));
    }
    return Foundation::JSONValue();
}

// Keeps every member, unlike the opposite direction, and inserts them in the order `object` holds
// them.
Foundation::JSONObject jsonObject(const MCPJSONObject& object) {
    Foundation::JSONObject result;
    result.reserve(object.size());
    // The keys are unique as text, so they are unique as bytes too.
    for (const auto& [key, member] : object) {
        result.insertOrAssign(key, jsonValue(member));
    }
    return result;
}

} // namespace MCPHostService
