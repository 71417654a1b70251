#pragma once

#include <CapabilityFront/Cleanup/CleanupCardNow.hpp>
#include <CapabilityFront/Cleanup/CleanupLevelReading.hpp>
#include <CapabilityFront/Cleanup/CleanupNotScanned.hpp>
#include <CapabilityFront/Cleanup/CleanupPage.hpp>
#include <CapabilityFront/Cleanup/CleanupRowData.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeLevel.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeTotals.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupEmpty.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The host's answer for one level: its rows, the page, the tallies, row facts, the selection's version, the card
/// state and why nothing is listed when nothing is.
struct CleanupLevelReport {
    CleanupTreeLevel level{};
    AgentAbilitiesCore::CleanupTreeKind tree = AgentAbilitiesCore::CleanupTreeKind::junk;
    /// The reading as the host applied it.
    CleanupLevelReading reading{};
    CleanupPage page{};
    CleanupTreeTotals totals{};
    /// Facts of the listed rows, by node identifier.
    std::map<std::string, CleanupRowData> rows{};
    /// Absent when nothing in the scan is ticked.
    std::optional<std::string> selectionVersion{};
    CleanupCardNow cardNow{};
    std::optional<AgentAbilitiesCore::CleanupEmpty> empty{};
    /// Passed on when `empty` is `notScanned`.
    std::vector<CleanupNotScanned> notScanned{};

    friend bool operator==(const CleanupLevelReport&, const CleanupLevelReport&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupLevelReport> {
    std::size_t operator()(const CapabilityFront::CleanupLevelReport& report) const {
        return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
            .combine(report.level)
            .combine(report.tree)
            .combine(report.reading)
            .combine(report.page)
            .combine(report.totals)
            .combine(report.rows)
            .combine(report.selectionVersion)
            .combine(report.cardNow)
            .combine(report.empty)
            .combine(report.notScanned)
            .finalize();
    }
};
