#include <Platform/ViewKit/Widgets/FadingScrollView.hpp>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QScrollBar>

namespace Platform::ViewKit {

FadingScrollView::FadingScrollView(FadeoutMap fadeoutMap)
    : fadeoutMap_(std::move(fadeoutMap)), effect_(new QGraphicsOpacityEffect(this)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // A slim scroller that lets the content's own ground show, as overlay scrollers do.
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 140); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    effect_->setOpacity(1);
    viewport()->setGraphicsEffect(effect_);
    applyMask();
}

void FadingScrollView::updateFadeoutMap(FadeoutMap fadeoutMap) {
    fadeoutMap_ = std::move(fadeoutMap);
    applyMask();
}

std::vector<FadeStop> FadingScrollView::maskStops() const {
    std::vector<FadeStop> stops;
    const auto brush = effect_->opacityMask();
    if (const auto* gradient = brush.gradient()) {
        for (const auto& [location, color] : gradient->stops()) {
            stops.push_back({location, color.alphaF()});
        }
    }
    return stops;
}

bool FadingScrollView::eventFilter(QObject* watched, QEvent* event) {
    // The scroll area turns the content's fill on when it takes it, and watches the content from then on. An opaque
    // content would leave the pixels beneath the viewport unpainted, and they show through the fade.
    if (watched == widget() && event->type() == QEvent::Show) {
        widget()->setAutoFillBackground(false);
    }
    return QScrollArea::eventFilter(watched, event);
}

void FadingScrollView::applyMask() {
    // The mask spans the viewport whatever its size: the gradient is in the painted object's coordinates.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    for (const auto& stop : fadeStops(fadeoutMap_)) {
        gradient.setColorAt(stop.location, QColor(0, 0, 0, qRound(stop.opacity * 255)));
    }
    effect_->setOpacityMask(QBrush(gradient));
    viewport()->update();
}

} // namespace Platform::ViewKit
