#pragma once

#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>

#include <optional>
#include <string>

namespace Platform::Preferences {

/// A store of untyped preference values by name. Reads see every earlier write at once; all operations may be
/// called from any thread.
class PreferenceStorageType {
public:
    virtual ~PreferenceStorageType() = default;

    /// The value stored under `name`; none when nothing is.
    [[nodiscard]] virtual std::optional<Foundation::JSONValue> storedValue(const std::string& name) const = 0;
    /// Stores `value` under `name`; none removes it.
    virtual void setStoredValue(const std::string& name, std::optional<Foundation::JSONValue> value) = 0;
    /// The value stored under `name` on subscription, then the value after each write of that name.
    [[nodiscard]] virtual Publishers::AnyPublisher<std::optional<Foundation::JSONValue>, Publishers::Never>
    storedValuePublisher(const std::string& name) = 0;
};

} // namespace Platform::Preferences
