#pragma once

#include <NoticeBoardUI/Common/Sources/Notifications/NotificationABTest.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsAnalyticsHealthScore.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsAnalyticsTrackerType.hpp>

#include <Platform/Analytics/AnalyticsProviderType.hpp>
#include <Platform/Analytics/AnalyticsUserStatusProviderType.hpp>
#include <Platform/Analytics/KeyValueType.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NoticeBoardUI {

/// Turns each report into one analytics event and sends it at once, within the call. Every event carries the
/// category, the current screen name, the health score (when there is one), the user-status dimensions and the
/// notification's experiment tag (when it has one). Not synchronised: one thread, the main one, calls it.
class NotificationsAnalyticsTracker final : public NotificationsAnalyticsTrackerType {
public:
    /// Asked anew for every event. An empty function of either kind counts as one that answers none.
    using HealthScoreProvider = std::function<std::optional<NotificationsAnalyticsHealthScore>()>;
    /// The experiment tag of a notification known only by id; none when it has none or is no longer listed.
    using ABTestProvider = std::function<std::optional<NotificationABTest>(const std::string&)>;

    NotificationsAnalyticsTracker(
        std::shared_ptr<const Platform::Analytics::AnalyticsProviderType> analyticsProvider,
        std::shared_ptr<const Platform::Analytics::AnalyticsUserStatusProviderType> userStatusProvider,
        HealthScoreProvider healthScoreProvider, ABTestProvider abTestProvider, std::string category);

    [[nodiscard]] const std::string& category() const { return category_; }
    /// None until the first `updateCurrentModuleName`.
    [[nodiscard]] const std::optional<std::string>& currentModuleName() const { return currentModuleName_; }

    void updateCurrentModuleName(std::optional<std::string> name) override;
    void trackOpen(const std::vector<Notification>& notifications) override;
    void trackShowTeaser(const Notification& notification) override;
    void trackOpenTeaser(const Notification& notification) override;
    void trackActionButtonClick(const Notification& notification, NotificationsAnalyticsClickSource source,
                                std::optional<int> position) override;
    void trackClickClose(const std::string& notificationID, NotificationsAnalyticsClickSource source,
                         std::optional<int> position) override;
    void trackShowModal(const std::string& notificationID, std::optional<NotificationsAnalyticsModalTrigger> trigger,
                        const Platform::ModalVideo::ModalVideoFormat& videoFormat) override;
    void trackModalCTAClick(const std::string& notificationID,
                            const Platform::ModalVideo::ModalVideoFormat& videoFormat) override;
    void trackClickVideo(const std::string& notificationID, const std::string& action,
                         const Platform::ModalVideo::ModalVideoFormat& videoFormat) override;
    void trackStopVideo(const std::string& notificationID, Platform::ModalVideo::ModalVideoStopReason reason,
                        int watchedSeconds, const Platform::ModalVideo::ModalVideoFormat& videoFormat) override;

private:
    struct Labels {
        std::optional<std::string> label;
        std::optional<std::string> label2;
        std::optional<std::string> value;
    };

    [[nodiscard]] std::optional<NotificationABTest> abTestOf(const std::string& notificationID) const;
    void send(const std::string& action, Labels labels, const std::optional<std::string>& testBranch,
              std::vector<Platform::Analytics::KeyValueType> ownItems) const;

    std::shared_ptr<const Platform::Analytics::AnalyticsProviderType> analyticsProvider_;
    std::shared_ptr<const Platform::Analytics::AnalyticsUserStatusProviderType> userStatusProvider_;
    HealthScoreProvider healthScoreProvider_;
    ABTestProvider abTestProvider_;
    std::string category_;
    std::optional<std::string> currentModuleName_;
};

} // namespace NoticeBoardUI
