/*
 * Ties the two sort directions to their JSON text and hashes a direction by that text, so a new
 * direction must be added to the enum, the pair table and the list of cases.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// The direction of a sort. JSON: its raw value.
enum class CleanupSortOrder { ascending, descending };

// Only the parameter's type matters: it selects this enum's overload.
constexpr auto rawValues(CleanupSortOrder) {
    return std::to_array<std::pair<CleanupSortOrder, std::string_view>>({
        {CleanupSortOrder::ascending, "ascending"},
        {CleanupSortOrder::descending, "descending"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCleanupSortOrders{CleanupSortOrder::ascending, CleanupSortOrder::descending};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupSortOrder> {
    std::size_t operator()(AgentAbilitiesCore::CleanupSortOrder value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
