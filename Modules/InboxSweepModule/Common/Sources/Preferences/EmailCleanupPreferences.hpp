#pragma once

#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferencesType.hpp>

#include <Platform/Preferences/PreferenceProperty.hpp>
#include <Platform/Preferences/PreferenceStorageType.hpp>

#include <memory>
#include <optional>
#include <string>

namespace InboxSweepModule {

/// The preferences over three property objects; nothing is cached, so every read goes to the store.
class EmailCleanupPreferences final : public EmailCleanupPreferencesType {
public:
    template <typename T> using Property = std::shared_ptr<Platform::Preferences::PreferencePropertyType<T>>;

    EmailCleanupPreferences(Property<bool> onboardingSeen, Property<std::optional<std::string>> activeAccountEmail,
                            Property<bool> notifyMeResolved);
    /// The three keys of `EmailCleanupPreferenceKeys` over `storage`, the host's shared store.
    explicit EmailCleanupPreferences(const std::shared_ptr<Platform::Preferences::PreferenceStorageType>& storage);

    [[nodiscard]] bool onboardingSeen() const override { return onboardingSeenProperty_->value(); }
    void setOnboardingSeen(bool value) override { onboardingSeenProperty_->setValue(value); }
    [[nodiscard]] std::optional<std::string> activeAccountEmail() const override {
        return activeAccountEmailProperty_->value();
    }
    void setActiveAccountEmail(const std::optional<std::string>& value) override {
        activeAccountEmailProperty_->setValue(value);
    }
    [[nodiscard]] bool notifyMeResolved() const override { return notifyMeResolvedProperty_->value(); }
    void setNotifyMeResolved(bool value) override { notifyMeResolvedProperty_->setValue(value); }

private:
    Property<bool> onboardingSeenProperty_;
    Property<std::optional<std::string>> activeAccountEmailProperty_;
    Property<bool> notifyMeResolvedProperty_;
};

} // namespace InboxSweepModule
