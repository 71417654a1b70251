#pragma once

#include <AgentAbilitiesCore/Catalog/CleanupSortOrder.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// What a level of a tree is sorted by. JSON: its raw value.
enum class CleanupSortKey { size, name, lastOpened, date };

constexpr auto rawValues(CleanupSortKey) {
    return std::to_array<std::pair<CleanupSortKey, std::string_view>>({
        {CleanupSortKey::size, "size"},
        {CleanupSortKey::name, "name"},
        {CleanupSortKey::lastOpened, "last_opened"},
        {CleanupSortKey::date, "date"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCleanupSortKeys{CleanupSortKey::size, CleanupSortKey::name, CleanupSortKey::lastOpened,
                                               CleanupSortKey::date};

/// Ascending for `name`, descending for every other key.
[[nodiscard]] constexpr CleanupSortOrder defaultOrder(CleanupSortKey key) {
    return key == CleanupSortKey::name ? CleanupSortOrder::ascending : CleanupSortOrder::descending;
}

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupSortKey> {
    std::size_t operator()(AgentAbilitiesCore::CleanupSortKey value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
