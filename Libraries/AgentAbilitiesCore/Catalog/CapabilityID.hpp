#pragma once

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// The name of a capability: the snake_case tool name a model sees and calls, and the key by which every part of
/// the system finds the capability.
///
/// A raw value is 3 to 64 characters, the first a to z, every one a to z, 0 to 9 or "_"; nothing is trimmed or
/// folded. Equal and hashed by the exact raw value. JSON: the bare string.
class CapabilityID {
public:
    /// The identifier, when `rawValue` satisfies the rule.
    [[nodiscard]] static std::optional<CapabilityID> make(std::string_view rawValue);
    [[nodiscard]] static bool isValidRawValue(std::string_view rawValue) noexcept;

    [[nodiscard]] const std::string& rawValue() const noexcept { return rawValue_; }
    /// The raw value itself.
    [[nodiscard]] const std::string& description() const noexcept { return rawValue_; }

    friend bool operator==(const CapabilityID&, const CapabilityID&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const;
    /// A string that breaks the rule fails as data corrupted, "Invalid capability id <raw value>".
    static CapabilityID decode(const Platform::Foundation::Decoder& decoder);

    static const CapabilityID getStatus;
    static const CapabilityID getDiskSpace;
    static const CapabilityID describeFolders;
    static const CapabilityID getMacProfile;
    static const CapabilityID findDormantSpace;
    static const CapabilityID getRecentChanges;
    static const CapabilityID getAppFootprint;
    static const CapabilityID getPerformance;
    static const CapabilityID runMaintenanceTasks;
    static const CapabilityID removePerformanceItems;
    static const CapabilityID scanJunk;
    static const CapabilityID scanAppLeftovers;
    static const CapabilityID scanApps32Bit;
    static const CapabilityID scanDuplicates;
    static const CapabilityID scanPurgeableSpace;
    static const CapabilityID scanPerformance;
    static const CapabilityID scanCleanup;
    static const CapabilityID scanHeapView;
    static const CapabilityID scanSpanView;
    static const CapabilityID scanApplications;
    static const CapabilityID listInstalledApps;
    static const CapabilityID findFolders;
    static const CapabilityID showFolderCard;
    static const CapabilityID scanAppUpdates;
    static const CapabilityID openFullDiskAccessSettings;
    static const CapabilityID quitApps;
    static const CapabilityID getBatteryStatus;
    static const CapabilityID openSparrowick;
    static const CapabilityID moveItems;
    static const CapabilityID finishRun;
    static const CapabilityID allowHelper;
    static const CapabilityID browseScan;
    static const CapabilityID selectItems;
    static const CapabilityID cleanUp;

    /// The scan tools the skill host offers, in this order; the in-app chat's own scan tools are not among them.
    [[nodiscard]] static std::span<const CapabilityID> scans();

private:
    explicit CapabilityID(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    std::string rawValue_;
};

inline const CapabilityID CapabilityID::getStatus{"get_status"};
inline const CapabilityID CapabilityID::getDiskSpace{"get_disk_space"};
inline const CapabilityID CapabilityID::describeFolders{"describe_folders"};
inline const CapabilityID CapabilityID::getMacProfile{"get_mac_profile"};
inline const CapabilityID CapabilityID::findDormantSpace{"find_dormant_space"};
inline const CapabilityID CapabilityID::getRecentChanges{"get_recent_changes"};
inline const CapabilityID CapabilityID::getAppFootprint{"get_app_footprint"};
inline const CapabilityID CapabilityID::getPerformance{"get_performance"};
inline const CapabilityID CapabilityID::runMaintenanceTasks{"run_maintenance_tasks"};
inline const CapabilityID CapabilityID::removePerformanceItems{"remove_performance_items"};
inline const CapabilityID CapabilityID::scanJunk{"scan_junk"};
inline const CapabilityID CapabilityID::scanAppLeftovers{"scan_app_leftovers"};
inline const CapabilityID CapabilityID::scanApps32Bit{"scan_apps_32bit"};
inline const CapabilityID CapabilityID::scanDuplicates{"scan_duplicates"};
inline const CapabilityID CapabilityID::scanPurgeableSpace{"scan_purgeable_space"};
inline const CapabilityID CapabilityID::scanPerformance{"scan_performance"};
inline const CapabilityID CapabilityID::scanCleanup{"scan_cleanup"};
inline const CapabilityID CapabilityID::scanHeapView{"scan_heap_view"};
inline const CapabilityID CapabilityID::scanSpanView{"scan_span_view"};
inline const CapabilityID CapabilityID::scanApplications{"scan_applications"};
inline const CapabilityID CapabilityID::listInstalledApps{"list_installed_apps"};
inline const CapabilityID CapabilityID::findFolders{"find_folders"};
inline const CapabilityID CapabilityID::showFolderCard{"show_folder_card"};
inline const CapabilityID CapabilityID::scanAppUpdates{"scan_app_updates"};
inline const CapabilityID CapabilityID::openFullDiskAccessSettings{"open_full_disk_access_settings"};
inline const CapabilityID CapabilityID::quitApps{"quit_apps"};
inline const CapabilityID CapabilityID::getBatteryStatus{"get_battery_status"};
inline const CapabilityID CapabilityID::openSparrowick{"open_sparrowick"};
inline const CapabilityID CapabilityID::moveItems{"move_items"};
inline const CapabilityID CapabilityID::finishRun{"finish_run"};
inline const CapabilityID CapabilityID::allowHelper{"allow_helper"};
inline const CapabilityID CapabilityID::browseScan{"browse_scan"};
inline const CapabilityID CapabilityID::selectItems{"select_items"};
inline const CapabilityID CapabilityID::cleanUp{"clean_up"};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilityID> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityID& id) const noexcept {
        return std::hash<std::string>{}(id.rawValue());
    }
};
