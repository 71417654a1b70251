#pragma once

#include <Platform/Preferences/PreferenceStorageType.hpp>
#include <Platform/Preferences/PreferenceTable.hpp>

namespace Platform::Preferences {

/// Preferences kept in memory only: for tests and for processes that must not touch the user's file.
class InMemoryPreferenceStorage final : public PreferenceStorageType {
public:
    InMemoryPreferenceStorage() = default;

    [[nodiscard]] std::optional<Foundation::JSONValue> storedValue(const std::string& name) const override;
    void setStoredValue(const std::string& name, std::optional<Foundation::JSONValue> value) override;
    [[nodiscard]] Publishers::AnyPublisher<std::optional<Foundation::JSONValue>, Publishers::Never>
    storedValuePublisher(const std::string& name) override;

private:
    detail::PreferenceTable table_;
};

} // namespace Platform::Preferences
