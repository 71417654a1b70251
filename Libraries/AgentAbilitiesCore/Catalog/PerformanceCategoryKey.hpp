/*
 * Ties the single performance category to its raw text, its display title and a hash taken from
 * that text.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// The performance category; travels only as its raw value.
enum class PerformanceCategoryKey { maintenanceTasks };

constexpr auto rawValues(PerformanceCategoryKey) {
    // The element type is spelled out because `to_array` cannot deduce it from nested braces.
    return std::to_array<std::pair<PerformanceCategoryKey, std::string_view>>({
        {PerformanceCategoryKey::maintenanceTasks, "maintenance_tasks"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allPerformanceCategoryKeys{PerformanceCategoryKey::maintenanceTasks};

// The argument is ignored while there is one category; a second would get this same title unless
// the value is examined.
[[nodiscard]] constexpr std::string_view title(PerformanceCategoryKey) {
    return "Maintenance Tasks";
}

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::PerformanceCategoryKey> {
    std::size_t operator()(AgentAbilitiesCore::PerformanceCategoryKey value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
