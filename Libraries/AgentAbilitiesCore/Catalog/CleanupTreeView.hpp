/*
 * Ties the choices of which leaves to count to their JSON text, and hashes a choice by that text.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// Which leaves of a level are counted. JSON: its raw value.
enum class CleanupTreeView { all, autoApplicable, standard, selected };

// The text is set by hand, not derived: `autoApplicable` is written "auto_applicable", so renaming
// an enumerator leaves the JSON unchanged.
constexpr auto rawValues(CleanupTreeView) {
    return std::to_array<std::pair<CleanupTreeView, std::string_view>>({
        {CleanupTreeView::all, "all"},
        {CleanupTreeView::autoApplicable, "auto_applicable"},
        {CleanupTreeView::standard, "standard"},
        {CleanupTreeView::selected, "selected"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCleanupTreeViews{CleanupTreeView::all, CleanupTreeView::autoApplicable,
                                                CleanupTreeView::standard, CleanupTreeView::selected};

} // namespace AgentAbilitiesCore

// Replaces the standard library's own hash for enums, so it must be declared before any code that
// would instantiate that one.
template <> struct std::hash<AgentAbilitiesCore::CleanupTreeView> {
    std::size_t operator()(AgentAbilitiesCore::CleanupTreeView value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
