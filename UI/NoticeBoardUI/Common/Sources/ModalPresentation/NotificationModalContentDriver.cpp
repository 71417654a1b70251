#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalContentDriver.hpp>

#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalLog.hpp>

namespace NoticeBoardUI {

std::shared_ptr<NotificationModalContentDriver> NotificationModalContentDriver::create(Inputs inputs) {
    return std::shared_ptr<NotificationModalContentDriver>(new NotificationModalContentDriver(std::move(inputs)));
}

NotificationModalContentDriver::NotificationModalContentDriver(Inputs inputs)
    : inputs_(std::move(inputs)), sizing_(static_cast<double>(inputs_.viewModel->viewWidth()),
                                          static_cast<double>(inputs_.viewModel->viewHeight())),
      shownRule_(inputs_.mainScheduler, notificationModalLogCategory(inputs_.log),
                 [model = std::weak_ptr<NotificationModalViewModelType>(inputs_.viewModel)] {
                     if (const auto viewModel = model.lock()) {
                         viewModel->shown();
                     }
                 }) {}

bool NotificationModalContentDriver::updateContentSize(bool animated) {
    if (!page_) {
        return false;
    }
    const auto window = page_->windowContentSize();
    const auto change = sizing_.update(notificationModalAvailableSize(window));
    if (!change) {
        return false;
    }
    const bool animates = animated && window.has_value() && !(inputs_.reduceMotion && inputs_.reduceMotion());
    page_->applySize(change->size, animates, [weak = weak(), widthChanged = change->widthChanged] {
        if (const auto self = weak.lock()) {
            self->finishResize(widthChanged);
        }
    });
    return true;
}

void NotificationModalContentDriver::finishResize(bool widthChanged) {
    if (!widthChanged) {
        applyScrollFallback();
        return;
    }
    // The page reflows at the new width first.
    inputs_.mainScheduler.schedule([weak = weak()] {
        if (const auto self = weak.lock()) {
            self->measureContentHeight();
        }
    });
}

void NotificationModalContentDriver::measureContentHeight() {
    if (!isLocal() || !page_) {
        return;
    }
    page_->evaluate(notificationModalHeightScript(),
                    [weak = weak()](const std::optional<Platform::Foundation::JSONValue>& result) {
                        const auto self = weak.lock();
                        if (!self) {
                            return;
                        }
                        (void)self->sizing_.takeMeasurement(result);
                        if (!self->updateContentSize(true)) {
                            self->applyScrollFallback();
                        }
                    });
}

void NotificationModalContentDriver::applyScrollFallback() {
    if (!isLocal() || !page_) {
        return;
    }
    page_->evaluate(notificationModalScrollFallbackScript(),
                    [weak = weak()](const std::optional<Platform::Foundation::JSONValue>& result) {
                        if (const auto self = weak.lock()) {
                            self->isContentScrollable_ = notificationModalIsScrollable(result);
                        }
                    });
}

bool NotificationModalContentDriver::shouldAllowNavigation(const std::optional<Platform::Foundation::URL>& url) {
    if (notificationModalNavigation(inputs_.viewModel->contentType(), url) == NotificationModalNavigation::allow) {
        return true;
    }
    // Cancelled first: opening may close the modal, and with it the page whose decision this is. The link opens on
    // the next turn, unless the modal went before.
    inputs_.mainScheduler.schedule([weak = weak(), link = *url] {
        if (const auto self = weak.lock()) {
            self->inputs_.viewModel->openURL(link);
        }
    });
    return false;
}

void NotificationModalContentDriver::loadFinished() {
    measureContentHeight();
    shownRule_.loadFinished();
}

} // namespace NoticeBoardUI
