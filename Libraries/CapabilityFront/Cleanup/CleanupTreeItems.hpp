#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// Which items a scan keeps: only what the host recommends removing, or everything it found.
enum class CleanupTreeItems { recommended, all };

constexpr auto rawValues(CleanupTreeItems) {
    return std::to_array<std::pair<CleanupTreeItems, std::string_view>>({
        {CleanupTreeItems::recommended, "recommended"},
        {CleanupTreeItems::all, "all"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCleanupTreeItems{CleanupTreeItems::recommended, CleanupTreeItems::all};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupTreeItems> {
    std::size_t operator()(CapabilityFront::CleanupTreeItems value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
