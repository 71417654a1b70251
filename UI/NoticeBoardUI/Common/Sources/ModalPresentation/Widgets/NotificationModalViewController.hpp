#pragma once

#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalContentDriver.hpp>
#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalPresentation.hpp>

#include <Platform/HTMLSurface/Widgets/WebEngineHTMLSurface.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/ViewKit/ModalVideoWebBridge.hpp>
#include <Platform/ViewKit/Widgets/ModalPresenters.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>
#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QPointer>

#include <functional>
#include <memory>

namespace NoticeBoardUI {

/// The modal's root view: the web view filling it, at the size its controller gives it, centred in its container.
/// It tells its controller when it comes on screen, leaves it, and when the page enters or leaves full screen.
class NotificationModalWebContentView : public Platform::ViewKit::ModalWebContentView {
public:
    NotificationModalWebContentView() : ModalWebContentView(nullptr) {}
    explicit NotificationModalWebContentView(QWidget* webView) : ModalWebContentView(webView) {}

    std::function<void(bool)> onFullscreenChange;
    std::function<void()> onAppear;
    std::function<void()> onDisappear;

    /// Takes `size` and stands centred in its container.
    void setContentSize(QSize size);
    [[nodiscard]] QSize sizeHint() const override { return contentSize_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QSize contentSize_;
};

/// Shows one notification's modal content in a transparent web view inside the window the host's modal presenter
/// gives it: the package's page or the remote page, sized to the declared size within the window and shrunk to
/// the page, with every navigation away from the modal handed to the view model. The decisions are
/// `NotificationModalContentDriver`'s.
class NotificationModalViewController final
    : public Platform::ViewKit::NiblessViewController<NotificationModalWebContentView>,
      public NotificationModalControllerType,
      public Platform::ViewKit::ModalSessionSuspending {
public:
    /// The remote page's time-out.
    static constexpr double remoteTimeoutSeconds = 60;
    /// The page's video player posts its events through `window.ruvoMessageHandlers.modalVideo.postMessage`.
    static constexpr const char* videoMessageHandlerName = "modalVideo";

    /// Starts loading the content at once.
    explicit NotificationModalViewController(
        std::shared_ptr<NotificationModalViewModelType> viewModel,
        Platform::Publishers::AnyScheduler mainScheduler = Platform::Publishers::DispatchQueueScheduler::main(),
        std::shared_ptr<Platform::LogKit::LogKitType> log = nullptr);
    ~NotificationModalViewController() override;

    NotificationModalViewModelType& viewModel() override { return *viewModel_; }
    void bringWindowToFront() override;
    void setOnClose(std::function<void()> onClose) override { onClose_ = std::move(onClose); }
    void callOnClose() override;
    void readVideoState(std::function<void(std::optional<Platform::ModalVideo::ModalVideoState>)> completion) override;
    /// Reads the video state for the view model, reports the close and calls the close closure.
    void close();

    [[nodiscard]] Platform::HTMLSurface::WebEngineHTMLSurface& contentWebView() { return *contentWebView_; }
    [[nodiscard]] NotificationModalContentDriver& driver() { return *driver_; }

protected:
    [[nodiscard]] std::unique_ptr<NotificationModalWebContentView> buildView() override;
    void viewDidLoad() override;

private:
    class Page;
    class WindowFilter;

    void loadContent();

    std::shared_ptr<NotificationModalViewModelType> viewModel_;
    Platform::ViewKit::ModalVideoWebBridge videoBridge_;
    std::function<void()> onClose_;
    std::unique_ptr<Platform::HTMLSurface::WebEngineHTMLSurface> contentWebView_;
    QPointer<QWidget> webView_;
    std::shared_ptr<NotificationModalContentDriver> driver_;
    std::unique_ptr<Page> page_;
    std::unique_ptr<WindowFilter> windowFilter_;
    Platform::Views::AnimationDriver animations_;
    /// The root view once loaded, also after a modal's cover took it: it may outlive the controller.
    QPointer<NotificationModalWebContentView> root_;
};

} // namespace NoticeBoardUI
