#include <Platform/ViewKit/Widgets/FadingScrollView.hpp>

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>

namespace Platform::ViewKit {

FadingScrollView::FadingScrollView(FadeoutMap fadeoutMap)
    : fadeoutMap_(std::move(fadeoutMap)), effect_(new QGraphicsOpacityEffect(this)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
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
