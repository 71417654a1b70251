#include <RuvoDesignKit/Markdown/Widgets/MarkdownOverlayHostingView.hpp>

#include <RuvoDesignKit/Markdown/MarkdownLayoutPlacement.hpp>

#include <QRegion>
#include <QResizeEvent>

#include <cmath>

namespace RuvoDesignKit {

MarkdownOverlayHostingView::MarkdownOverlayHostingView(QWidget* parent) : QWidget(parent) {
    setRootView(std::make_unique<QWidget>());
    applyMask();
}

void MarkdownOverlayHostingView::setInteractiveRects(std::vector<Platform::Views::Rect> rects) {
    interactiveRects_ = std::move(rects);
    applyMask();
}

void MarkdownOverlayHostingView::setRootView(std::unique_ptr<QWidget> root) {
    delete root_;
    root_ = root.release();
    root_->setParent(this);
    root_->setGeometry(rect());
    root_->show();
}

QWidget* MarkdownOverlayHostingView::hitTest(QPoint point) const {
    if (!overlayTakesClick(interactiveRects_, {static_cast<double>(point.x()), static_cast<double>(point.y())})) {
        return nullptr;
    }
    QWidget* child = childAt(point);
    return child ? child : const_cast<MarkdownOverlayHostingView*>(this);
}

void MarkdownOverlayHostingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (root_) {
        root_->setGeometry(rect());
    }
}

void MarkdownOverlayHostingView::applyMask() {
    setAttribute(Qt::WA_TransparentForMouseEvents, interactiveRects_.empty());
    if (interactiveRects_.empty()) {
        clearMask();
        return;
    }
    QRegion region;
    for (const auto& rect : interactiveRects_) {
        const int left = static_cast<int>(std::floor(rect.minX()));
        const int top = static_cast<int>(std::floor(rect.minY()));
        region += QRect(left, top, static_cast<int>(std::ceil(rect.maxX())) - left,
                        static_cast<int>(std::ceil(rect.maxY())) - top);
    }
    setMask(region);
}

} // namespace RuvoDesignKit
