/*
 * Filters a JSON tree into a new one by recursing through objects and arrays, so the nesting of
 * the input sets the depth of the calls.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;

CapabilityJSON removingFilePaths(const CapabilityJSON& value) {
    if (const Foundation::JSONObject* object = value.objectValue()) {
        Foundation::JSONObject kept;
        kept.reserve(object->size());
        for (const auto& [key, member] : *object) {
            // Skipping the key drops its whole subtree: {"path":{"a":1},"b":2} becomes {"b":2}.
            if (key != "path") {
                kept.insertOrAssign(key, removingFilePaths(member));
            }
        }
        return kept;
    }
    if (const Foundation::JSONArray* array = value.arrayValue()) {
        Foundation::JSONArray elements;
        elements.reserve(array->size());
        for (const CapabilityJSON& element : *array) {
            // Elements are filtered but not removed, so positions hold: [{"path":"x"}] becomes
            // [{}].
            elements.push_back(removingFilePaths(element));
        }
        return elements;
    }
    return value;
}

} // namespace AgentAbilitiesCore
