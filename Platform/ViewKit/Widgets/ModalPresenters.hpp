#pragma once

#include <Platform/ViewKit/ModalPresentation.hpp>
#include <Platform/ViewKit/Widgets/NiblessView.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

namespace Platform::ViewKit {

using ModalController = std::shared_ptr<NiblessViewControllerBase>;

/// Shows view controllers as modals, one at a time, the queued ones by priority. The dismiss handler of a modal
/// runs once, after it is gone.
class ModalPresenterType {
public:
    virtual ~ModalPresenterType() = default;

    virtual void enqueue(ModalController controller, ModalPresenterPriority priority,
                         std::function<void()> dismissHandler) = 0;
    virtual void enqueue(ModalController controller, ModalContainerConfig config,
                         std::function<void()> dismissHandler) = 0;
    /// Closes `controller`'s modal, or takes it from the queue.
    virtual void dismiss(const NiblessViewControllerBase& controller) = 0;
};

/// Shows one controller's view over a main window: a dimmed cover with the view in its centre and, by the
/// container configuration, a close button that runs the close handler.
class ModalPresenterAnimator {
public:
    ModalPresenterAnimator(QWidget& mainWindow, ModalContainerConfig config, bool pausesWhenInactive,
                           std::function<void()> closeHandler);
    ~ModalPresenterAnimator();

    void present(NiblessViewControllerBase& controller);
    void dismiss();
    [[nodiscard]] bool isPresenting() const { return !cover_.isNull(); }
    [[nodiscard]] bool pausesWhenInactive() const { return pausesWhenInactive_; }
    [[nodiscard]] ModalContainerConfig config() const { return config_; }

private:
    QPointer<QWidget> mainWindow_;
    ModalContainerConfig config_;
    bool pausesWhenInactive_;
    std::function<void()> closeHandler_;
    QPointer<QWidget> cover_;
    /// The close handler as the shown modal's queued clicks reach it; gone with the presentation.
    std::shared_ptr<const std::function<void()>> presentedCloseHandler_;
};

/// The window presenter: queues controllers by priority and shows each with a `ModalPresenterAnimator`. A finished
/// modal's controller is released on the next turn of the main queue: its own button's handler may have dismissed
/// it and still be running. Dropped, it closes the modal that is up and runs every dismiss handler, the shown one's
/// first, then the queued ones' in order.
class ModalPresenter final : public ModalPresenterType {
public:
    explicit ModalPresenter(QWidget& mainWindow) : mainWindow_(&mainWindow) {}
    ~ModalPresenter() override;
    ModalPresenter(const ModalPresenter&) = delete;
    ModalPresenter& operator=(const ModalPresenter&) = delete;

    void enqueue(ModalController controller, ModalPresenterPriority priority,
                 std::function<void()> dismissHandler) override;
    void enqueue(ModalController controller, ModalContainerConfig config,
                 std::function<void()> dismissHandler) override;
    void dismiss(const NiblessViewControllerBase& controller) override;

    [[nodiscard]] NiblessViewControllerBase* presented() const {
        return current_ ? current_->controller.get() : nullptr;
    }
    [[nodiscard]] std::size_t queuedCount() const { return queue_.size(); }

private:
    struct Entry {
        ModalController controller;
        ModalPresenterPriority priority = ModalPresenterPriority::normal;
        ModalContainerConfig config = ModalContainerConfig::plain;
        std::function<void()> dismissHandler;
    };
    void add(Entry entry);
    void showNext();
    void finishCurrent();

    QPointer<QWidget> mainWindow_;
    std::deque<Entry> queue_;
    std::unique_ptr<Entry> current_;
    std::unique_ptr<ModalPresenterAnimator> animator_;
    /// Set while the destructor runs the dismiss handlers: nothing more is shown.
    bool closing_ = false;
    /// Gone with the presenter: a dismiss handler may drop it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The root view of a web modal: the given web view, filling it. The web view stays its maker's: when this view
/// goes (with the cover that showed it), the web view leaves it first.
class ModalWebContentView : public NiblessView {
    Q_OBJECT
public:
    explicit ModalWebContentView(QWidget* webView);
    ~ModalWebContentView() override;
    ModalWebContentView(const ModalWebContentView&) = delete;
    ModalWebContentView& operator=(const ModalWebContentView&) = delete;

    [[nodiscard]] QWidget* webView() const { return webView_; }

protected:
    void buildUI() override;
    void buildLayout() override;

private:
    QPointer<QWidget> webView_;
};

} // namespace Platform::ViewKit
