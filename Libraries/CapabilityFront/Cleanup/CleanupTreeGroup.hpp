#pragma once

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// A junk group: one scanner of the junk cleanup. JSON: its raw value.
enum class CleanupTreeGroup {
    userCaches,
    systemCaches,
    userLogs,
    systemLogs,
    languageFiles,
    universalBinaries,
    xcodeJunk,
    iosBackups,
    documentVersions,
    brokenLoginItems,
    brokenPreferences,
    deletedUsers,
    mailAttachments,
    trashBins,
    aiJunkFiles,
    localModels,
};

constexpr auto rawValues(CleanupTreeGroup) {
    using G = CleanupTreeGroup;
    return std::to_array<std::pair<G, std::string_view>>({
        {G::userCaches, "user_caches"},
        {G::systemCaches, "system_caches"},
        {G::userLogs, "user_logs"},
        {G::systemLogs, "system_logs"},
        {G::languageFiles, "language_files"},
        {G::universalBinaries, "universal_binaries"},
        {G::xcodeJunk, "xcode_junk"},
        {G::iosBackups, "ios_backups"},
        {G::documentVersions, "document_versions"},
        {G::brokenLoginItems, "broken_login_items"},
        {G::brokenPreferences, "broken_preferences"},
        {G::deletedUsers, "deleted_users"},
        {G::mailAttachments, "mail_attachments"},
        {G::trashBins, "trash_bins"},
        {G::aiJunkFiles, "ai_junk_files"},
        {G::localModels, "local_models"},
    });
}

/// The display name.
[[nodiscard]] std::string_view title(CleanupTreeGroup group);
/// The junk category that owns the group.
[[nodiscard]] AgentAbilitiesCore::CleanupTreeCategory category(CleanupTreeGroup group);
/// The host never ticks the group's rows for the user.
[[nodiscard]] bool isPickedByTheUser(CleanupTreeGroup group);
/// The group can be narrowed to named apps or AI tools.
[[nodiscard]] bool takesApps(CleanupTreeGroup group);

namespace CleanupTreeGroups {

/// Every group, in declaration order.
[[nodiscard]] std::span<const CleanupTreeGroup> allCases();
/// The groups that take apps, in `allCases` order.
[[nodiscard]] std::span<const CleanupTreeGroup> takingApps();
/// The junk categories owning at least one of `groups`, each once, in junk-cleanup order.
[[nodiscard]] std::vector<AgentAbilitiesCore::CleanupTreeCategory> categories(std::span<const CleanupTreeGroup> groups);

} // namespace CleanupTreeGroups

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupTreeGroup> {
    std::size_t operator()(CapabilityFront::CleanupTreeGroup value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
