#include <NoticeBoardUI/Common/Sources/Header/NotificationsHeaderModel.hpp>

#include <algorithm>
#include <ranges>

namespace NoticeBoardUI {

std::shared_ptr<NotificationsHeaderModel> NotificationsHeaderModel::create(Inputs inputs) {
    return std::shared_ptr<NotificationsHeaderModel>(new NotificationsHeaderModel(std::move(inputs)));
}

void NotificationsHeaderModel::attach(NotificationsHeaderTeaser& teaser, std::function<void(bool)> setBadgeVisible) {
    teaser_ = &teaser;
    setBadgeVisible_ = std::move(setBadgeVisible);
    std::weak_ptr<NotificationsHeaderModel> weak = weak_from_this();
    // A burst of lists from the core makes one decision: equal lists dropped, then the latest of each 0.1 s.
    inputs_.notifications.removeDuplicates()
        .receive(inputs_.mainScheduler)
        .throttle(Platform::Concurrency::Duration::milliseconds(100), inputs_.mainScheduler, true)
        .sink([weak](const Notifications& notifications) {
            if (const auto model = weak.lock()) {
                model->handleNotifications(notifications);
            }
        })
        .store(cancellables_);
    inputs_.isPanelVisible.removeDuplicates()
        .receive(inputs_.mainScheduler)
        .sink([weak](bool visible) {
            if (const auto model = weak.lock()) {
                model->handlePanelVisibility(visible);
            }
        })
        .store(cancellables_);
}

std::optional<Notification> NotificationsHeaderModel::teaserCandidate(const Notifications& notifications) {
    std::vector<const Notification*> candidates;
    for (const auto& notification : notifications) {
        if (!notification.isRead && std::ranges::find(notification.presentations, NotificationPresentation::teaser) !=
                                        notification.presentations.end()) {
            candidates.push_back(&notification);
        }
    }
    std::ranges::stable_sort(candidates,
                             [](const Notification* a, const Notification* b) { return a->timestamp > b->timestamp; });
    return candidates.empty() ? std::nullopt : std::optional(*candidates.front());
}

void NotificationsHeaderModel::handleNotifications(const Notifications& notifications) {
    // Every unread notification counts, dismissed ones too.
    const bool badge = std::ranges::any_of(notifications, [](const Notification& n) { return !n.isRead; });
    isBadgeVisible_ = badge;
    if (setBadgeVisible_) {
        setBadgeVisible_(badge);
    }
    currentTeaserNotification_ = teaserCandidate(notifications);
    if (!isPanelVisible_ && isTeaserAvailable_) {
        applyCurrentTeaser();
    }
}

void NotificationsHeaderModel::applyCurrentTeaser() {
    appliedTeaserNotification_ = currentTeaserNotification_;
    teaser_->update(currentTeaserNotification_, inputs_.imageLoader);
    shownTeaserNotification_ = currentTeaserNotification_;
}

void NotificationsHeaderModel::handlePanelVisibility(bool visible) {
    isPanelVisible_ = visible;
    if (visible) {
        hideTeaser();
    } else if (isTeaserAvailable_) {
        refreshTeaser();
    }
}

void NotificationsHeaderModel::hideTeaser() {
    if (teaser_->state() != TeaserState::hidden) {
        teaser_->setState(TeaserState::hidden);
    }
}

void NotificationsHeaderModel::refreshTeaser() {
    if (currentTeaserNotification_ != appliedTeaserNotification_) {
        applyCurrentTeaser();
        return;
    }
    if (currentTeaserNotification_ && teaser_->currentNotification()) {
        teaser_->configureIcon(teaser_->currentNotification()->image, inputs_.imageLoader);
    }
    teaser_->setState(currentTeaserNotification_ ? TeaserState::collapsed : TeaserState::hidden);
}

void NotificationsHeaderModel::setTeaserAvailable(bool available) {
    if (available == isTeaserAvailable_) {
        return;
    }
    isTeaserAvailable_ = available;
    if (isPanelVisible_) {
        hideTeaser();
        return;
    }
    if (available) {
        refreshTeaser();
    }
}

void NotificationsHeaderModel::updateTeaserHoverState() {
    if (!teaser_ || isPanelVisible_ || !isTeaserAvailable_ || teaser_->isHoverLocked() ||
        teaser_->state() == TeaserState::hidden) {
        return;
    }
    const auto target = teaser_->isPointerInside() ? TeaserState::expanded : TeaserState::collapsed;
    if (teaser_->state() == target) {
        return;
    }
    teaser_->setState(target);
    if (target == TeaserState::expanded && shownTeaserNotification_ &&
        lastTrackedOpenTeaserID_ != shownTeaserNotification_->id) {
        lastTrackedOpenTeaserID_ = shownTeaserNotification_->id;
        inputs_.analyticsTracker->trackOpenTeaser(*shownTeaserNotification_);
    }
}

void NotificationsHeaderModel::teaserShown(const Notification& notification) {
    if (isPanelVisible_ || !isTeaserAvailable_ || lastTrackedShowTeaserID_ == notification.id) {
        return;
    }
    lastTrackedShowTeaserID_ = notification.id;
    inputs_.analyticsTracker->trackShowTeaser(notification);
}

void NotificationsHeaderModel::teaserActionTapped(const Notification& notification) {
    inputs_.analyticsTracker->trackActionButtonClick(notification, NotificationsAnalyticsClickSource::teaser, 1);
}

void NotificationsHeaderModel::teaserCloseTapped(const Notification& notification) {
    inputs_.analyticsTracker->trackClickClose(notification.id, NotificationsAnalyticsClickSource::teaser, 1);
}

void NotificationsHeaderModel::viewWillDisappear() {
    // The host's action may drop the header, and this model with it.
    if (const auto action = inputs_.bellButtonAction; isPanelVisible_ && action) {
        action();
    }
}

} // namespace NoticeBoardUI
