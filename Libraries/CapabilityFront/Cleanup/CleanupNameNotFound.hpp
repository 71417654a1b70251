/*
 * Names the two reasons for a failed name lookup, with their text forms and a hash built on those.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// Why a name the model gave was not found.
enum class CleanupNameNotFound { ownApp, notListed };

constexpr auto rawValues(CleanupNameNotFound) {
    return std::to_array<std::pair<CleanupNameNotFound, std::string_view>>(
        {{CleanupNameNotFound::ownApp, "own_app"}, {CleanupNameNotFound::notListed, "not_listed"}});
}

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupNameNotFound> {
    std::size_t operator()(CapabilityFront::CleanupNameNotFound value) const noexcept {
        // Hashes the text form, so each value needs an entry in `rawValues`, and equal values hash
        // alike.
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
