#pragma once

#include <NoticeBoardUI/Common/Sources/Notifications/EmptyNotificationsAnalyticsTracker.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsCore.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsCoreDebugSupport.hpp>

#include <Platform/Publishers/CurrentValuePublished.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NoticeBoardUI::Testing {

/// A centre with its debug face for the debug console: the test scripts the published lists, the candidate, the
/// eligibility of each identifier and whether the launch's attempt has run; refreshes and auto-modal calls are
/// recorded. Main thread only.
class FakeNotificationsDebugCore final : public NotificationsCore, public NotificationsCoreDebugSupport {
public:
    /// Sends `notifications` to every subscriber, on the calling thread.
    void publish(const NotificationList& notifications) { notifications_.set(notifications); }

    std::optional<std::string> candidateID;
    /// By notification id; an id without an entry is `supersededByNewer`.
    std::map<std::string, AutoModalEligibility> eligibilities;
    bool attemptHasRun = false;
    /// Run on each auto-modal request that ignores the gate, after it is counted.
    std::function<void()> onPresentIgnoringGate;

    [[nodiscard]] const std::vector<NotificationsRefreshMode>& refreshes() const { return refreshes_; }
    [[nodiscard]] int ignoringGateRequests() const { return ignoringGateRequests_; }
    [[nodiscard]] int resetRequests() const { return resetRequests_; }

    [[nodiscard]] NotificationsPublisher notificationsPublisher() const override { return notifications_.publisher(); }
    void refresh(NotificationsRefreshMode mode) override { refreshes_.push_back(mode); }
    [[nodiscard]] std::shared_ptr<NotificationsAnalyticsTrackerType> analyticsTracker() const override {
        return tracker_;
    }
    void presentAutoModalIfNeeded() override {}

    void resetAutoModalState() override { ++resetRequests_; }
    void presentAutoModalIgnoringGate() override {
        ++ignoringGateRequests_;
        if (onPresentIgnoringGate) {
            onPresentIgnoringGate();
        }
    }
    [[nodiscard]] bool hasAutoModalAttemptRun() override { return attemptHasRun; }
    [[nodiscard]] std::optional<std::string> autoModalCandidateID() const override { return candidateID; }
    [[nodiscard]] AutoModalEligibility autoModalEligibility(const Notification& notification) const override {
        const auto found = eligibilities.find(notification.id);
        return found == eligibilities.end() ? AutoModalEligibility::supersededByNewer : found->second;
    }

private:
    std::shared_ptr<NotificationsAnalyticsTrackerType> tracker_ =
        std::make_shared<EmptyNotificationsAnalyticsTracker>();
    Platform::Publishers::CurrentValuePublished<NotificationList> notifications_{NotificationList{}};
    std::vector<NotificationsRefreshMode> refreshes_;
    int ignoringGateRequests_ = 0;
    int resetRequests_ = 0;
};

} // namespace NoticeBoardUI::Testing
