#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// Why the engine's standard selection keeps part of a row.
enum class CleanupKeptByStandard {
    latestBackupPerDevice,
    /// The first and the latest version of each document, and versions saved four or more hours apart.
    firstLatestAnd4hApartVersions,
    modifiedAttachments,
    availableSimulators,
    oneCopyPerGroup,
    bestShotsPerSet,
    /// English and the languages the Mac uses.
    languagesInUse,
    originalsOnMailServer,
    chatsAndSettings,
    archivesDeviceSupportAndModuleCaches,
};

constexpr auto rawValues(CleanupKeptByStandard) {
    using K = CleanupKeptByStandard;
    return std::to_array<std::pair<K, std::string_view>>({
        {K::latestBackupPerDevice, "latest_backup_per_device"},
        {K::firstLatestAnd4hApartVersions, "first_latest_and_4h_apart_versions"},
        {K::modifiedAttachments, "modified_attachments"},
        {K::availableSimulators, "available_simulators"},
        {K::oneCopyPerGroup, "one_copy_per_group"},
        {K::bestShotsPerSet, "best_shots_per_set"},
        {K::languagesInUse, "languages_in_use"},
        {K::originalsOnMailServer, "originals_on_mail_server"},
        {K::chatsAndSettings, "chats_and_settings"},
        {K::archivesDeviceSupportAndModuleCaches, "archives_device_support_and_module_caches"},
    });
}

/// What the standard selection keeps of a junk group's rows, in order; empty for most groups.
[[nodiscard]] std::span<const CleanupKeptByStandard> keptByStandard(CleanupTreeGroup group);
/// What it keeps of a category's rows: one copy of duplicates, the best shots of similar images, else nothing.
[[nodiscard]] std::span<const CleanupKeptByStandard> keptByStandard(AgentAbilitiesCore::CleanupTreeCategory category);

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupKeptByStandard> {
    std::size_t operator()(CapabilityFront::CleanupKeptByStandard value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
