#include <RuvoUIExtensions/Widgets/Hosting/WindowHostingView.hpp>

#include <Platform/Concurrency/MainActor.hpp>

#include <QEvent>
#include <QVBoxLayout>

#include <utility>

namespace RuvoUIExtensions {

using Platform::Concurrency::MainActor;

WindowHostingView::WindowHostingView(QWidget* rootView, QWidget* parent) : QWidget(parent), rootView_(rootView) {
    MainActor::assertIsolated("WindowHostingView::init");
    // A click takes the focus here, off the control that held it; Tab passes by, as the host draws no focus.
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rootView);
}

void WindowHostingView::setOnIntrinsicContentSizeInvalidation(std::function<void()> callback) {
    MainActor::assertIsolated("WindowHostingView::setOnIntrinsicContentSizeInvalidation");
    onIntrinsicContentSizeInvalidation_ = std::move(callback);
}

const std::function<void()>& WindowHostingView::onIntrinsicContentSizeInvalidation() const {
    MainActor::assertIsolated("WindowHostingView::onIntrinsicContentSizeInvalidation");
    return onIntrinsicContentSizeInvalidation_;
}

bool WindowHostingView::event(QEvent* event) {
    // The layout has already answered a layout request when this runs (Qt hands it to the layout first).
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        MainActor::assertIsolated("WindowHostingView::invalidateIntrinsicContentSize");
        if (onIntrinsicContentSizeInvalidation_) {
            // A copy: the callback may replace itself.
            const auto callback = onIntrinsicContentSizeInvalidation_;
            callback();
        }
    }
    return handled;
}

} // namespace RuvoUIExtensions
