#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// What a change first resets the selection within its bounds to.
enum class CleanupSelectionReset { smart, nothing };

constexpr auto rawValues(CleanupSelectionReset) {
    return std::to_array<std::pair<CleanupSelectionReset, std::string_view>>(
        {{CleanupSelectionReset::smart, "smart"}, {CleanupSelectionReset::nothing, "none"}});
}

/// The user's own all or none for a target.
enum class CleanupRowSelection { all, nothing };

constexpr auto rawValues(CleanupRowSelection) {
    return std::to_array<std::pair<CleanupRowSelection, std::string_view>>(
        {{CleanupRowSelection::all, "all"}, {CleanupRowSelection::nothing, "none"}});
}

inline constexpr std::array allCleanupRowSelections{CleanupRowSelection::all, CleanupRowSelection::nothing};

/// Which part of an Uninstaller app row a change takes: the whole app (uninstall) or its data (reset).
enum class CleanupAppPart { app, appData };

constexpr auto rawValues(CleanupAppPart) {
    return std::to_array<std::pair<CleanupAppPart, std::string_view>>(
        {{CleanupAppPart::app, "app"}, {CleanupAppPart::appData, "app_data"}});
}

inline constexpr std::array allCleanupAppParts{CleanupAppPart::app, CleanupAppPart::appData};

/// One change of a scan's selection; the engine resolves every target first and refuses the whole change when
/// one does not resolve.
struct CleanupSelectionChange {
    /// Who asked: a capability call, or the ticks of a confirmation card.
    enum class Origin { model, card };

    std::optional<CleanupSelectionReset> resetTo{};
    /// Node identifiers of the target rows.
    std::vector<std::string> rows{};
    /// Names, bundle identifiers or aliases of target rows, looked for among every row (below `under`).
    std::vector<std::string> names{};
    /// None: the engine's rules tick each target, as the report's `applied` says.
    std::optional<CleanupRowSelection> selection{};
    /// A row bounding the names and the reset.
    std::optional<std::string> under{};
    /// Bounds the rows reached; with neither rows nor names it is the target itself.
    std::optional<CleanupTreeFilter> filter{};
    Origin origin = Origin::model;
    std::optional<CleanupAppPart> part{};

    CleanupSelectionChange() = default;
    /// A change from a capability call.
    CleanupSelectionChange(std::optional<CleanupSelectionReset> resetTo, std::vector<std::string> rows,
                           std::vector<std::string> names, std::optional<CleanupRowSelection> selection,
                           std::optional<std::string> under, std::optional<CleanupTreeFilter> filter,
                           std::optional<CleanupAppPart> part)
        : resetTo(resetTo), rows(std::move(rows)), names(std::move(names)), selection(selection),
          under(std::move(under)), filter(std::move(filter)), part(part) {}

    /// The ticks a confirmation card sends.
    [[nodiscard]] static CleanupSelectionChange card(std::vector<std::string> rows,
                                                     std::optional<CleanupRowSelection> selection) {
        CleanupSelectionChange change;
        change.rows = std::move(rows);
        change.selection = selection;
        change.origin = Origin::card;
        return change;
    }

    friend bool operator==(const CleanupSelectionChange&, const CleanupSelectionChange&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupSelectionReset> {
    std::size_t operator()(CapabilityFront::CleanupSelectionReset value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
template <> struct std::hash<CapabilityFront::CleanupRowSelection> {
    std::size_t operator()(CapabilityFront::CleanupRowSelection value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
template <> struct std::hash<CapabilityFront::CleanupAppPart> {
    std::size_t operator()(CapabilityFront::CleanupAppPart value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
template <> struct std::hash<CapabilityFront::CleanupSelectionChange> {
    std::size_t operator()(const CapabilityFront::CleanupSelectionChange& change) const {
        return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
            .combine(change.resetTo)
            .combine(change.rows)
            .combine(change.names)
            .combine(change.selection)
            .combine(change.under)
            .combine(change.filter)
            .combine(change.origin)
            .combine(change.part)
            .finalize();
    }
};
