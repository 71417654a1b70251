/*
 * Paints the dot as an antialiased ellipse over the widget's whole fixed rectangle, resolving its
 * colour against this widget at each paint rather than storing it.
 */
#include <RuvoDesignKit/Attachments/Widgets/BulletDivider.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QPainter>

namespace RuvoDesignKit {

BulletDivider::BulletDivider(QWidget* parent) : QWidget(parent) {
    setFixedSize(3, 3);
}

void BulletDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(AppColor::Text::secondary(), *this));
    painter.drawEllipse(QRectF(rect()));
}

} // namespace RuvoDesignKit
