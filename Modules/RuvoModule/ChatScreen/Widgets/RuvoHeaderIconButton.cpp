/*
 * Paints a square icon button by hand: a faint rounded highlight, then the icon recoloured white
 * through an off-screen pixmap. Enter and leave events only flip the hover flag and request a
 * repaint; the opacities are derived from that flag and the enabled state while painting. The
 * highlight's outline also decides which presses hit the button.
 */
#include <RuvoModule/ChatScreen/Widgets/RuvoHeaderIconButton.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RuvoModule {

namespace {

QPainterPath highlightShape(const QRectF& bounds) {
    QPainterPath path;
    path.addRoundedRect(bounds, RuvoHeaderIconButton::cornerSize, RuvoHeaderIconButton::cornerSize);
    return path;
}

} // namespace

RuvoHeaderIconButton::RuvoHeaderIconButton(QIcon image, const QString& accessibilityLabel,
                                           const QString& accessibilityID, bool isEnabled, std::function<void()> action,
                                           QWidget* parent)
    : QAbstractButton(parent), image_(std::move(image)) {
    setFixedSize(side, side);
    setEnabled(isEnabled);
    setCursor(Qt::ArrowCursor);
    setAccessibleName(accessibilityLabel);
    Platform::Views::setAccessibilityIdentifier(*this, accessibilityID);
    setAttribute(Qt::WA_Hover);
    RuvoDesignKit::makeFocusStop(*this, cornerSize);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}

void RuvoHeaderIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    if (const double fill = highlightOpacity(); fill > 0) {
        QColor white(Qt::white);
        white.setAlphaF(static_cast<float>(fill));
        painter.fillPath(highlightShape(bounds), white);
    }
    // A template image: its shape in the button's colour, not its own colours.
    const QSize natural = image_.availableSizes().isEmpty() ? QSize(16, 16) : image_.availableSizes().first();
    const qreal ratio = devicePixelRatioF();
    // The pixmap is asked for in logical size plus screen ratio, so a 16-point icon at ratio 2 can
    // have 32 pixels and is scaled back into its 16-point rectangle below.
    QPixmap tinted = image_.pixmap(natural, ratio);
    if (tinted.isNull()) {
        return;
    }
    {
        QPainter tint(&tinted);
        // SourceIn keeps the pixmap's alpha and replaces its colour. The inner scope ends this
        // painter before the pixmap is drawn.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), Qt::white);
    }
    painter.setOpacity(iconOpacity());
    const QSizeF size(natural);
    painter.drawPixmap(QRectF(QPointF((side - size.width()) / 2, (side - size.height()) / 2), size), tinted,
                       QRectF(tinted.rect()));
}

void RuvoHeaderIconButton::enterEvent(QEnterEvent* event) {
    isHovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RuvoHeaderIconButton::leaveEvent(QEvent* event) {
    isHovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool RuvoHeaderIconButton::hitButton(const QPoint& pos) const {
    // With a corner radius of 8, point (2, 2) lies about 8.5 from the arc's centre at (8, 8) and
    // misses, while (3, 3) lies about 7.1 away and hits.
    return highlightShape(QRectF(rect())).contains(QPointF(pos));
}

} // namespace RuvoModule
