/*
 * Renders a tool definition as one JSON document and reads the golden text to hold against it. A
 * definition is built up from small converters for traits, host variants and scan speed, then
 * encoded with fixed formatting. The golden file is read back byte for byte, so the two sides can
 * be compared as whole strings and a difference in spacing or key order counts as much as one in
 * content.
 */
#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <fstream>
#include <sstream>
#include <string>

// Tool definitions against golden JSON files (Golden/Tool*.json): the definition-level fields and, per host, the
// summary, the input schema as models receive it, the traits and the failure flag. Absent values are null.
namespace ToolGoldens {

using namespace AgentAbilitiesCore;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;

// The set iterates in its own sort order, so the array does not depend on the order in which
// traits were added. An empty set gives an empty array, not null.
inline CapabilityJSON traitsJSON(const std::set<ToolTrait>& traits) {
    JSONArray array;
    for (const auto trait : traits) {
        array.emplace_back(Platform::Foundation::rawValue(trait));
    }
    return array;
}

inline CapabilityJSON variantJSON(const std::optional<ToolHostVariant>& variant) {
    // A host without a variant keeps its key with a null value, so losing a variant shows up as a
    // changed line.
    if (!variant) {
        return nullptr;
    }
    return JSONObject{{"summary", variant->summary},
                      {"inputSchema", variant->inputSchema.jsonSchema()},
                      {"traits", traitsJSON(variant->traits)},
                      {"answersFailuresAsData", variant->answersFailuresAsData}};
}

inline CapabilityJSON speedJSON(const ScanSpeed& speed) {
    // The parameter case is asked first because it needs an object: a speed that is slow without
    // "path" becomes {"slowWithout": "path"}, while the other speeds become plain words.
    if (const auto* parameter = speed.slowWithoutParameter()) {
        return JSONObject{{"slowWithout", *parameter}};
    }
    return speed == ScanSpeed::slow() ? "slow" : "quick";
}

inline CapabilityJSON definitionJSON(const ToolDefinition& definition) {
    // The ids keep the order of the definition; the encoder sorts object keys, not array elements,
    // so reordering them changes the output.
    JSONArray replaces;
    for (const auto& id : definition.replaces) {
        replaces.emplace_back(id.rawValue());
    }
    return JSONObject{
        {"id", definition.id.rawValue()},
        {"effect", Platform::Foundation::rawValue(definition.effect)},
        {"resultKind", definition.resultKind ? CapabilityJSON(Platform::Foundation::rawValue(*definition.resultKind))
                                             : CapabilityJSON(nullptr)},
        {"isEnabled", definition.isEnabled},
        {"traits", traitsJSON(definition.traits)},
        {"replaces", std::move(replaces)},
        {"speed", speedJSON(definition.speed)},
        {"rSkill", variantJSON(definition.rSkill)},
        {"chat", variantJSON(definition.chat)},
    };
}

/// Pretty, keys sorted, "/" bare, with the final line feed the golden files end with.
inline std::string written(const ToolDefinition& definition) {
    // Built on the first call and shared by later ones.
    static const Platform::Foundation::JSONEncoder encoder(
        {.prettyPrinted = true, .sortedKeys = true, .escapesSlashes = false});
    return encoder.encode(definitionJSON(definition)) + "\n";
}

inline std::string toolGolden(const std::string& name) {
    // Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an
    // empty string and no exception, so a wrong name appears as a mismatch with empty text.
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

} // namespace ToolGoldens
