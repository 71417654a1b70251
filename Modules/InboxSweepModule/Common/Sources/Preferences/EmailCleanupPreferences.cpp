#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferenceKeys.hpp>
#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferences.hpp>

namespace InboxSweepModule {

using Platform::Preferences::PreferenceProperty;

EmailCleanupPreferences::EmailCleanupPreferences(Property<bool> onboardingSeen,
                                                 Property<std::optional<std::string>> activeAccountEmail,
                                                 Property<bool> notifyMeResolved)
    : onboardingSeenProperty_(std::move(onboardingSeen)), activeAccountEmailProperty_(std::move(activeAccountEmail)),
      notifyMeResolvedProperty_(std::move(notifyMeResolved)) {}

EmailCleanupPreferences::EmailCleanupPreferences(
    const std::shared_ptr<Platform::Preferences::PreferenceStorageType>& storage)
    : EmailCleanupPreferences(
          std::make_shared<PreferenceProperty<bool>>(storage, EmailCleanupPreferenceKeys::onboardingSeen()),
          std::make_shared<PreferenceProperty<std::optional<std::string>>>(
              storage, EmailCleanupPreferenceKeys::activeAccountEmail()),
          std::make_shared<PreferenceProperty<bool>>(storage, EmailCleanupPreferenceKeys::notifyMeResolved())) {}

} // namespace InboxSweepModule
