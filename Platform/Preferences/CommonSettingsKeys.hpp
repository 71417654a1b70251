/*
 * Declares typed preference keys as constants, each pairing a stored name with the type its value
 * is read as. Since each one gives just the name, the default is the type's value-initialised one
 * and the destination is the shared store. Callers turn a key into a readable and writable
 * property with asProperty(), or follow its changes with publisher(); the constants themselves
 * hold no current value.
 */
#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Preferences/PreferenceProperty.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Platform::Preferences {

/// The application's common settings. Grouped keys are stored as "<Group>.<key>"; every default is the plain
/// one (false, zero, empty, none).
struct CommonSettingsKeys {
    // The string, not the C++ member, is what identifies the stored value. Renaming the member is
    // harmless to saved settings, while changing the string makes the old value unreachable and
    // the key reads false again.
    inline static const PreferenceKey<bool> showDebugMenu{"showDebugMenu"};
    inline static const PreferenceKey<bool> aiTipOnboardingWasShown{"aiTipOnboardingWasShown"};
    inline static const PreferenceKey<bool> automaticUpdatesEnabled{"automaticUpdatesEnabled"};
    inline static const PreferenceKey<bool> carouselShown{"carouselShown"};
    inline static const PreferenceKey<bool> cloudManagerModuleWasRun{"cloudManagerModuleWasRun"};
    inline static const PreferenceKey<bool> customThemes{"customThemes"};
    inline static const PreferenceKey<bool> enableSmartInsights{"enableSmartInsights"};
    inline static const PreferenceKey<bool> isExploreGlimvardRecommendationCompleted{
        "isExploreGlimvardRecommendationCompleted"};
    inline static const PreferenceKey<bool> isExtendedLoggingEnabled{"isExtendedLoggingEnabled"};
    inline static const PreferenceKey<bool> isSystemApplicationsIgnored{"isSystemApplicationsIgnored"};
    // None means no date was ever stored, which a plain Date with a default could not tell from a
    // real one.
    inline static const PreferenceKey<std::optional<Foundation::Date>> lastActiveDate{"lastActiveDate"};
    inline static const PreferenceKey<bool> soundsEnabled{"soundsEnabled"};
    inline static const PreferenceKey<bool> dailyTuneReminderEnabled{"dailyTuneReminderEnabled"};
    inline static const PreferenceKey<bool> dailyTuneReminderSetUp{"dailyTuneReminderSetUp"};
    inline static const PreferenceKey<bool> screenResolutionAlertShown{"screenResolutionAlertShown"};
    inline static const PreferenceKey<bool> toolboxModuleWasRun{"toolboxModuleWasRun"};
    inline static const PreferenceKey<bool> privacyPolicyAccepted{"privacyPolicyAccepted"};
    inline static const PreferenceKey<bool> spwxWasUsed{"spwxWasUsed"};

    // The nested struct only scopes the C++ names. Nothing adds its name to the key, so the
    // "Notifications." prefix has to be written out in each string.
    struct Notifications {
        inline static const PreferenceKey<bool> remoteFetchPaused{"Notifications.remoteFetchPaused"};
        // The whole map is one stored value. Changing one entry means reading the map, altering
        // the copy and writing it all back, so two writers starting from the same copy keep only
        // the later one's change.
        inline static const PreferenceKey<std::map<std::string, bool>> appInstallOverrides{
            "Notifications.appInstallOverrides"};
        inline static const PreferenceKey<bool> modalWebInspectorEnabled{"Notifications.modalWebInspectorEnabled"};
        inline static const PreferenceKey<bool> modalDebugOverrideEnabled{"Notifications.modalDebugOverrideEnabled"};
        // None and an empty path are different values here, so a reader has to consider both.
        inline static const PreferenceKey<std::optional<std::string>> modalDebugOverrideFolderPath{
            "Notifications.modalDebugOverrideFolderPath"};
        // Reads 0.0 until something is stored, so a caller that needs another starting value must
        // supply it itself.
        inline static const PreferenceKey<double> autoModalReadinessTimeout{"Notifications.autoModalReadinessTimeout"};
    };

    struct DailyTune {
        // Counts from 0. An increment is a read followed by a separate write: two threads that
        // both read 4 both store 5, so increments need a single caller or outside coordination.
        inline static const PreferenceKey<std::int64_t> successfulCleanupCount{"DailyTune.successfulCleanupCount"};
    };

    struct AppRate {
        inline static const PreferenceKey<std::int64_t> appRatedCount{"AppRate.appRatedCount"};
    };

    struct ExternalDrives {
        // As a plain bool, an unset key and a stored false read the same; the settings in this
        // group are off until written.
        inline static const PreferenceKey<bool> isAutomaticCleanupOnEjectionEnabled{
            "ExternalDrives.isAutomaticCleanupOnEjectionEnabled"};
        inline static const PreferenceKey<bool> isLargeDriveScanEnabled{"ExternalDrives.isLargeDriveScanEnabled"};
        inline static const PreferenceKey<bool> isMountNotificationsEnabled{
            "ExternalDrives.isMountNotificationsEnabled"};
    };

    struct Malware {
        inline static const PreferenceKey<bool> isArchivesMalwareScanEnabled{"Malware.isArchivesMalwareScanEnabled"};
        inline static const PreferenceKey<bool> isDMGScanEnabled{"Malware.isDMGScanEnabled"};
        // The unusual spelling is part of the stored name, so a respelled string would no longer
        // find the values saved under this one.
        inline static const PreferenceKey<bool> isDownloadediCloudFilesExcludedFromScan{
            "Malware.isDownloadediCloudFilesExcludedFromScan"};
        inline static const PreferenceKey<bool> isEmailMalwareScanEnabled{"Malware.isEmailMalwareScanEnabled"};
        inline static const PreferenceKey<bool> isExternalDrivesMalwareScanEnabled{
            "Malware.isExternalDrivesMalwareScanEnabled"};
        inline static const PreferenceKey<bool> isMalwareMonitorEnabled{"Malware.isMalwareMonitorEnabled"};
        inline static const PreferenceKey<bool> isMalwareBackgroundScanEnabled{
            "Malware.isMalwareBackgroundScanEnabled"};
        // Any text can be stored, as the key checks nothing; readers have to handle an empty or
        // unknown mode themselves.
        inline static const PreferenceKey<std::string> malwareScanMode{"Malware.malwareScanMode"};
    };

    struct Menu {
        inline static const PreferenceKey<bool> showAssistantRecommendations{"Menu.showAssistantRecommendations"};
    };

    struct Glimvard {
        // Has three states: none when nothing was saved, otherwise the saved true or false. A
        // plain bool would turn the first into false.
        inline static const PreferenceKey<std::optional<bool>> lastSavedGlimvardRTPValue{
            "Glimvard.lastSavedGlimvardRTPValue"};
        inline static const PreferenceKey<bool> dailyTunePromoShown{"Glimvard.dailyTunePromoShown"};
        inline static const PreferenceKey<bool> crossPromoOpened{"Glimvard.crossPromoOpened"};
        inline static const PreferenceKey<bool> crossPromoClosed{"Glimvard.crossPromoClosed"};
    };
};

} // namespace Platform::Preferences
