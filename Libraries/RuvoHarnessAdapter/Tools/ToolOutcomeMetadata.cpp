/*
 * Writes and reads the metadata map of a tool outcome. Argument names are filtered against the
 * schema and stored with an optional code, and a display text can be added to the finished map.
 * The reader takes back the code and the names but not the display text, and passes over values of
 * the wrong type instead of failing. A separate mapping turns a code into a failure kind.
 */
#include <RuvoHarnessAdapter/Tools/ToolOutcomeMetadata.hpp>

#include <utility>

namespace RuvoHarnessAdapter {

using RuvoHarness::JSONValue;
using RuvoHarness::ToolResultFailure;

std::vector<std::string> argumentKeys(const JSONValue::Object& arguments, const JSONValue& schema) {
    const auto* object = schema.ifObject();
    if (object == nullptr || object->empty()) {
        return {};
    }
    const auto properties = object->find("properties");
    if (properties == object->end() || properties->second.ifObject() == nullptr) {
        return {};
    }
    const auto& declared = *properties->second.ifObject();
    // The argument map is ordered by bytes, which for UTF-8 is code-point order.
    std::vector<std::string> keys;
    // Arguments "b", "a" and "x" against declared properties "a" and "b" give "a", "b"; the
    // undeclared "x" is dropped.
    for (const auto& [key, value] : arguments) {
        if (declared.contains(key)) {
            keys.push_back(key);
        }
    }
    return keys;
}

JSONValue::Object outcomeMetadata(const std::optional<std::string>& code,
                                  const std::vector<std::string>& argumentKeys) {
    JSONValue::Array keys;
    keys.reserve(argumentKeys.size());
    for (const auto& key : argumentKeys) {
        keys.emplace_back(key);
    }
    JSONValue::Object metadata;
    // The names are written even when the list is empty, whereas the code's key is left out when
    // there is no code.
    metadata.emplace(OutcomeMetadataKey::argumentKeys, std::move(keys));
    if (code) {
        metadata.emplace(OutcomeMetadataKey::code, *code);
    }
    return metadata;
}

JSONValue::Object addingDisplayText(const std::optional<std::string>& text, JSONValue::Object metadata) {
    // Assigning replaces a display text already in the map, which emplace would have kept.
    metadata.insert_or_assign(std::string(OutcomeMetadataKey::displayText), JSONValue(text.value_or("")));
    return metadata;
}

// Codes are compared exactly, including case, so "Timed_Out" would give the unknown kind.
ToolResultFailure::Kind failureKind(const std::optional<std::string>& code) {
    if (!code) {
        return ToolResultFailure::Kind::unknown;
    }
    if (*code == "invalid_input") {
        return ToolResultFailure::Kind::validationFailure;
    }
    if (*code == "scan_not_found") {
        return ToolResultFailure::Kind::notFound;
    }
    if (*code == "timed_out") {
        return ToolResultFailure::Kind::timeout;
    }
    if (*code == "internal_error" || *code == "app_terminated") {
        return ToolResultFailure::Kind::internalError;
    }
    return ToolResultFailure::Kind::unknown;
}

OutcomeMetadata readOutcomeMetadata(const std::optional<JSONValue::Object>& metadata) {
    OutcomeMetadata read;
    if (!metadata) {
        return read;
    }
    if (const auto code = metadata->find(std::string(OutcomeMetadataKey::code)); code != metadata->end()) {
        if (const auto* text = code->second.ifString()) {
            read.code = *text;
        }
    }
    if (const auto keys = metadata->find(std::string(OutcomeMetadataKey::argumentKeys)); keys != metadata->end()) {
        if (const auto* array = keys->second.ifArray()) {
            // An array of "a", 3 and "b" reads as "a", "b".
            for (const auto& element : *array) {
                if (const auto* text = element.ifString()) {
                    read.argumentKeys.push_back(*text);
                }
            }
        }
    }
    return read;
}

} // namespace RuvoHarnessAdapter
