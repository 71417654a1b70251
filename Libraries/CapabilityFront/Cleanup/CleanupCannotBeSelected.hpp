#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// Why a row cannot be ticked.
enum class CleanupCannotBeSelected {
    notSelectable,
    lastCopyOfGroup,
    emptiesSet,
    outsideBounds,
    pickedByUser,
    /// An app's row needs the part: the app itself or only its data.
    partRequired,
};

constexpr auto rawValues(CleanupCannotBeSelected) {
    using C = CleanupCannotBeSelected;
    return std::to_array<std::pair<C, std::string_view>>({
        {C::notSelectable, "not_selectable"},
        {C::lastCopyOfGroup, "last_copy_of_group"},
        {C::emptiesSet, "empties_set"},
        {C::outsideBounds, "outside_bounds"},
        {C::pickedByUser, "picked_by_user"},
        {C::partRequired, "part_required"},
    });
}

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupCannotBeSelected> {
    std::size_t operator()(CapabilityFront::CleanupCannotBeSelected value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
