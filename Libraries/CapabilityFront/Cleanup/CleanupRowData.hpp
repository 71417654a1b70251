#pragma once

#include <CapabilityFront/Cleanup/CleanupKeptByStandard.hpp>
#include <CapabilityFront/Cleanup/CleanupLeafTotals.hpp>
#include <CapabilityFront/Cleanup/CleanupRemoval.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// Facts of one row, kept by its node identifier.
struct CleanupRowData {
    /// The smart selection applies to the row.
    bool autoApplies = false;
    CleanupLeafTotals autoSelected{};
    std::optional<CleanupRemoval> removal{};
    /// For a row whose items do not all leave the same way.
    std::vector<CleanupRemovalShare> removalBySource{};
    std::vector<CleanupKeptByStandard> keptByStandard{};
    std::optional<std::string> key{};
    /// The row is an app's own data (a reset removes it and the app stays), not the whole app.
    bool isAppData = false;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using R = CleanupRowData;
        return fieldTable<TextEquality::exact>(
            field("autoApplies", &R::autoApplies), field("autoSelected", &R::autoSelected),
            field("removal", &R::removal).omittedWhenAbsent(), field("removalBySource", &R::removalBySource),
            field("keptByStandard", &R::keptByStandard), field("key", &R::key).omittedWhenAbsent(),
            field("isAppData", &R::isAppData));
    }();
    template <std::same_as<CleanupRowData> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupRowData>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupRowData> {};
