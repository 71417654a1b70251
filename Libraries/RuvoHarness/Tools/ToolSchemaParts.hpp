#pragma once

#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/ToolResultFailure.hpp>
#include <RuvoHarness/Tools/ToolOutcome.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

// The pieces the built-in tools build their input schemas and expected failures from.
namespace RuvoHarness::ToolSchemaParts {

/// One schema property: its JSON type and the description the model reads.
[[nodiscard]] inline JSONValue::Object property(const char* type, std::string description) {
    return JSONValue::Object{{"type", type}, {"description", std::move(description)}};
}

/// An object schema with its required keys and untyped-description properties given as (key, JSON type).
[[nodiscard]] inline JSONValue object(std::initializer_list<const char*> required,
                                      std::initializer_list<std::pair<const char*, const char*>> properties) {
    JSONValue::Array requiredKeys(required.begin(), required.end());
    JSONValue::Object members;
    for (const auto& [key, type] : properties) {
        members.emplace(key, JSONValue::Object{{"type", type}});
    }
    return JSONValue::Object{{"type", "object"}, {"required", std::move(requiredKeys)}, {"properties", members}};
}

/// An expected failure the model can recover from.
[[nodiscard]] inline ToolOutcome recoverableFailure(const ToolResultFailure::Kind& kind, std::string message) {
    return ToolOutcome::failure(kind, std::move(message), true, std::nullopt);
}

} // namespace RuvoHarness::ToolSchemaParts
