#pragma once

#include <CapabilityFront/Cleanup/CleanupLeafTotals.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// How items leave the Mac when they are cleaned.
enum class CleanupRemoval {
    permanent,
    trash,
    /// Into the Photos library's Recently Deleted album; only the engine says so, on rows and shares.
    photosRecentlyDeleted,
    /// Handed to the system to reclaim; what is freed is an estimate.
    systemReclaim,
};

constexpr auto rawValues(CleanupRemoval) {
    using R = CleanupRemoval;
    return std::to_array<std::pair<R, std::string_view>>({
        {R::permanent, "permanent"},
        {R::trash, "trash"},
        {R::photosRecentlyDeleted, "photos_recently_deleted"},
        {R::systemReclaim, "system_reclaim"},
    });
}

/// How a category's items leave: purgeable space is always reclaimed by the system; 32-bit apps and duplicates go
/// to the Trash when `movesToTrash`; everything else is deleted.
[[nodiscard]] CleanupRemoval removalOf(AgentAbilitiesCore::CleanupTreeCategory category, bool movesToTrash);

/// The share of a row that comes from one source and leaves one way.
struct CleanupRemovalShare {
    /// The source's name, as the engine gives it.
    std::string source{};
    CleanupRemoval removal = CleanupRemoval::permanent;
    std::int64_t bytes = 0;
    std::ptrdiff_t count = 0;
    /// What of the share is ticked.
    CleanupLeafTotals selected{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using S = CleanupRemovalShare;
        return fieldTable<TextEquality::exact>(field("source", &S::source), field("removal", &S::removal),
                                               field("bytes", &S::bytes), field("count", &S::count),
                                               field("selected", &S::selected));
    }();
    template <std::same_as<CleanupRemovalShare> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupRemoval> {
    std::size_t operator()(CapabilityFront::CleanupRemoval value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
template <>
struct std::hash<CapabilityFront::CleanupRemovalShare>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupRemovalShare> {};
