#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferenceKeys.hpp>

namespace InboxSweepModule {

using Platform::Preferences::PreferenceKey;

const PreferenceKey<bool>& EmailCleanupPreferenceKeys::onboardingSeen() {
    static const PreferenceKey<bool> key{"EmailCleanup.onboardingSeen", false};
    return key;
}

const PreferenceKey<std::optional<Platform::Foundation::Date>>& EmailCleanupPreferenceKeys::badgeFirstSeen() {
    static const PreferenceKey<std::optional<Platform::Foundation::Date>> key{"EmailCleanup.badgeFirstSeen",
                                                                              std::nullopt};
    return key;
}

const PreferenceKey<std::optional<std::string>>& EmailCleanupPreferenceKeys::activeAccountEmail() {
    static const PreferenceKey<std::optional<std::string>> key{"EmailCleanup.activeAccountEmail", std::nullopt};
    return key;
}

const PreferenceKey<bool>& EmailCleanupPreferenceKeys::notifyMeResolved() {
    static const PreferenceKey<bool> key{"EmailCleanup.notifyMeResolved", false};
    return key;
}

} // namespace InboxSweepModule
