#include <Platform/ViewKit/Widgets/ModalPresenters.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Platform::ViewKit {

namespace {

/// The dimmed cover: follows the main window's size and centres the modal's view.
class ModalCover final : public QWidget {
public:
    ModalCover(QWidget& window, QWidget& content, QPushButton* close)
        : QWidget(&window), content_(&content), close_(close) {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("ModalCover { background: rgba(0, 0, 0, 110); }"));
        content.setParent(this);
        if (close != nullptr) {
            close->setParent(this);
        }
        window.installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            place();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void place() {
        setGeometry(parentWidget()->rect());
        if (content_) {
            const auto size = content_->sizeHint().expandedTo(content_->minimumSize()).boundedTo(this->size());
            content_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                                  size.height());
            if (close_) {
                close_->setGeometry(content_->geometry().right() - 28, content_->geometry().top() + 8, 20, 20);
                close_->raise();
            }
        }
    }

    QPointer<QWidget> content_;
    QPointer<QPushButton> close_;
};

} // namespace

ModalPresenterAnimator::ModalPresenterAnimator(QWidget& mainWindow, ModalContainerConfig config,
                                               bool pausesWhenInactive, std::function<void()> closeHandler)
    : mainWindow_(&mainWindow), config_(config), pausesWhenInactive_(pausesWhenInactive),
      closeHandler_(std::move(closeHandler)) {}

ModalPresenterAnimator::~ModalPresenterAnimator() {
    dismiss();
}

void ModalPresenterAnimator::present(NiblessViewControllerBase& controller) {
    dismiss();
    if (!mainWindow_) {
        return;
    }
    QPushButton* close = nullptr;
    if (config_ != ModalContainerConfig::plain) {
        close = new QPushButton(QStringLiteral("✕"));
        close->setFlat(true);
        close->setAccessibleName(QStringLiteral("Close"));
        const bool light = config_ == ModalContainerConfig::lightCloseButton;
        close->setStyleSheet(light ? QStringLiteral("color: white;") : QStringLiteral("color: black;"));
        presentedCloseHandler_ = std::make_shared<const std::function<void()>>(closeHandler_);
        QObject::connect(close, &QPushButton::clicked, mainWindow_.data(),
                         [window = mainWindow_, handler = std::weak_ptr(presentedCloseHandler_)] {
                             // Queued: the handler may end this presentation, and with it the button. A click still
                             // queued when the presentation (or its presenter) went does nothing.
                             QMetaObject::invokeMethod(
                                 window.data(),
                                 [handler] {
                                     if (const auto current = handler.lock(); current && *current) {
                                         (*current)();
                                     }
                                 },
                                 Qt::QueuedConnection);
                         });
    }
    auto view = controller.takeView();
    auto* content = view ? view.release() : &controller.view();
    auto* cover = new ModalCover(*mainWindow_, *content, close);
    cover->show();
    cover->raise();
    content->show();
    cover_ = cover;
}

void ModalPresenterAnimator::dismiss() {
    presentedCloseHandler_.reset();
    if (cover_) {
        // Later: a close button's click may be what brought us here.
        cover_->hide();
        cover_->deleteLater();
        cover_.clear();
    }
}

namespace {

/// Keeps `entry` until the next turn of the main queue.
template <typename Entry> void releaseLater(std::unique_ptr<Entry> entry) {
    if (!entry || QCoreApplication::instance() == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [kept = std::shared_ptr<Entry>(std::move(entry))] { (void)kept; },
        Qt::QueuedConnection);
}

} // namespace

ModalPresenter::~ModalPresenter() {
    closing_ = true;
    animator_.reset();
    std::vector<std::unique_ptr<Entry>> finished;
    if (current_) {
        finished.push_back(std::move(current_));
    }
    for (auto& entry : queue_) {
        finished.push_back(std::make_unique<Entry>(std::move(entry)));
    }
    queue_.clear();
    for (auto& entry : finished) {
        if (const auto handler = std::move(entry->dismissHandler)) {
            handler();
        }
        releaseLater(std::move(entry));
    }
}

void ModalPresenter::enqueue(ModalController controller, ModalPresenterPriority priority,
                             std::function<void()> dismissHandler) {
    add({std::move(controller), priority, ModalContainerConfig::plain, std::move(dismissHandler)});
}

void ModalPresenter::enqueue(ModalController controller, ModalContainerConfig config,
                             std::function<void()> dismissHandler) {
    add({std::move(controller), ModalPresenterPriority::normal, config, std::move(dismissHandler)});
}

void ModalPresenter::add(Entry entry) {
    if (closing_) {
        // Never shown: its handler runs now, as the others' do.
        if (entry.dismissHandler) {
            entry.dismissHandler();
        }
        return;
    }
    // After every entry of the same or a higher priority: equal ones keep their order.
    const auto position = std::ranges::find_if(queue_, [&](const Entry& queued) {
        return static_cast<int>(queued.priority) < static_cast<int>(entry.priority);
    });
    queue_.insert(position, std::move(entry));
    if (!current_) {
        showNext();
    }
}

void ModalPresenter::dismiss(const NiblessViewControllerBase& controller) {
    if (closing_) {
        return;
    }
    if (current_ && current_->controller.get() == &controller) {
        const std::weak_ptr<bool> alive = alive_;
        finishCurrent();
        if (!alive.expired()) {
            showNext();
        }
        return;
    }
    const auto queued =
        std::ranges::find_if(queue_, [&](const Entry& entry) { return entry.controller.get() == &controller; });
    if (queued != queue_.end()) {
        auto entry = std::make_unique<Entry>(std::move(*queued));
        queue_.erase(queued);
        if (const auto handler = std::move(entry->dismissHandler)) {
            handler();
        }
        releaseLater(std::move(entry));
    }
}

void ModalPresenter::finishCurrent() {
    animator_.reset();
    auto finished = std::move(current_);
    if (!finished) {
        return;
    }
    if (const auto handler = std::move(finished->dismissHandler)) {
        handler();
    }
    // The controller's own button may be what dismissed it: its last owner goes on the next turn.
    releaseLater(std::move(finished));
}

void ModalPresenter::showNext() {
    if (current_ || queue_.empty() || !mainWindow_) {
        return;
    }
    current_ = std::make_unique<Entry>(std::move(queue_.front()));
    queue_.pop_front();
    auto* controller = current_->controller.get();
    animator_ = std::make_unique<ModalPresenterAnimator>(*mainWindow_, current_->config, false,
                                                         [this, controller] { dismiss(*controller); });
    animator_->present(*controller);
}

ModalWebContentView::ModalWebContentView(QWidget* webView) : webView_(webView) {}

ModalWebContentView::~ModalWebContentView() {
    if (webView_ && webView_->parentWidget() == this) {
        webView_->hide();
        webView_->setParent(nullptr);
    }
}

void ModalWebContentView::buildUI() {
    if (webView_) {
        webView_->setParent(this);
    }
}

void ModalWebContentView::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (webView_) {
        layout->addWidget(webView_);
    }
}

} // namespace Platform::ViewKit
