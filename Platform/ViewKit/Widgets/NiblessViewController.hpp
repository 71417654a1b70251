#pragma once

#include <Platform/ViewKit/Widgets/NiblessView.hpp>

#include <QPointer>
#include <QWidget>

#include <concepts>
#include <memory>

namespace Platform::ViewKit {

/// The untyped part of a view controller made in code: it loads its view on first use, from `buildView()`, and
/// then calls `viewDidLoad()`.
class NiblessViewControllerBase {
public:
    NiblessViewControllerBase(const NiblessViewControllerBase&) = delete;
    NiblessViewControllerBase& operator=(const NiblessViewControllerBase&) = delete;
    virtual ~NiblessViewControllerBase();

    /// The view, loaded now when it is not yet. The controller owns it until someone takes it (`takeView`), for
    /// instance a window or a layout that reparents it; the view then lives as long as its new owner keeps it,
    /// and once it is gone the next `view()` loads a new one.
    [[nodiscard]] QWidget& view();
    [[nodiscard]] bool isViewLoaded() const { return !view_.isNull(); }
    /// Hands the loaded view's ownership to the caller; the controller keeps pointing at it.
    [[nodiscard]] std::unique_ptr<QWidget> takeView();

protected:
    NiblessViewControllerBase() = default;

    /// Makes the root view; called once, when the view is first needed.
    [[nodiscard]] virtual std::unique_ptr<QWidget> buildRootView() = 0;
    /// Runs once, right after the view loaded.
    virtual void viewDidLoad() {}

private:
    QPointer<QWidget> view_;
    std::unique_ptr<QWidget> owned_;
};

/// A view controller whose root view is a `RootView`, made by `buildView()`; by default a `RootView` created
/// through `NiblessView::create` (or plainly, for a view that is not a `NiblessView`).
template <typename RootView> class NiblessViewController : public NiblessViewControllerBase {
public:
    [[nodiscard]] RootView& rootView() { return static_cast<RootView&>(view()); }

protected:
    NiblessViewController() = default;

    [[nodiscard]] virtual std::unique_ptr<RootView> buildView() {
        if constexpr (std::derived_from<RootView, NiblessView> && std::default_initializable<RootView>) {
            return NiblessView::create<RootView>();
        } else if constexpr (std::default_initializable<RootView>) {
            return std::make_unique<RootView>();
        } else {
            static_assert(std::default_initializable<RootView>, "override buildView() for this root view");
            return nullptr;
        }
    }

private:
    std::unique_ptr<QWidget> buildRootView() final { return buildView(); }
};

} // namespace Platform::ViewKit
