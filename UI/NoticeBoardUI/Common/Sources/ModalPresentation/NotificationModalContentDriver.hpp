#pragma once

#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalContentRules.hpp>
#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalViewModelType.hpp>

#include <Platform/LogKit/LogKitType.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace NoticeBoardUI {

/// What the modal's content decisions drive: the web view and the modal's size, or a test's double.
class NotificationModalPage {
public:
    virtual ~NotificationModalPage() = default;

    /// The content area of the window that shows the modal; none without a window.
    [[nodiscard]] virtual std::optional<Platform::Views::Size> windowContentSize() const = 0;
    /// Runs `script` in the page; `completion` gets none when it failed or gave nothing.
    virtual void evaluate(const std::string& script,
                          std::function<void(std::optional<Platform::Foundation::JSONValue>)> completion) = 0;
    /// Gives the modal `size`, over 0.2 s when `animated`; `completion` runs at the end.
    virtual void applySize(Platform::Views::Size size, bool animated, std::function<void()> completion) = 0;
};

/// The web view controller's decisions, free of the web engine: the modal's size within its window and the page's
/// measured height, the page scripts of a local package, which navigations stay in the modal, and when the modal
/// counts as shown. Main scheduler only.
class NotificationModalContentDriver final : public std::enable_shared_from_this<NotificationModalContentDriver> {
public:
    struct Inputs {
        std::shared_ptr<NotificationModalViewModelType> viewModel;
        Platform::Publishers::AnyScheduler mainScheduler;
        /// Read at each resize: whether the user asked for reduced motion.
        std::function<bool()> reduceMotion = [] { return false; };
        std::shared_ptr<Platform::LogKit::LogKitType> log = nullptr;
    };

    [[nodiscard]] static std::shared_ptr<NotificationModalContentDriver> create(Inputs inputs);

    /// `page` must outlive the driver or be detached with it.
    void attach(NotificationModalPage& page) { page_ = &page; }
    void detach() { page_ = nullptr; }

    /// Fits the modal to its window and its page; answers whether the size changed.
    bool updateContentSize(bool animated);
    /// Whether a navigation to `url` stays in the modal; one that does not is handed to the view model on the next
    /// turn of the main scheduler (after its cancel has reached the page), while the driver lives.
    [[nodiscard]] bool shouldAllowNavigation(const std::optional<Platform::Foundation::URL>& url);

    void viewDidAppear() { shownRule_.appeared(); }
    void viewWillDisappear() { shownRule_.disappeared(); }
    /// A navigation finished: the page is measured, and counts as loaded unless a load failed.
    void loadFinished();
    /// A load failed for a reason that is not ignorable; the modal never counts as shown.
    void loadFailed(const std::string& error) { shownRule_.loadFailed(error); }

    [[nodiscard]] Platform::Views::Size appliedSize() const { return sizing_.appliedSize(); }
    [[nodiscard]] std::optional<double> measuredContentHeight() const { return sizing_.measuredContentHeight(); }
    [[nodiscard]] bool isContentScrollable() const { return isContentScrollable_; }
    [[nodiscard]] const NotificationModalShownRule& shownRule() const { return shownRule_; }

private:
    explicit NotificationModalContentDriver(Inputs inputs);

    void finishResize(bool widthChanged);
    void measureContentHeight();
    void applyScrollFallback();
    [[nodiscard]] bool isLocal() const { return inputs_.viewModel->contentType().asLocal() != nullptr; }
    [[nodiscard]] std::weak_ptr<NotificationModalContentDriver> weak() { return weak_from_this(); }

    Inputs inputs_;
    NotificationModalPage* page_ = nullptr;
    NotificationModalSizing sizing_;
    NotificationModalShownRule shownRule_;
    bool isContentScrollable_ = false;
};

} // namespace NoticeBoardUI
