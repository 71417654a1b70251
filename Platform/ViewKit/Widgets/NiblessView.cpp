/*
 * Runs a view's three hooks a single time, whether a factory asks right after construction or the
 * first polish event does. Both paths meet in `runHooks`, where one flag decides.
 */
#include <Platform/ViewKit/Widgets/NiblessView.hpp>

#include <QEvent>

namespace Platform::ViewKit {

NiblessView::NiblessView() : NiblessView(QRect()) {}

NiblessView::NiblessView(const QRect& frame) {
    setGeometry(frame);
}

bool NiblessView::event(QEvent* event) {
    if (event->type() == QEvent::Polish && !constructed_) {
        runHooks(HookOrder::appearanceFirst);
    }
    return QWidget::event(event);
}

void NiblessView::runHooks(HookOrder order) {
    if (constructed_) {
        return;
    }
    // Set before the hooks run: a hook that gets the view polished does not start them again.
    constructed_ = true;
    if (order == HookOrder::appearanceFirst) {
        setupAppearance();
    }
    buildUI();
    if (order == HookOrder::appearanceBetween) {
        setupAppearance();
    }
    buildLayout();
    if (order == HookOrder::appearanceLast) {
        setupAppearance();
    }
}

} // namespace Platform::ViewKit
