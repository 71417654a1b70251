#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>
#include <CapabilityFront/Cleanup/SpanViewSelection.hpp>

#include <AgentAbilitiesCore/Catalog/DuplicateFileKind.hpp>
#include <AgentAbilitiesCore/Catalog/UninstallerFilters.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// A kind of file removed apps leave behind, ticked alone in an app-leftovers scan.
enum class LeftoverKind {
    /// The removed apps' preferences; not the broken preferences of installed apps.
    settings,
};

constexpr auto rawValues(LeftoverKind) {
    return std::to_array<std::pair<LeftoverKind, std::string_view>>({{LeftoverKind::settings, "settings"}});
}

inline constexpr std::array allLeftoverKinds{LeftoverKind::settings};

/// What a scan of named apps is for.
enum class NamedAppsAction {
    /// The apps are ticked whole, to go with all their files.
    uninstall,
    /// Only the apps' data is ticked; the apps stay.
    reset,
    /// Nothing is ticked, and the scan cannot be selected in or cleaned.
    lookOnly,
};

/// The word texts about the apps use.
[[nodiscard]] constexpr std::string_view verb(NamedAppsAction action) {
    switch (action) {
    case NamedAppsAction::uninstall:
        return "uninstall";
    case NamedAppsAction::reset:
        return "reset";
    case NamedAppsAction::lookOnly:
        return "check";
    }
    return {};
}

/// The filters one scan runs with.
struct CleanupTreeFilters {
    /// The folder-map selection, for a folder-map scan.
    std::optional<SpanViewSelection> spanView{};
    /// Only duplicate groups with a copy created within this many days.
    std::optional<std::int64_t> createdWithinDays{};
    /// Only duplicate groups new since the previous duplicates scan.
    bool sinceLastScan = false;
    /// Run only these junk groups' scanners.
    std::vector<CleanupTreeGroup> groups{};
    /// Names (as said, or bundle identifiers) of the apps, AI tools or removed apps the scan is narrowed to.
    std::vector<std::string> apps{};
    /// Names of the installer files the scan is narrowed to.
    std::vector<std::string> files{};
    /// A folder in the home folder: only duplicate groups with a copy in it stay, and only those copies are ticked.
    std::optional<std::string> folder{};
    AgentAbilitiesCore::UninstallerFilters appFilters{};
    std::vector<AgentAbilitiesCore::DuplicateFileKind> duplicateKinds{};
    NamedAppsAction namedAppsAction = NamedAppsAction::uninstall;
    /// Tick only these kinds of the removed apps' files.
    std::vector<LeftoverKind> leftoverKinds{};
    bool scansApplicationsModule = false;

    CleanupTreeFilters() = default;
    /// The given fields; no folder-map selection, action `uninstall`, not the applications module.
    CleanupTreeFilters(std::optional<std::int64_t> createdWithinDays, bool sinceLastScan,
                       std::vector<CleanupTreeGroup> groups, std::vector<std::string> apps,
                       std::vector<std::string> files, std::optional<std::string> folder,
                       AgentAbilitiesCore::UninstallerFilters appFilters,
                       std::vector<AgentAbilitiesCore::DuplicateFileKind> duplicateKinds,
                       std::vector<LeftoverKind> leftoverKinds);

    /// A scan of the named apps for `action`; callers pass at least one name.
    [[nodiscard]] static CleanupTreeFilters namedApps(std::vector<std::string> apps, NamedAppsAction action);
    /// No filter at all.
    [[nodiscard]] static const CleanupTreeFilters& none();

    /// Apps are named, to be uninstalled, with no uninstaller filter.
    [[nodiscard]] bool uninstallsNamedApps() const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using F = CleanupTreeFilters;
        return fieldTable<TextEquality::exact>(
            field("spanView", &F::spanView).omittedWhenAbsent(),
            field("createdWithinDays", &F::createdWithinDays).omittedWhenAbsent(),
            field("sinceLastScan", &F::sinceLastScan), field("groups", &F::groups), field("apps", &F::apps),
            field("files", &F::files), field("folder", &F::folder).omittedWhenAbsent(),
            field("appFilters", &F::appFilters), field("duplicateKinds", &F::duplicateKinds),
            field("namedAppsAction", &F::namedAppsAction), field("leftoverKinds", &F::leftoverKinds),
            field("scansApplicationsModule", &F::scansApplicationsModule));
    }();
    template <std::same_as<CleanupTreeFilters> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::LeftoverKind> {
    std::size_t operator()(CapabilityFront::LeftoverKind value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
template <>
struct std::hash<CapabilityFront::CleanupTreeFilters>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeFilters> {};
