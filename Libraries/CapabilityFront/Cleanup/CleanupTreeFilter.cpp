/*
 * Turns a one-member JSON argument into a filter and back, reads its value as a group or category,
 * and tests it against what a kind of tree takes. Parsing knows only the vocabulary, so a filter
 * that parses can still fail `check`, which also weighs the tree's kind and the caller's keys.
 * Parse errors hold just the offending name; their wording is built when `message` is called.
 */
#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <algorithm>

namespace CapabilityFront {

namespace Vocabulary = AgentAbilitiesCore::CleanupFilterVocabulary;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityJSON;
using AgentAbilitiesCore::CleanupTreeCategory;
using Platform::Foundation::fromRawValue;
using Platform::Foundation::rawValue;

namespace {

// An empty list gives an empty text.
std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (const auto& value : values) {
        if (!text.empty()) {
            text += ", ";
        }
        text += value;
    }
    return text;
}

// Built on the first call and then shared, so the reference stays valid between calls. The order
// is by name, not the vocabulary's own.
const std::string& sortedKeys() {
    static const std::string text = [] {
        std::vector<std::string> keys;
        for (const auto key : Vocabulary::allKeys) {
            keys.emplace_back(rawValue(key));
        }
        std::ranges::sort(keys);
        return joined(keys);
    }();
    return text;
}

} // namespace

std::string CleanupTreeFilter::ParseError::message() const {
    if (const auto* unknown = std::get_if<UnknownKey>(&value_)) {
        return unknown->key + " is not one of: " + sortedKeys();
    }
    if (const auto* bad = std::get_if<BadValue>(&value_)) {
        // The error stores the name as text, so the key is looked up again to choose the wording.
        // `parse` reports a bad value only for a known key, but an error built directly may hold
        // another name; its list is then left empty.
        const auto key = fromRawValue<Key>(bad->key);
        if (key && Vocabulary::isSwitch(*key)) {
            return bad->key + " must be true";
        }
        return bad->key + " must be one of: " + (key ? joined(Vocabulary::values(*key)) : std::string());
    }
    return "must hold exactly 1 member";
}

std::expected<std::optional<CleanupTreeFilter>, CleanupTreeFilter::ParseError>
CleanupTreeFilter::parse(const std::optional<CapabilityJSON>& argument) {
    if (!argument || argument->isNull()) {
        return std::optional<CleanupTreeFilter>();
    }
    const auto* object = argument->objectValue();
    // The size test must come before the first member is read below, since an empty object has
    // none.
    if (object == nullptr || object->size() != 1) {
        return std::unexpected(ParseError::notOneKey());
    }
    const auto& [name, member] = *object->begin();
    const auto key = fromRawValue<Key>(name);
    if (!key) {
        return std::unexpected(ParseError::unknownKey(name));
    }
    const auto& values = Vocabulary::values(*key);
    if (Vocabulary::isSwitch(*key)) {
        // A switch has no "off" form: false is refused like a wrong type, and leaving the filter
        // out is the way not to set it. The accepted boolean is stored as the text "true", the
        // form `json` turns back into a boolean.
        if (member.boolValue() == true && std::ranges::find(values, "true") != values.end()) {
            return CleanupTreeFilter{*key, "true"};
        }
        return std::unexpected(ParseError::badValue(name));
    }
    const auto* text = member.stringValue();
    if (text == nullptr || std::ranges::find(values, *text) == values.end()) {
        return std::unexpected(ParseError::badValue(name));
    }
    return CleanupTreeFilter{*key, *text};
}

CapabilityJSON CleanupTreeFilter::json() const {
    Platform::Foundation::JSONObject object;
    // Reverses `parse`. A switch built by hand with another value is written as false, which
    // `parse` would not take back.
    object.slot(rawValue(key)) = Vocabulary::isSwitch(key) ? CapabilityJSON(value == "true") : CapabilityJSON(value);
    return CapabilityJSON(std::move(object));
}

std::optional<CleanupTreeGroup> CleanupTreeFilter::group() const {
    return key == Key::group ? fromRawValue<CleanupTreeGroup>(value) : std::nullopt;
}

// A "group" value can name either a junk group, read by `group`, or a category, read here. A
// category outside the applications list gives none, so callers can't mistake it for leftovers or
// installers.
std::optional<CleanupTreeCategory> CleanupTreeFilter::leftoversGroup() const {
    if (key != Key::group) {
        return std::nullopt;
    }
    const auto named = fromRawValue<CleanupTreeCategory>(value);
    // Held in one local because the iterator found is compared with this same list's end.
    const auto applications = AgentAbilitiesCore::CleanupTreeCategories::applications();
    if (!named || std::ranges::find(applications, *named) == applications.end()) {
        return std::nullopt;
    }
    return named;
}

std::optional<CleanupTreeCategory> CleanupTreeFilter::category() const {
    return key == Key::category ? fromRawValue<CleanupTreeCategory>(value) : std::nullopt;
}

bool CleanupTreeFilter::isUninstallers() const {
    switch (key) {
    case Key::unused:
    case Key::suspicious:
    case Key::store:
    case Key::vendor:
    case Key::plugins:
        return true;
    // The tile key is shared with other values, so only "apps_32bit" counts here; any other tile
    // gives false.
    case Key::tile:
        return value == "apps_32bit";
    default:
        return false;
    }
}

// A key must be both in `keys` and in the kind's vocabulary. One missing from either side gets no
// entry at all, and empty `keys` gives an empty map.
CleanupTreeFilter::AllowedMap CleanupTreeFilter::allowed(AgentAbilitiesCore::CleanupTreeKind kind,
                                                         const std::set<Key>& keys) {
    AllowedMap kept;
    for (const auto& [key, values] : Vocabulary::allowed(kind)) {
        if (keys.contains(key)) {
            kept.emplace(key, values);
        }
    }
    return kept;
}

std::optional<CapabilityFailure> CleanupTreeFilter::check(AgentAbilitiesCore::CleanupTreeKind kind,
                                                          const std::set<Key>& allowedKeys) const {
    const auto taken = allowed(kind, allowedKeys);
    const auto entry = taken.find(key);
    // The key is tested first, as the end iterator has no values to search. The failure below
    // receives the same narrowed map, so it describes exactly what was tested.
    if (entry != taken.end() && std::ranges::find(entry->second, value) != entry->second.end()) {
        return std::nullopt;
    }
    return ChatFailure::filterNotInModule(*this, taken);
}

} // namespace CapabilityFront

std::size_t
std::hash<CapabilityFront::CleanupTreeFilter>::operator()(const CapabilityFront::CleanupTreeFilter& filter) const {
    // The key goes in along with the value because different switches all share the value "true".
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
        .combine(Platform::Foundation::rawValue(filter.key))
        .combine(filter.value)
        .finalize();
}

std::size_t std::hash<CapabilityFront::CleanupTreeFilter::ParseError>::operator()(
    const CapabilityFront::CleanupTreeFilter::ParseError& error) const {
    using E = CapabilityFront::CleanupTreeFilter::ParseError;
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    // The alternative's index keeps an unknown key and a bad value with the same name apart: they
    // feed 0 and 1 before the name, while the third alternative feeds only 2.
    hasher.combine(error.value().index());
    if (const auto* unknown = std::get_if<E::UnknownKey>(&error.value())) {
        hasher.combine(unknown->key);
    } else if (const auto* bad = std::get_if<E::BadValue>(&error.value())) {
        hasher.combine(bad->key);
    }
    return hasher.finalize();
}
