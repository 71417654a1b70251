#pragma once

#include <CapabilityFront/Cleanup/CleanupLeafTotals.hpp>

#include <Platform/Foundation/FieldTable.hpp>

namespace CapabilityFront {

/// The tallies of a level or a scan, one per view and kind of tick.
struct CleanupTreeTotals {
    /// Every leaf found: the view "all".
    CleanupLeafTotals found{};
    /// What the smart selection may tick: the view "auto_applicable".
    CleanupLeafTotals autoApplicable{};
    CleanupLeafTotals autoSelected{};
    CleanupLeafTotals standard{};
    /// Ticked now: the view "selected".
    CleanupLeafTotals selected{};
    CleanupLeafTotals explicitlySelected{};
    CleanupLeafTotals explicitlyDeselected{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using T = CleanupTreeTotals;
        return fieldTable<TextEquality::exact>(field("found", &T::found), field("autoApplicable", &T::autoApplicable),
                                               field("autoSelected", &T::autoSelected), field("standard", &T::standard),
                                               field("selected", &T::selected),
                                               field("explicitlySelected", &T::explicitlySelected),
                                               field("explicitlyDeselected", &T::explicitlyDeselected));
    }();
    template <std::same_as<CleanupTreeTotals> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupTreeTotals>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeTotals> {};
