/*
 * Forwards each storage call to a PreferenceTable, which does the locking and tells subscribers.
 */
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>

namespace Platform::Preferences {

std::optional<Foundation::JSONValue> InMemoryPreferenceStorage::storedValue(const std::string& name) const {
    return table_.value(name);
}

void InMemoryPreferenceStorage::setStoredValue(const std::string& name, std::optional<Foundation::JSONValue> value) {
    // The persist step does nothing, so a write changes the table and reaches subscribers just as
    // in a file-backed store.
    table_.setValue(name, std::move(value), [](const auto&) {});
}

Publishers::AnyPublisher<std::optional<Foundation::JSONValue>, Publishers::Never>
InMemoryPreferenceStorage::storedValuePublisher(const std::string& name) {
    return table_.publisher(name);
}

} // namespace Platform::Preferences
