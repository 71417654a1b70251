#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// How a row of a scan tree is ticked for cleaning.
enum class SelectionClass {
    /// The smart selection ticks the row's items.
    smart,
    /// No smart selection: the row is ticked whole, and only by itself.
    noSmart,
    /// Nothing is ticked automatically: only the user ticks the items, in the card.
    userOnly,
};

constexpr auto rawValues(SelectionClass) {
    return std::to_array<std::pair<SelectionClass, std::string_view>>({
        {SelectionClass::smart, "smart"},
        {SelectionClass::noSmart, "no_smart"},
        {SelectionClass::userOnly, "user_only"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allSelectionClasses{SelectionClass::smart, SelectionClass::noSmart,
                                                SelectionClass::userOnly};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::SelectionClass> {
    std::size_t operator()(AgentAbilitiesCore::SelectionClass value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
