/*
 * Turns the declared parameters of a capability into a JSON Schema object, after the constructor
 * has checked that each required name is declared. jsonSchema calls parameterSchema for each
 * parameter, which writes the description and then visits the kind to reach the matching
 * addKindMembers overload. The overload for one-key objects calls parameterSchema again for its
 * members, so schemas nest as deep as the declarations do.
 */
#include <AgentAbilitiesCore/Catalog/CapabilitySchema.hpp>

#include <AgentAbilitiesCore/Catalog/Precondition.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <cstdint>
#include <variant>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;

namespace {

using Kind = CapabilityParameter::Kind;

// Takes any container of strings that has a size, such as the set of required names, and keeps its
// iteration order in the array.
Foundation::JSONArray strings(const auto& texts) {
    Foundation::JSONArray array;
    array.reserve(texts.size());
    for (const std::string& text : texts) {
        array.emplace_back(text);
    }
    return array;
}

// Declared ahead because the one-key object overload calls it, while its own body needs all the
// overloads.
CapabilityJSON parameterSchema(const CapabilityParameter& parameter);

void addKindMembers(Foundation::JSONObject& schema, const Kind::String& kind) {
    schema.insertOrAssign("type", "string");
    // Without a list of allowed values the "enum" member is left out and any string fits.
    if (kind.allowed) {
        schema.insertOrAssign("enum", strings(*kind.allowed));
    }
}

void addKindMembers(Foundation::JSONObject& schema, const Kind::Integer& kind) {
    schema.insertOrAssign("type", "integer");
    // JSON Schema counts both bounds as allowed: a range from 1 to 50 gives "minimum" 1 and
    // "maximum" 50. Without a range neither member is written.
    if (kind.range) {
        schema.insertOrAssign("minimum", kind.range->lowerBound);
        schema.insertOrAssign("maximum", kind.range->upperBound);
    }
}

void addKindMembers(Foundation::JSONObject& schema, const Kind::Boolean&) {
    schema.insertOrAssign("type", "boolean");
}

void addKindMembers(Foundation::JSONObject& schema, const Kind::StringArray& kind) {
    schema.insertOrAssign("type", "array");
    schema.insertOrAssign("items", Foundation::JSONObject{{"type", "string"}});
    schema.insertOrAssign("minItems", kind.minItems);
    schema.insertOrAssign("maxItems", kind.maxItems);
    schema.insertOrAssign("uniqueItems", true);
}

// Each element is a closed object whose properties are all strings. There is no "minItems", so an
// empty array fits the schema.
void addKindMembers(Foundation::JSONObject& schema, const Kind::ObjectArray& kind) {
    Foundation::JSONObject properties;
    for (const auto& [name, description] : kind.properties) {
        properties.insertOrAssign(name, Foundation::JSONObject{{"type", "string"}, {"description", description}});
    }
    schema.insertOrAssign("type", "array");
    schema.insertOrAssign("items", Foundation::JSONObject{{"type", "object"},
                                                          {"properties", std::move(properties)},
                                                          {"required", strings(kind.required)},
                                                          {"additionalProperties", false}});
    schema.insertOrAssign("maxItems", kind.maxItems);
    schema.insertOrAssign("uniqueItems", true);
}

void addKindMembers(Foundation::JSONObject& schema, const Kind::OneOfArray& kind) {
    schema.insertOrAssign("type", "array");
    schema.insertOrAssign("items", Foundation::JSONObject{{"type", "string"}, {"enum", strings(kind.allowed)}});
    schema.insertOrAssign("minItems", std::int64_t{1});
    // Distinct items from a list of three can number three at most, so the limit follows from the
    // list: three allowed values accept one to three items.
    schema.insertOrAssign("maxItems", static_cast<std::int64_t>(kind.allowed.size()));
    schema.insertOrAssign("uniqueItems", true);
}

void addKindMembers(Foundation::JSONObject& schema, const Kind::OneKeyObject& kind) {
    Foundation::JSONObject properties;
    for (const auto& [name, member] : kind.members) {
        properties.insertOrAssign(name, parameterSchema(member));
    }
    schema.insertOrAssign("type", "object");
    schema.insertOrAssign("properties", std::move(properties));
    schema.insertOrAssign("additionalProperties", false);
    // Together with the upper limit this demands exactly one member: with names a and b declared,
    // an object with only a fits, while an empty one or one with both does not.
    schema.insertOrAssign("minProperties", std::int64_t{1});
    schema.insertOrAssign("maxProperties", std::int64_t{1});
}

CapabilityJSON parameterSchema(const CapabilityParameter& parameter) {
    Foundation::JSONObject schema;
    schema.insertOrAssign("description", parameter.summary());
    // The overload is resolved for each alternative at compile time, so a new kind needs an
    // addKindMembers of its own.
    std::visit([&schema](const auto& kind) { addKindMembers(schema, kind); }, parameter.kind().storage());
    return schema;
}

} // namespace

CapabilitySchema::CapabilitySchema(Parameters parameters, std::set<std::string> required)
    : parameters_(std::move(parameters)), required_(std::move(required)) {
    // Reads the members, not the arguments, which have already been moved from. An empty required
    // set passes without a check, as the constant with no parameters relies on.
    for (const auto& name : required_) {
        if (!parameters_.contains(name)) {
            detail::preconditionFailure("CapabilitySchema: required name \"" + name + "\" is not a parameter");
        }
    }
}

// Each property is keyed by its parameter's name, and unknown arguments are ruled out by the
// closing member. For one required parameter "limit", "properties" has the key "limit" and
// "required" is ["limit"].
CapabilityJSON CapabilitySchema::jsonSchema() const {
    Foundation::JSONObject properties;
    properties.reserve(parameters_.size());
    for (const auto& [name, parameter] : parameters_) {
        properties.insertOrAssign(name, parameterSchema(parameter));
    }
    // A std::set iterates in ascending byte order, the order "required" lists its names in.
    return Foundation::JSONObject{{"type", "object"},
                                  {"properties", std::move(properties)},
                                  {"required", strings(required_)},
                                  {"additionalProperties", false}};
}

} // namespace AgentAbilitiesCore

std::size_t
std::hash<AgentAbilitiesCore::CapabilitySchema>::operator()(const AgentAbilitiesCore::CapabilitySchema& schema) const {
    Platform::Foundation::Hasher hasher;
    // Each size goes in before its entries, which marks where the parameters end and the required
    // names begin. Both containers iterate in sorted order, so equal schemas feed the hasher the
    // same sequence.
    hasher.combine(schema.parameters().size());
    for (const auto& [name, parameter] : schema.parameters()) {
        hasher.combine(name).combine(std::hash<AgentAbilitiesCore::CapabilityParameter>{}(parameter));
    }
    hasher.combine(schema.required().size());
    for (const auto& name : schema.required()) {
        hasher.combine(name);
    }
    return hasher.finalize();
}
