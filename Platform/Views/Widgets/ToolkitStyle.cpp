#include <Platform/Views/Widgets/ToolkitStyle.hpp>

#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace Platform::Views {

namespace {

QColor mixed(const QColor& from, const QColor& to, double amount) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * amount),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

class ToolkitStyle final : public QProxyStyle {
public:
    ToolkitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorCheckBox && option != nullptr) {
            drawCheckBox(*option, *painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void drawCheckBox(const QStyleOption& option, QPainter& painter) {
        const bool ticked = (option.state & (State_On | State_NoChange)) != 0;
        const auto colors = checkBoxColors(option.palette, ticked);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (!(option.state & State_Enabled)) {
            painter.setOpacity(0.5);
        }
        const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(colors.frame, 1));
        painter.setBrush(colors.fill);
        painter.drawRoundedRect(box, 2, 2);
        QPen mark(colors.mark, std::max(1.5, box.width() / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(mark);
        painter.setBrush(Qt::NoBrush);
        const auto at = [&box](double x, double y) {
            return QPointF(box.left() + box.width() * x, box.top() + box.height() * y);
        };
        if (option.state & State_NoChange) {
            painter.drawLine(at(0.25, 0.5), at(0.75, 0.5));
        } else if (option.state & State_On) {
            QPainterPath tick;
            tick.moveTo(at(0.24, 0.52));
            tick.lineTo(at(0.42, 0.72));
            tick.lineTo(at(0.77, 0.3));
            painter.drawPath(tick);
        }
        painter.restore();
    }
};

} // namespace

CheckBoxColors checkBoxColors(const QPalette& palette, bool isTicked) {
    const QColor frame = mixed(palette.color(QPalette::Window), palette.color(QPalette::Text), 0.5);
    if (isTicked && palette.color(QPalette::Window).lightnessF() < 0.5) {
        return {frame, palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText)};
    }
    return {frame, palette.color(QPalette::Base), palette.color(QPalette::Text)};
}

QStyle* createToolkitStyle() {
    return new ToolkitStyle;
}

} // namespace Platform::Views
