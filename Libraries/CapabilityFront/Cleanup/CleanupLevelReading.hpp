#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupSortKey.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupSortOrder.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeView.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace CapabilityFront {

/// How to read one level of a stored scan: which rows (filter and view), in which order, which page.
struct CleanupLevelReading {
    /// None: no filter.
    std::optional<CleanupTreeFilter> filter{};
    AgentAbilitiesCore::CleanupTreeView view = AgentAbilitiesCore::CleanupTreeView::all;
    /// None: the module's own order.
    std::optional<AgentAbilitiesCore::CleanupSortKey> sort{};
    /// None: the sort key's default order.
    std::optional<AgentAbilitiesCore::CleanupSortOrder> order{};
    /// Rows of the level passed over.
    std::int64_t offset = 0;
    /// Rows listed at most.
    std::int64_t limit = 0;

    CleanupLevelReading() = default;
    CleanupLevelReading(std::optional<CleanupTreeFilter> filter, AgentAbilitiesCore::CleanupTreeView view,
                        std::optional<AgentAbilitiesCore::CleanupSortKey> sort,
                        std::optional<AgentAbilitiesCore::CleanupSortOrder> order, std::int64_t offset,
                        std::int64_t limit)
        : filter(std::move(filter)), view(view), sort(sort), order(order), offset(offset), limit(limit) {}
    /// No filter, sort or order.
    CleanupLevelReading(AgentAbilitiesCore::CleanupTreeView view, std::int64_t offset, std::int64_t limit)
        : view(view), offset(offset), limit(limit) {}

    friend bool operator==(const CleanupLevelReading&, const CleanupLevelReading&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupLevelReading> {
    std::size_t operator()(const CapabilityFront::CleanupLevelReading& reading) const {
        return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
            .combine(reading.filter)
            .combine(reading.view)
            .combine(reading.sort)
            .combine(reading.order)
            .combine(reading.offset)
            .combine(reading.limit)
            .finalize();
    }
};
