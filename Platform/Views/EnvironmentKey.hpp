#pragma once

#include <string>
#include <utility>

namespace Platform::Views {

/// A named, typed environment value with the value it reads where nobody set it. The name is the key's identity:
/// two keys of one name are one key, so names are unique across the program.
template <typename T> struct EnvironmentKey {
    using Value = T;

    std::string name;
    T defaultValue;

    EnvironmentKey(std::string name, T defaultValue) : name(std::move(name)), defaultValue(std::move(defaultValue)) {}
};

} // namespace Platform::Views
