#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Preferences/PreferenceProperty.hpp>

#include <optional>
#include <string>

namespace InboxSweepModule {

/// The feature's keys in the host's shared preference storage, each made once, on first use.
class EmailCleanupPreferenceKeys {
public:
    EmailCleanupPreferenceKeys() = delete;

    /// "EmailCleanup.onboardingSeen", false.
    [[nodiscard]] static const Platform::Preferences::PreferenceKey<bool>& onboardingSeen();
    /// "EmailCleanup.badgeFirstSeen", none; read and written by the host only.
    [[nodiscard]] static const Platform::Preferences::PreferenceKey<std::optional<Platform::Foundation::Date>>&
    badgeFirstSeen();
    /// "EmailCleanup.activeAccountEmail", none.
    [[nodiscard]] static const Platform::Preferences::PreferenceKey<std::optional<std::string>>& activeAccountEmail();
    /// "EmailCleanup.notifyMeResolved", false.
    [[nodiscard]] static const Platform::Preferences::PreferenceKey<bool>& notifyMeResolved();
};

} // namespace InboxSweepModule
