#pragma once

#include <RuvoApplication/Agreements/PlatformAccess.hpp>

#include <RuvoModuleInterface/RuvoAnalyticsEvent.hpp>

#include <functional>
#include <optional>

namespace RuvoModule {

/// Sends the agreements screen's analytics events. Main thread only.
class AgreementsScreenAnalytics {
public:
    AgreementsScreenAnalytics(std::function<void(const RuvoModuleInterface::RuvoAnalyticsEvent&)> track,
                              std::function<bool()> isSharingConversations);

    /// The state the screen shows; may send `termsShown`.
    void setAccess(RuvoApplication::PlatformAccess access);
    /// Whether the screen is on screen; may send `termsShown`.
    void setOnScreen(bool isOnScreen);
    /// The screen left: both flags false, no event.
    void leaveScreen();

    [[nodiscard]] const RuvoApplication::PlatformAccess& access() const { return access_; }
    [[nodiscard]] bool isOnScreen() const { return isOnScreen_; }
    [[nodiscard]] bool showsAgreements() const { return showsAgreements_; }

    /// `activated` for an acceptance's outcome; nothing for changed agreements or no outcome.
    void report(const std::optional<RuvoApplication::AcceptanceOutcome>& outcome) const;

    void track(const RuvoModuleInterface::RuvoAnalyticsEvent& event) const { track_(event); }
    [[nodiscard]] bool isSharingConversations() const { return isSharingConversations_(); }

private:
    /// `termsShown` each time the agreements become visible.
    void updateVisibility();

    std::function<void(const RuvoModuleInterface::RuvoAnalyticsEvent&)> track_;
    std::function<bool()> isSharingConversations_;
    bool isOnScreen_ = false;
    RuvoApplication::PlatformAccess access_ = RuvoApplication::PlatformAccess::loading();
    bool showsAgreements_ = false;
};

} // namespace RuvoModule
