/*
 * Renders a manifest as JSON text after exchanging chosen string values, working on the JSON tree
 * so that the manifest itself stays unchanged.
 */
#include <Platform/RSkillManifest/ManifestTemplate.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

namespace Platform::RSkillManifest {

namespace {

// Matches whole strings at any depth, whatever member they belong to: a key "scan" would also
// replace a tool's role. A replacement is not looked up again.
void substitute(JSONValue& value, const std::map<std::string, std::string, std::less<>>& placeholders) {
    if (const auto* text = value.stringValue()) {
        if (const auto found = placeholders.find(*text); found != placeholders.end()) {
            value = JSONValue(found->second);
        }
    } else if (auto* array = value.arrayValue()) {
        for (auto& element : *array) {
            substitute(element, placeholders);
        }
    } else if (const auto* object = value.objectValue()) {
        // Rebuilds the object from altered copies, inserting members in their original order under
        // their original keys.
        Foundation::JSONObject replaced;
        for (const auto& [key, member] : *object) {
            JSONValue copy = member;
            substitute(copy, placeholders);
            replaced.insertOrAssign(key, std::move(copy));
        }
        value = JSONValue(std::move(replaced));
    }
}

} // namespace

std::string ManifestTemplate::render(const Manifest& manifest,
                                     const std::map<std::string, std::string, std::less<>>& placeholders) {
    JSONValue json = manifest.json();
    substitute(json, placeholders);
    return Foundation::JSONWriter::write(json, {.prettyPrinted = true, .escapesSlashes = false});
}

} // namespace Platform::RSkillManifest
