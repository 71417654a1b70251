#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/ResultSchema/PermissionNotice.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

class CleanupHostProfile;

/// A subtask of the cleaning engine.
enum class ScanSubtask {
    userCaches,
    darwinUserCache,
    containerCaches,
    gradleCache,
    hardcodedAppCaches,
    electronAppCaches,
    dropboxCache,
    appStoreDownloadsCache,
    spotifyCache,
    systemCaches,
    coreSymbolicationdCache,
    userLogs,
    containerLogs,
    quarantineEvents,
    systemLogs,
    aslLogs,
    privateVarLog,
    unifiedLogs,
    brokenLoginItems,
    brokenLaunchAgents,
    brokenPreferences,
    deletedUsers,
    languageFiles,
    iosBackups,
    documentVersions,
    universalBinaries,
    xcodeJunk,
    xcodeSimulators,
    xcodeSimulatorRuntimes,
    mailAttachments,
    startupTrash,
    mountedDiskTrash,
    mailTrash,
    aiJunkFiles,
    localModels,
    userApps,
    apps32Bit,
    systemApps,
    launcherApps,
    iosApps,
    audioPlugins,
    appDataProbe,
    installersInDownloads,
    appContainers,
    cookies,
    packageReceipts,
    preferences,
    launchAgents,
    loginItems,
    dockIcon,
    pluginResources,
    appLibraryFiles,
    knowledgeBaseFiles,
    leftovers,
    diskImageInstallers,
    sparkleUpdates,
    appStoreUpdates,
    macOSUpdate,
    homeDuplicates,
    photosDuplicates,
    similarImages,
    largeOldFiles,
    safariDownloads,
    chromeAndSlackDownloads,
    freeUpRAM,
    maintenanceScripts,
    flushDNSCache,
    speedUpMail,
    repairDiskPermissions,
    reindexSpotlight,
    thinLocalSnapshots,
    freeUpPurgeableSpace,
    performanceLoginItems,
    backgroundItems,
    malware,
    safariPrivacy,
    chromePrivacy,
    firefoxPrivacy,
    recentItems,
    wifiNetworks,
    applicationPermissions,
};

inline constexpr std::size_t scanSubtaskCount = static_cast<std::size_t>(ScanSubtask::applicationPermissions) + 1;

/// What one subtask needs of Full Disk Access and the helper tool.
struct SubtaskNeeds {
    /// Full Disk Access is needed for all, some or none of the work.
    enum class Access { required, partial, none };
    /// Removal goes through the helper tool always, as a fallback, or never.
    enum class CleanHelper { always, fallback, never };

    Access scanAccess = Access::none;
    Access cleanAccess = Access::none;
    CleanHelper cleanHelper = CleanHelper::fallback;

    /// The fixed needs of `subtask`.
    [[nodiscard]] static SubtaskNeeds of(ScanSubtask subtask) noexcept;

    friend bool operator==(const SubtaskNeeds&, const SubtaskNeeds&) = default;
};

/// A scan or clean broken into named parts, and what the host's missing Full Disk Access costs each of them.
class PermissionWork {
public:
    using Notice = AgentAbilitiesCore::ResultSchemaV2::PermissionNotice;
    using Loss = Notice::Loss;

    struct Part {
        /// snake_case.
        std::string name;
        std::string title;
        std::vector<ScanSubtask> subtasks;
        /// The part's removal may go through the helper tool.
        bool usesHelper = true;

        /// What missing access costs this part; none when nothing.
        [[nodiscard]] std::optional<Loss> loss(bool cleaning) const;

        friend bool operator==(const Part&, const Part&) = default;
    };

    /// `cleaning` is true for a clean, false for a scan, browse or selection.
    PermissionWork(const std::vector<AgentAbilitiesCore::CleanupTreeCategory>& categories,
                   const CleanupTreeFilters& filters, bool cleaning);

    [[nodiscard]] const std::vector<Part>& parts() const noexcept { return parts_; }

    /// At most one notice per loss, in the order nothing found, less found, not removed; none when the profile has
    /// no Full Disk Access settings or its test (asked on every call) says access is granted.
    [[nodiscard]] std::vector<Notice> notices(bool cleaning, const CleanupHostProfile& fullDiskAccess) const;

    /// "<app> has no Full Disk Access. Without it <clauses>."; part names become the titles of `titles`.
    [[nodiscard]] static std::string noAccessSentence(const std::vector<Notice>& notices,
                                                      const std::vector<Part>& titles);
    /// The instruction for the model: the sentence, what did not run, how to ask, and how to call again.
    [[nodiscard]] static std::string askForAccessText(const std::vector<Notice>& notices,
                                                      const std::vector<Part>& titles,
                                                      const AgentAbilitiesCore::CapabilityID& tool,
                                                      const CleanupHostProfile& host);

    /// "", "a", "a and b", "a, b and c".
    [[nodiscard]] static std::string englishList(const std::vector<std::string>& items);

    friend bool operator==(const PermissionWork&, const PermissionWork&) = default;

private:
    std::vector<Part> parts_;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::SubtaskNeeds> {
    std::size_t operator()(const CapabilityFront::SubtaskNeeds& needs) const noexcept;
};
template <> struct std::hash<CapabilityFront::PermissionWork::Part> {
    std::size_t operator()(const CapabilityFront::PermissionWork::Part& part) const noexcept;
};
template <> struct std::hash<CapabilityFront::PermissionWork> {
    std::size_t operator()(const CapabilityFront::PermissionWork& work) const noexcept;
};
