#pragma once

#include <Platform/Views/EnvironmentKey.hpp>

#include <any>
#include <map>
#include <string>

namespace Platform::Views {

/// A set of environment values by key; a key never set reads its default.
class EnvironmentValues {
public:
    template <typename T> [[nodiscard]] T get(const EnvironmentKey<T>& key) const {
        auto found = values_.find(key.name);
        return found == values_.end() ? key.defaultValue : std::any_cast<T>(found->second);
    }
    template <typename T> void set(const EnvironmentKey<T>& key, T value) { values_[key.name] = std::move(value); }
    template <typename T> [[nodiscard]] bool contains(const EnvironmentKey<T>& key) const {
        return values_.contains(key.name);
    }

    /// Takes every value set in `nearer`, over the ones set here.
    void merge(const EnvironmentValues& nearer);
    [[nodiscard]] bool empty() const { return values_.empty(); }

private:
    std::map<std::string, std::any, std::less<>> values_;
};

} // namespace Platform::Views
