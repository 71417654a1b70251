#include <Platform/ViewKit/Widgets/BorderedMaterialView.hpp>

#include <Platform/ViewKit/ColorPalette.hpp>
#include <Platform/ViewKit/Widgets/StyleProxy.hpp>

#include <QPainter>
#include <QPainterPath>

namespace Platform::ViewKit {

BorderedMaterialView::BorderedMaterialView() {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BorderedMaterialView::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    update();
}

void BorderedMaterialView::setBlendingMode(BlendingMode mode) {
    blendingMode_ = mode;
    update();
}

QColor BorderedMaterialView::surfaceColor() const {
    // A dark surface in both schemes: the notification panels are drawn on dark ground.
    return colorScheme(*this) == Views::ColorScheme::dark ? QColor(0x26, 0x22, 0x2E) : QColor(0x34, 0x2D, 0x3D);
}

void BorderedMaterialView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(area, cornerRadius_, cornerRadius_);
    painter.fillPath(path, surfaceColor());
    painter.setPen(QPen(qColor(ColorPalette::white0_15(), *this), 1));
    painter.drawPath(path);
}

} // namespace Platform::ViewKit
