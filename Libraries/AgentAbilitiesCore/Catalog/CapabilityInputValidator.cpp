/*
 * Checks the arguments of a capability call against its schema and returns either the accepted
 * arguments or an invalid-input failure for the first problem found. It first unquotes enumerated
 * strings, then rejects unknown names, then missing required ones, and last judges each value by
 * its parameter's kind. A judge function returns an empty optional for a good value, or else a
 * sentence fragment that becomes the failure's reason. One-key objects call back into the judge
 * for their member, so their fragments nest.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityInputValidator.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

namespace AgentAbilitiesCore {

namespace {

namespace Foundation = Platform::Foundation;
using Kind = CapabilityParameter::Kind;
using Reason = std::optional<std::string>;

template <typename Names> std::string joined(const Names& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) {
            text += ", ";
        }
        text += name;
    }
    return text;
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
    return std::ranges::find(list, value) != list.end();
}

/// Whether any two elements are equal; arrays of arguments are short, so pairwise comparison is fine.
bool hasRepeats(const Foundation::JSONArray& array) {
    for (std::size_t i = 0; i < array.size(); ++i) {
        for (std::size_t j = i + 1; j < array.size(); ++j) {
            if (array[i] == array[j]) {
                return true;
            }
        }
    }
    return false;
}

// True for an empty array. judgeOneOfArray relies on it before dereferencing stringValue() on the
// elements.
bool allStrings(const Foundation::JSONArray& array) {
    return std::ranges::all_of(array, [](const CapabilityJSON& element) { return element.stringValue() != nullptr; });
}

// Declared early because judgeOneKeyObject and judge call each other.
Reason judge(const CapabilityJSON& value, const CapabilityParameter& parameter);

Reason judgeString(const CapabilityJSON& value, const Kind::String& kind) {
    const auto* text = value.stringValue();
    if (text == nullptr) {
        return "must be a string";
    }
    // Without an allowed list any string passes, the empty one included; with one, the match is
    // exact and case-sensitive.
    if (kind.allowed && !contains(*kind.allowed, *text)) {
        return "must be one of: " + joined(*kind.allowed);
    }
    return std::nullopt;
}

Reason judgeInteger(const CapabilityJSON& value, const Kind::Integer& kind) {
    if (value.kind() != CapabilityJSON::Kind::integer) {
        return "must be an integer";
    }
    // The kind test above comes first so that there is an integer to dereference. Both bounds are
    // themselves accepted: a range of 1 to 50 rejects 0 and 51.
    const auto number = *value.intValue();
    if (kind.range && (number < kind.range->lowerBound || number > kind.range->upperBound)) {
        return "must be between " + std::to_string(kind.range->lowerBound) + " and " +
               std::to_string(kind.range->upperBound);
    }
    return std::nullopt;
}

Reason judgeStringArray(const CapabilityJSON& value, const Kind::StringArray& kind) {
    const auto* array = value.arrayValue();
    if (array == nullptr) {
        return "must be an array of strings";
    }
    // Count is judged before content, so with limits 1 and 3 an array of four equal numbers
    // reports the count and not the item type. The upper limit also bounds the pairwise search in
    // hasRepeats.
    const auto count = static_cast<std::int64_t>(array->size());
    if (count < kind.minItems || count > kind.maxItems) {
        return "must hold " + std::to_string(kind.minItems) + "\u2013" + std::to_string(kind.maxItems) + " items";
    }
    if (!allStrings(*array)) {
        return "items must be strings";
    }
    if (hasRepeats(*array)) {
        return "items must not repeat";
    }
    return std::nullopt;
}

Reason judgeObjectArray(const CapabilityJSON& value, const Kind::ObjectArray& kind) {
    const auto* array = value.arrayValue();
    if (array == nullptr) {
        return "must be an array of objects";
    }
    // There is no lower limit here: an empty array passes.
    if (static_cast<std::int64_t>(array->size()) > kind.maxItems) {
        return "must hold at most " + std::to_string(kind.maxItems) + " items";
    }
    for (const auto& element : *array) {
        const auto* object = element.objectValue();
        if (object == nullptr) {
            return "items must be objects";
        }
        std::vector<std::string> names;
        names.reserve(object->size());
        for (const auto& member : *object) {
            names.push_back(member.first);
        }
        // Sorted so that the name reported doesn't depend on the object's member order: with "z"
        // and "b" both unknown, "b" is reported.
        std::ranges::sort(names);
        for (const auto& name : names) {
            if (!kind.properties.contains(name)) {
                return "items must not have " + name;
            }
        }
        for (const auto& name : kind.required) {
            if (!object->contains(name)) {
                return "every item needs " + name;
            }
        }
        for (const auto& member : *object) {
            if (member.second.stringValue() == nullptr) {
                return "item members must be strings";
            }
        }
    }
    if (hasRepeats(*array)) {
        return "items must not repeat";
    }
    return std::nullopt;
}

Reason judgeOneOfArray(const CapabilityJSON& value, const Kind::OneOfArray& kind) {
    const auto* array = value.arrayValue();
    if (array == nullptr) {
        return "must be an array of strings";
    }
    // An upper limit isn't needed: once every item is allowed and none repeats, the array can't be
    // longer than the allowed list.
    if (array->empty()) {
        return "must hold at least 1 item";
    }
    if (!allStrings(*array)) {
        return "items must be strings";
    }
    for (const auto& element : *array) {
        if (!contains(kind.allowed, *element.stringValue())) {
            return std::string(*element.stringValue()) + " is not one of: " + joined(kind.allowed);
        }
    }
    if (hasRepeats(*array)) {
        return "items must not repeat";
    }
    return std::nullopt;
}

Reason judgeOneKeyObject(const CapabilityJSON& value, const Kind::OneKeyObject& kind) {
    const auto* object = value.objectValue();
    if (object == nullptr) {
        return "must be an object";
    }
    if (object->size() != 1) {
        return "must hold exactly 1 member";
    }
    // The size test above guarantees that begin() points at a member.
    const auto& [name, member] = *object->begin();
    const auto found = kind.members.find(name);
    if (found == kind.members.end()) {
        std::vector<std::string> keys;
        for (const auto& entry : kind.members) {
            keys.push_back(entry.first);
        }
        return name + " is not one of: " + joined(keys);
    }
    // The fragment gains the member's name: "ids" with "must be an array of strings" under a
    // parameter "target" ends as "Invalid target: ids must be an array of strings."
    if (auto nested = judge(member, found->second)) {
        return name + " " + *nested;
    }
    return std::nullopt;
}

Reason judge(const CapabilityJSON& value, const CapabilityParameter& parameter) {
    return std::visit(
        [&value](const auto& kind) -> Reason {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, Kind::String>) {
                return judgeString(value, kind);
            } else if constexpr (std::is_same_v<K, Kind::Integer>) {
                return judgeInteger(value, kind);
            } else if constexpr (std::is_same_v<K, Kind::Boolean>) {
                return value.kind() == CapabilityJSON::Kind::boolean ? Reason{} : Reason{"must be a boolean"};
            } else if constexpr (std::is_same_v<K, Kind::StringArray>) {
                return judgeStringArray(value, kind);
            } else if constexpr (std::is_same_v<K, Kind::ObjectArray>) {
                return judgeObjectArray(value, kind);
            } else if constexpr (std::is_same_v<K, Kind::OneOfArray>) {
                return judgeOneOfArray(value, kind);
            } else {
                return judgeOneKeyObject(value, kind);
            }
        },
        parameter.kind().storage());
}

/// A top-level enumerated string wrapped in one extra pair of double quotes becomes its inner text when that is
/// an allowed value; models sometimes quote such values.
void unquote(CapabilityArgumentMap& arguments, const CapabilitySchema& schema) {
    for (auto& [name, value] : arguments) {
        const auto parameter = schema.parameters().find(name);
        // Unknown names are skipped here, as validate rejects them afterwards.
        if (parameter == schema.parameters().end()) {
            continue;
        }
        const auto* kind = parameter->second.kind().as<Kind::String>();
        const auto* text = value.stringValue();
        // Leaves a value alone when it is already allowed, so an allowed value that itself carries
        // quotes isn't stripped.
        if (kind == nullptr || !kind->allowed || text == nullptr || contains(*kind->allowed, *text)) {
            continue;
        }
        // Characters, not bytes: the quotes are one byte each, and at least one character lies between them
        // exactly when the text has at least three bytes.
        if (text->size() >= 3 && text->front() == '"' && text->back() == '"') {
            // The word fast in quotes is six bytes and yields the four between them. If the inner
            // text isn't allowed, the quoted text stays and judgeString rejects it.
            std::string inner(std::string_view(*text).substr(1, text->size() - 2));
            if (contains(*kind->allowed, inner)) {
                value = CapabilityJSON(std::move(inner));
            }
        }
    }
}

} // namespace

std::expected<CapabilityArguments, CapabilityFailure>
CapabilityInputValidator::validate(CapabilityArgumentMap arguments, const CapabilitySchema& schema) const {
    unquote(arguments, schema);
    // Must run before the judging loop, whose at(name) would throw for a name the schema lacks.
    for (const auto& entry : arguments) {
        if (!schema.parameters().contains(entry.first)) {
            return std::unexpected(CapabilityFailure::invalidInput(entry.first, "unknown parameter"));
        }
    }
    for (const auto& name : schema.required()) {
        const auto found = arguments.find(name);
        // Null counts as missing for a required parameter. An optional one sent as null isn't
        // treated as absent and goes on to judge, where an integer parameter answers "must be an
        // integer".
        if (found == arguments.end() || found->second.isNull()) {
            return std::unexpected(CapabilityFailure::invalidInput(name, "required"));
        }
    }
    for (const auto& [name, value] : arguments) {
        if (auto reason = judge(value, schema.parameters().at(name))) {
            return std::unexpected(CapabilityFailure::invalidInput(name, std::move(*reason)));
        }
    }
    // Moved only now, because the loops above read the map through references.
    return CapabilityArguments(std::move(arguments));
}

} // namespace AgentAbilitiesCore
