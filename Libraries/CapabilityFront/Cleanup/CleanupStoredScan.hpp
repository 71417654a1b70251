/*
 * Holds the record of one kept scan: its identity, its two dates, its totals and its scope.
 * Equality goes through the field table, so a new member needs an entry there as well as a
 * declaration.
 */
#pragma once

#include <CapabilityFront/Cleanup/CleanupLeafTotals.hpp>
#include <CapabilityFront/Cleanup/CleanupRemoval.hpp>
#include <CapabilityFront/Cleanup/CleanupScanScopeValue.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// A scan the engine still keeps.
struct CleanupStoredScan {
    std::string scanID{};
    // Junk is just the starting value; code that builds a record for another tree has to set it.
    AgentAbilitiesCore::CleanupTreeKind tree = AgentAbilitiesCore::CleanupTreeKind::junk;
    Platform::Foundation::Date scannedAt{};
    Platform::Foundation::Date cleanableUntil{};
    // Found and ticked totals share one type, so the two can be set side by side field by field.
    CleanupLeafTotals found{};
    /// Ticked now.
    CleanupLeafTotals selected{};
    /// The ways its items leave the Mac.
    std::vector<CleanupRemoval> removal{};
    /// Absent for trees without a standard tally.
    std::optional<CleanupLeafTotals> standard{};
    std::optional<CleanupScanScopeValue> scope{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using S = CleanupStoredScan;
        // The two optional members are marked to drop out when absent; the others are listed even
        // when empty or zero.
        return fieldTable<TextEquality::exact>(
            field("scanID", &S::scanID), field("tree", &S::tree), field("scannedAt", &S::scannedAt),
            field("cleanableUntil", &S::cleanableUntil), field("found", &S::found), field("selected", &S::selected),
            field("removal", &S::removal), field("standard", &S::standard).omittedWhenAbsent(),
            field("scope", &S::scope).omittedWhenAbsent());
    }();
    template <std::same_as<CleanupStoredScan> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupStoredScan>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupStoredScan> {};
