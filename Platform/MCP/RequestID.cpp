/*
 * Converts request identifiers from and to JSON, keeping integers and strings distinct.
 */
#include <Platform/MCP/RequestID.hpp>

namespace Platform::MCP {

// Checking the kind first makes each dereference valid; any other kind gives none.
std::optional<RequestID> RequestID::from(const Foundation::JSONValue& value) {
    switch (value.kind()) {
    case Foundation::JSONValue::Kind::integer:
        return RequestID(*value.intValue());
    case Foundation::JSONValue::Kind::string:
        return RequestID(*value.stringValue());
    default:
        return std::nullopt;
    }
}

// The visitor keeps the held type: 7 becomes a number, "7" a string.
Foundation::JSONValue RequestID::json() const {
    return std::visit([](const auto& id) { return Foundation::JSONValue(id); }, value_);
}

} // namespace Platform::MCP
