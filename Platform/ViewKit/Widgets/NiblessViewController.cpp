/*
 * Loads a controller's view on demand and watches it through a guarded pointer, so ownership can
 * leave while access stays.
 */
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <stdexcept>

namespace Platform::ViewKit {

NiblessViewControllerBase::~NiblessViewControllerBase() = default;

QWidget& NiblessViewControllerBase::view() {
    if (view_.isNull()) {
        owned_ = buildRootView();
        if (owned_ == nullptr) {
            throw std::logic_error("buildView() gave no view");
        }
        // Set before `viewDidLoad`, which can then call `view()` without loading twice.
        view_ = owned_.get();
        viewDidLoad();
    }
    return *view_;
}

std::unique_ptr<QWidget> NiblessViewControllerBase::takeView() {
    (void)view();
    return std::move(owned_);
}

} // namespace Platform::ViewKit
