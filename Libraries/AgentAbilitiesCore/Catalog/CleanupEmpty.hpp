#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// Why a level or selection listing has no rows. JSON: its raw value; no list of all cases.
enum class CleanupEmpty { nothingFound, accessMissing, notScanned, viewEmpty, nothingSelectable, nothingInside };

constexpr auto rawValues(CleanupEmpty) {
    return std::to_array<std::pair<CleanupEmpty, std::string_view>>({
        {CleanupEmpty::nothingFound, "nothing_found"},
        {CleanupEmpty::accessMissing, "access_missing"},
        {CleanupEmpty::notScanned, "not_scanned"},
        {CleanupEmpty::viewEmpty, "view_empty"},
        {CleanupEmpty::nothingSelectable, "nothing_selectable"},
        {CleanupEmpty::nothingInside, "nothing_inside"},
    });
}

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupEmpty> {
    std::size_t operator()(AgentAbilitiesCore::CleanupEmpty value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
