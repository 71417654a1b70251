#include <NoticeBoardUI/Common/Sources/ModalPresentation/Widgets/NotificationModalViewController.hpp>

#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QAbstractAnimation>
#include <QEvent>
#include <QVariantAnimation>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cmath>

namespace NoticeBoardUI {

using Platform::Foundation::JSONValue;
using Platform::Views::Size;

void NotificationModalWebContentView::setContentSize(QSize size) {
    contentSize_ = size;
    setFixedSize(size);
    if (auto* container = parentWidget()) {
        move((container->width() - size.width()) / 2, (container->height() - size.height()) / 2);
    }
}

void NotificationModalWebContentView::showEvent(QShowEvent* event) {
    ModalWebContentView::showEvent(event);
    if (onAppear) {
        onAppear();
    }
}

void NotificationModalWebContentView::hideEvent(QHideEvent* event) {
    ModalWebContentView::hideEvent(event);
    if (onDisappear) {
        onDisappear();
    }
}

/// The web view and the root view as the driver sees them; also the bridge's script runner.
class NotificationModalViewController::Page final : public NotificationModalPage,
                                                    public Platform::ViewKit::WebScriptEvaluating {
public:
    explicit Page(NotificationModalViewController& owner) : owner_(owner) {}

    [[nodiscard]] std::optional<Size> windowContentSize() const override {
        if (!owner_.isViewLoaded()) {
            return std::nullopt;
        }
        const QWidget* window = owner_.rootView().window();
        if (window == &owner_.rootView()) {
            return std::nullopt;
        }
        return Size{static_cast<double>(window->width()), static_cast<double>(window->height())};
    }

    void evaluate(const std::string& script, std::function<void(std::optional<JSONValue>)> completion) override {
        // A page whose view went with the window it was shown in answers nothing.
        if (!owner_.webView_) {
            completion(std::nullopt);
            return;
        }
        owner_.contentWebView_->evaluate(
            script, [completion = std::move(completion)](
                        const std::expected<JSONValue, Platform::HTMLSurface::EvaluationError>& result) {
                completion(result ? std::optional<JSONValue>(*result) : std::nullopt);
            });
    }

    void evaluateJavaScript(const std::string& script,
                            std::function<void(std::optional<JSONValue>)> completion) override {
        evaluate(script, std::move(completion));
    }

    void applySize(Size size, bool animated, std::function<void()> completion) override {
        const QSize target(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
        auto& root = owner_.rootView();
        const QString name = QStringLiteral("size");
        if (!animated) {
            if (auto* running = owner_.animations_.running(name)) {
                running->stop();
            }
            root.setContentSize(target);
            completion();
            return;
        }
        const QSize start = root.size();
        QPointer<NotificationModalWebContentView> guarded(&root);
        owner_.animations_.animate(
            name, 0.0, 1.0, Platform::Views::Animation::easeInOut(0.2),
            [guarded, start, target](const QVariant& value) {
                if (!guarded) {
                    return;
                }
                const double progress = value.toDouble();
                guarded->setContentSize(QSize(
                    static_cast<int>(std::lround(start.width() + (target.width() - start.width()) * progress)),
                    static_cast<int>(std::lround(start.height() + (target.height() - start.height()) * progress))));
            });
        if (auto* running = owner_.animations_.running(name)) {
            QObject::connect(running, &QAbstractAnimation::finished, &root, std::move(completion));
        } else {
            completion();
        }
    }

private:
    NotificationModalViewController& owner_;
};

/// Follows the resizes of the window that shows the modal.
class NotificationModalViewController::WindowFilter final : public QObject {
public:
    explicit WindowFilter(NotificationModalViewController& owner) : owner_(owner) {}

    void follow(QWidget* window) {
        if (window == window_) {
            return;
        }
        if (window_) {
            window_->removeEventFilter(this);
        }
        window_ = window;
        if (window_) {
            window_->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Resize) {
            (void)owner_.driver_->updateContentSize(false);
        }
        return false;
    }

private:
    NotificationModalViewController& owner_;
    QPointer<QWidget> window_;
};

namespace {

Platform::HTMLSurface::SurfaceSettings surfaceSettings(const NotificationModalViewModelType& viewModel) {
    Platform::HTMLSurface::SurfaceSettings settings{
        .pageScriptsEnabled = true, .transparentBackground = true, .inspectable = viewModel.isWebContentInspectable()};
    if (const auto* local = viewModel.contentType().asLocal()) {
        settings.networkPolicy = Platform::HTMLSurface::NetworkPolicy::fileTree;
        settings.fileTreeFolder = local->url.filePath().parent_path().string();
    } else {
        settings.networkPolicy = Platform::HTMLSurface::NetworkPolicy::allowAll;
    }
    return settings;
}

} // namespace

NotificationModalViewController::NotificationModalViewController(
    std::shared_ptr<NotificationModalViewModelType> viewModel, Platform::Publishers::AnyScheduler mainScheduler,
    std::shared_ptr<Platform::LogKit::LogKitType> log)
    : viewModel_(std::move(viewModel)),
      contentWebView_(std::make_unique<Platform::HTMLSurface::WebEngineHTMLSurface>(surfaceSettings(*viewModel_))),
      webView_(&contentWebView_->widget()),
      driver_(NotificationModalContentDriver::create(
          {viewModel_, std::move(mainScheduler), [] { return RuvoDesignKit::systemReduceMotion(); }, std::move(log)})),
      page_(std::make_unique<Page>(*this)), windowFilter_(std::make_unique<WindowFilter>(*this)) {
    contentWebView_->addMessageHandler(videoMessageHandlerName, [model = std::weak_ptr<NotificationModalViewModelType>(
                                                                     viewModel_)](const JSONValue& message) {
        if (const auto viewModel = model.lock()) {
            viewModel->handleVideoMessage(message);
        }
    });
    loadContent();
}

NotificationModalViewController::~NotificationModalViewController() {
    driver_->detach();
    windowFilter_->follow(nullptr);
    // A root view the cover took may be shown, hidden or sent a full-screen change after the controller went.
    if (root_) {
        root_->onAppear = nullptr;
        root_->onDisappear = nullptr;
        root_->onFullscreenChange = nullptr;
    }
}

void NotificationModalViewController::loadContent() {
    const auto& type = viewModel_->contentType();
    if (const auto* remote = type.asRemote()) {
        contentWebView_->loadURL(remote->url, remoteTimeoutSeconds);
    } else if (const auto* local = type.asLocal()) {
        contentWebView_->loadFile(local->url,
                                  Platform::Foundation::URL::fileURL(local->url.filePath().parent_path(), true));
    }
}

std::unique_ptr<NotificationModalWebContentView> NotificationModalViewController::buildView() {
    return Platform::ViewKit::NiblessView::create<NotificationModalWebContentView>(webView_.data());
}

void NotificationModalViewController::viewDidLoad() {
    auto& root = rootView();
    root_ = &root;
    root.setContentSize(QSize(static_cast<int>(viewModel_->viewWidth()), static_cast<int>(viewModel_->viewHeight())));
    driver_->attach(*page_);
    contentWebView_->setNavigationDecider([this](const Platform::HTMLSurface::NavigationAction& action) {
        return driver_->shouldAllowNavigation(action.url) ? Platform::HTMLSurface::NavigationDecision::allow
                                                          : Platform::HTMLSurface::NavigationDecision::cancel;
    });
    contentWebView_->onLoadFinished = [this] { driver_->loadFinished(); };
    contentWebView_->onLoadFailed = [this](const Platform::HTMLSurface::LoadError& error) {
        driver_->loadFailed(error.description);
    };
    root.onFullscreenChange = [this](bool fullscreen) {
        if (requestModalSessionSuspension) {
            requestModalSessionSuspension(fullscreen);
        }
    };
    if (auto* view = qobject_cast<QWebEngineView*>(webView_.data())) {
        QObject::connect(view->page(), &QWebEnginePage::fullScreenRequested, &root,
                         [root = QPointer(&root)](QWebEngineFullScreenRequest request) {
                             request.accept();
                             if (root && root->onFullscreenChange) {
                                 root->onFullscreenChange(request.toggleOn());
                             }
                         });
    }
    Platform::Views::setAccessibilityIdentifier(*webView_, QStringLiteral("NotificationCenter.modalWebView"));
    root.onAppear = [this] {
        windowFilter_->follow(rootView().window() == &rootView() ? nullptr : rootView().window());
        (void)driver_->updateContentSize(false);
        driver_->viewDidAppear();
    };
    root.onDisappear = [this] { driver_->viewWillDisappear(); };
}

void NotificationModalViewController::bringWindowToFront() {
    if (!isViewLoaded() || rootView().window() == &rootView()) {
        return;
    }
    rootView().window()->raise();
    rootView().window()->activateWindow();
}

void NotificationModalViewController::callOnClose() {
    if (onClose_) {
        onClose_();
    }
}

void NotificationModalViewController::readVideoState(
    std::function<void(std::optional<Platform::ModalVideo::ModalVideoState>)> completion) {
    videoBridge_.readState(*page_, std::move(completion));
}

void NotificationModalViewController::close() {
    readVideoState([model = viewModel_](const std::optional<Platform::ModalVideo::ModalVideoState>& state) {
        model->videoClosed(state);
    });
    viewModel_->closeModal();
    callOnClose();
}

} // namespace NoticeBoardUI
