/*
 * Pairs each confirmation verb with the string it has in JSON and hashes a verb by that string.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// The verb of a confirmation. JSON: its raw value; no list of all cases.
enum class CleanupConfirmKind { cleanUp, remove, uninstall, run, reset };

// Only the argument's type matters, to select this overload. A new verb needs a row here; cleanUp,
// for example, is written as "clean_up".
constexpr auto rawValues(CleanupConfirmKind) {
    return std::to_array<std::pair<CleanupConfirmKind, std::string_view>>({
        {CleanupConfirmKind::cleanUp, "clean_up"},
        {CleanupConfirmKind::remove, "remove"},
        {CleanupConfirmKind::uninstall, "uninstall"},
        {CleanupConfirmKind::run, "run"},
        {CleanupConfirmKind::reset, "reset"},
    });
}

} // namespace AgentAbilitiesCore

// Makes the enum usable as a key in unordered containers.
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmKind> {
    std::size_t operator()(AgentAbilitiesCore::CleanupConfirmKind value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
