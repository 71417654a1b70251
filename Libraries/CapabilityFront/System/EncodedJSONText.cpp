/*
 * Turns a capability's JSON value into text, catching any exception from the writer so that
 * callers still get a string.
 */
#include <CapabilityFront/System/EncodedJSONText.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

namespace CapabilityFront {

std::string encodedJSONText(const AgentAbilitiesCore::CapabilityJSON& value) {
    try {
        return Platform::Foundation::JSONWriter::write(value, {.sortedKeys = true, .escapesSlashes = false});
    } catch (...) {
        return "{}";
    }
}

} // namespace CapabilityFront
