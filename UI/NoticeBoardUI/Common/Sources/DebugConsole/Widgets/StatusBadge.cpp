#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/StatusBadge.hpp>

#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/DebugStyle.hpp>

#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace NoticeBoardUI {

StatusBadge::StatusBadge(DebugBadge badge, QWidget* parent)
    : QLabel(QString::fromStdString(badge.text), parent), badge_(std::move(badge)) {
    setFont(debugFont(DebugTextStyle::caption2().boldWeight()));
    setTextFormat(Qt::PlainText);
    setContentsMargins(DebugBadge::horizontalPadding, DebugBadge::verticalPadding, DebugBadge::horizontalPadding,
                       DebugBadge::verticalPadding);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setDebugColor(*this, badge_.color);
}

QColor StatusBadge::backgroundColor() const {
    QColor color = debugColor(badge_.color, *this);
    color.setAlphaF(static_cast<float>(color.alphaF() * DebugBadge::backgroundOpacity));
    return color;
}

QColor StatusBadge::textColor() const {
    // The ground is what the nearest ancestor that fills its background paints: the list's base in the tabs.
    QColor ground = palette().color(QPalette::Window);
    for (const QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (widget->autoFillBackground() || widget->isWindow()) {
            ground = widget->palette().color(widget->backgroundRole());
            break;
        }
    }
    return RuvoDesignKit::deepenedOn(RuvoDesignKit::over(backgroundColor(), ground), palette().color(foregroundRole()),
                                     RuvoDesignKit::smallTextContrast);
}

void StatusBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const qreal radius = box.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(box, radius, radius);
    painter.fillPath(capsule, backgroundColor());
    // The word in the badge's colour, deepened where that would not read as small text on the capsule.
    QPalette shown = palette();
    shown.setColor(foregroundRole(), textColor());
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), shown,
                          isEnabled(), text(), foregroundRole());
}

} // namespace NoticeBoardUI
