#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsAnalyticsTracker.hpp>

#include <Platform/Analytics/AnalyticsEvent.hpp>
#include <Platform/Analytics/CustomDimension.hpp>
#include <Platform/Analytics/CustomMetric.hpp>

#include <algorithm>
#include <iterator>
#include <string>

namespace NoticeBoardUI {

namespace {

using Platform::Analytics::CustomDimension;
using Platform::Analytics::KeyValueType;
using Platform::Foundation::rawValue;

std::string testBranchText(const NotificationABTest& test) {
    return test.testID + test.tier.value_or("") + test.branch;
}

std::optional<std::string> testBranchText(const std::optional<NotificationABTest>& test) {
    if (!test) {
        return std::nullopt;
    }
    return testBranchText(*test);
}

// Each distinct tag once, in the order the tags first appear.
std::optional<std::string> testBranchText(const std::vector<Notification>& notifications) {
    std::vector<NotificationABTest> tags;
    for (const Notification& notification : notifications) {
        const auto& tag = notification.dxNotification.abTest;
        if (tag && std::ranges::find(tags, *tag) == tags.end()) {
            tags.push_back(*tag);
        }
    }
    if (tags.empty()) {
        return std::nullopt;
    }
    std::string text;
    for (const NotificationABTest& tag : tags) {
        if (!text.empty()) {
            text += ", ";
        }
        text += testBranchText(tag);
    }
    return text;
}

// ["a": true,"b": false]
std::string notificationsListText(const std::vector<Notification>& notifications) {
    std::string text = "[";
    for (const Notification& notification : notifications) {
        if (text.size() > 1) {
            text += ',';
        }
        text += '"' + notification.id + "\": " + (notification.isRead ? "true" : "false");
    }
    return text + "]";
}

// Only card clicks say where the card stood.
std::optional<std::string> clickValue(NotificationsAnalyticsClickSource source, std::optional<int> position) {
    if (source != NotificationsAnalyticsClickSource::card) {
        return std::nullopt;
    }
    return std::to_string(position.value_or(0));
}

std::optional<std::string> ctaDestination(const Notification& notification) {
    if (!notification.action) {
        return std::nullopt;
    }
    const NotificationActionReference& reference = notification.action->reference();
    std::optional<Platform::Foundation::URL> target;
    switch (notification.action->kind()) {
    case NotificationAction::ActionKind::link:
    case NotificationAction::ActionKind::deeplink:
        target = reference.deeplink;
        break;
    case NotificationAction::ActionKind::modal:
        target = reference.modal;
        break;
    case NotificationAction::ActionKind::none:
        break;
    }
    if (!target) {
        return std::nullopt;
    }
    return target->absoluteString();
}

KeyValueType videoFormatItem(const Platform::ModalVideo::ModalVideoFormat& videoFormat) {
    return CustomDimension{"cd116", videoFormat.rawValue()};
}

} // namespace

NotificationsAnalyticsTracker::NotificationsAnalyticsTracker(
    std::shared_ptr<const Platform::Analytics::AnalyticsProviderType> analyticsProvider,
    std::shared_ptr<const Platform::Analytics::AnalyticsUserStatusProviderType> userStatusProvider,
    HealthScoreProvider healthScoreProvider, ABTestProvider abTestProvider, std::string category)
    : analyticsProvider_(std::move(analyticsProvider)), userStatusProvider_(std::move(userStatusProvider)),
      healthScoreProvider_(std::move(healthScoreProvider)), abTestProvider_(std::move(abTestProvider)),
      category_(std::move(category)) {}

void NotificationsAnalyticsTracker::updateCurrentModuleName(std::optional<std::string> name) {
    currentModuleName_ = std::move(name);
}

void NotificationsAnalyticsTracker::trackOpen(const std::vector<Notification>& notifications) {
    send("Open NC", {notificationsListText(notifications), {}, {}}, testBranchText(notifications), {});
}

void NotificationsAnalyticsTracker::trackShowTeaser(const Notification& notification) {
    send("Show Teaser", {notification.id, {}, {}}, testBranchText(notification.dxNotification.abTest), {});
}

void NotificationsAnalyticsTracker::trackOpenTeaser(const Notification& notification) {
    send("Expand Teaser", {notification.id, {}, {}}, testBranchText(notification.dxNotification.abTest), {});
}

void NotificationsAnalyticsTracker::trackActionButtonClick(const Notification& notification,
                                                           NotificationsAnalyticsClickSource source,
                                                           std::optional<int> position) {
    std::vector<KeyValueType> items;
    if (auto destination = ctaDestination(notification)) {
        items.push_back(CustomDimension::ctaDestination(std::move(*destination)));
    }
    send("Click CTA", {notification.id, std::string(rawValue(source)), clickValue(source, position)},
         testBranchText(notification.dxNotification.abTest), std::move(items));
}

void NotificationsAnalyticsTracker::trackClickClose(const std::string& notificationID,
                                                    NotificationsAnalyticsClickSource source,
                                                    std::optional<int> position) {
    send("Click Close", {notificationID, std::string(rawValue(source)), clickValue(source, position)},
         testBranchText(abTestOf(notificationID)), {});
}

void NotificationsAnalyticsTracker::trackShowModal(const std::string& notificationID,
                                                   std::optional<NotificationsAnalyticsModalTrigger> trigger,
                                                   const Platform::ModalVideo::ModalVideoFormat& videoFormat) {
    std::optional<std::string> label2;
    if (trigger) {
        label2 = std::string(rawValue(*trigger));
    }
    send("Show Modal", {notificationID, std::move(label2), {}}, testBranchText(abTestOf(notificationID)),
         {videoFormatItem(videoFormat)});
}

void NotificationsAnalyticsTracker::trackModalCTAClick(const std::string& notificationID,
                                                       const Platform::ModalVideo::ModalVideoFormat& videoFormat) {
    send("Click Modal", {notificationID, {}, {}}, testBranchText(abTestOf(notificationID)),
         {videoFormatItem(videoFormat)});
}

void NotificationsAnalyticsTracker::trackClickVideo(const std::string& notificationID, const std::string& action,
                                                    const Platform::ModalVideo::ModalVideoFormat& videoFormat) {
    send("Click Video", {notificationID, action, {}}, testBranchText(abTestOf(notificationID)),
         {videoFormatItem(videoFormat)});
}

void NotificationsAnalyticsTracker::trackStopVideo(const std::string& notificationID,
                                                   Platform::ModalVideo::ModalVideoStopReason reason,
                                                   int watchedSeconds,
                                                   const Platform::ModalVideo::ModalVideoFormat& videoFormat) {
    send("Stop Video", {notificationID, {}, {}}, testBranchText(abTestOf(notificationID)),
         {videoFormatItem(videoFormat), CustomDimension{"cd117", std::string(rawValue(reason))},
          Platform::Analytics::CustomMetric::videoWatchedSeconds(watchedSeconds)});
}

std::optional<NotificationABTest> NotificationsAnalyticsTracker::abTestOf(const std::string& notificationID) const {
    return abTestProvider_ ? abTestProvider_(notificationID) : std::nullopt;
}

void NotificationsAnalyticsTracker::send(const std::string& action, Labels labels,
                                         const std::optional<std::string>& testBranch,
                                         std::vector<KeyValueType> ownItems) const {
    std::vector<KeyValueType> info;
    if (const auto score = healthScoreProvider_ ? healthScoreProvider_() : std::nullopt) {
        info.push_back(CustomDimension::healthScoreName(score->name));
        info.push_back(CustomDimension::healthScoreValue(score->value));
    }
    for (const CustomDimension& dimension : userStatusProvider_->customDimensions()) {
        info.push_back(dimension);
    }
    if (testBranch) {
        info.push_back(CustomDimension::testBranch(*testBranch));
    }
    std::ranges::move(ownItems, std::back_inserter(info));
    const auto event = Platform::Analytics::AnalyticsEvent::buildEvent(
        category_, action, currentModuleName_, std::move(labels.label), std::move(labels.label2),
        std::move(labels.value), std::move(info), {}, {});
    analyticsProvider_->analytics()->send(event);
}

std::optional<int> notificationCenterPosition(const std::vector<Notification>& notifications,
                                              std::string_view notificationID) {
    int position = 0;
    for (const bool read : {false, true}) {
        for (const Notification& notification : notifications) {
            if (notification.isRead != read) {
                continue;
            }
            ++position;
            if (notification.id == notificationID) {
                return position;
            }
        }
    }
    return std::nullopt;
}

} // namespace NoticeBoardUI
