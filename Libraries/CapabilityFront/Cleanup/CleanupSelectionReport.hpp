#pragma once

#include <CapabilityFront/Cleanup/CleanupLeafTotals.hpp>
#include <CapabilityFront/Cleanup/CleanupScanReport.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupEmpty.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// The names of a change the engine found among the scan's rows.
struct CleanupNames {
    std::vector<std::string> found{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("found", &CleanupNames::found));
    }();
    template <std::same_as<CleanupNames> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// How the engine applied a change to one target.
struct CleanupAppliedMode {
    enum class Mode { smart, whole, nothing };
    friend constexpr auto rawValues(Mode) {
        return std::to_array<std::pair<Mode, std::string_view>>(
            {{Mode::smart, "smart"}, {Mode::whole, "whole"}, {Mode::nothing, "nothing"}});
    }

    /// The reason for a row of a group or category the engine never ticks for the user.
    static constexpr std::string_view pickedByUser = "picked_by_user";
    /// The rule for a row a name or a wider target swept past without ticking.
    static constexpr std::string_view sweptRowRule =
        "pass its node_id in rows, or its name with under its group or that group's filter, to tick it whole";

    /// As the change named it: a node identifier, a name, or the filter.
    std::string target{};
    Mode mode = Mode::smart;
    /// A reason code.
    std::optional<std::string> because{};
    /// How to tick a row the change passed over.
    std::optional<std::string> rule{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using A = CleanupAppliedMode;
        return fieldTable<TextEquality::exact>(field("target", &A::target), field("mode", &A::mode),
                                               field("because", &A::because).omittedWhenAbsent(),
                                               field("rule", &A::rule).omittedWhenAbsent());
    }();
    template <std::same_as<CleanupAppliedMode> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// The engine's answer to a selection change.
struct CleanupSelectionReport {
    /// The whole scan after the change; its card state is for the change's filter.
    CleanupScanReport report{};
    /// Absent when nothing was ticked before.
    std::optional<std::string> versionBefore{};
    CleanupLeafTotals selectedBefore{};
    /// Rows only the user picks that a change on a row above them passed over.
    std::int64_t skippedPickedByUser = 0;
    /// Targets for which the smart selection ticked nothing.
    std::vector<std::string> smartTickedNothing{};
    std::vector<CleanupAppliedMode> applied{};
    CleanupNames names{};
    /// Why nothing in the targets could be ticked.
    std::optional<AgentAbilitiesCore::CleanupEmpty> empty{};

    friend bool operator==(const CleanupSelectionReport&, const CleanupSelectionReport&) = default;
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupNames> : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupNames> {
};
template <>
struct std::hash<CapabilityFront::CleanupAppliedMode>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupAppliedMode> {};
template <> struct std::hash<CapabilityFront::CleanupSelectionReport> {
    std::size_t operator()(const CapabilityFront::CleanupSelectionReport& report) const {
        return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
            .combine(report.report)
            .combine(report.versionBefore)
            .combine(report.selectedBefore)
            .combine(report.skippedPickedByUser)
            .combine(report.smartTickedNothing)
            .combine(report.applied)
            .combine(report.names)
            .combine(report.empty)
            .finalize();
    }
};
