#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupConfirmKind.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupSortKey.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// The kind of tree a scan produces. JSON: its raw value.
enum class CleanupTreeKind { junk, purgeable, applications, apps32Bit, uninstaller, duplicates, heapView, spanView };

constexpr auto rawValues(CleanupTreeKind) {
    using K = CleanupTreeKind;
    return std::to_array<std::pair<K, std::string_view>>({
        {K::junk, "junk"},
        {K::purgeable, "purgeable"},
        {K::applications, "applications"},
        {K::apps32Bit, "apps_32bit"},
        {K::uninstaller, "uninstaller"},
        {K::duplicates, "duplicates"},
        {K::heapView, "heap_view"},
        {K::spanView, "span_view"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCleanupTreeKinds{
    CleanupTreeKind::junk,      CleanupTreeKind::purgeable,   CleanupTreeKind::applications,
    CleanupTreeKind::apps32Bit, CleanupTreeKind::uninstaller, CleanupTreeKind::duplicates,
    CleanupTreeKind::heapView,  CleanupTreeKind::spanView,
};

/// The in-app chat's scan tool that produces the tree.
[[nodiscard]] const CapabilityID& tool(CleanupTreeKind kind);
/// What a level of the tree can be sorted by, in order; none for `purgeable`.
[[nodiscard]] std::span<const CleanupSortKey> sortKeys(CleanupTreeKind kind);
/// The verb of the tree's confirmation.
[[nodiscard]] CleanupConfirmKind confirm(CleanupTreeKind kind);

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupTreeKind> {
    std::size_t operator()(AgentAbilitiesCore::CleanupTreeKind value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
