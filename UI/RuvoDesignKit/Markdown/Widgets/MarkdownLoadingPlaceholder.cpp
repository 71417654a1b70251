#include <RuvoDesignKit/Markdown/Widgets/MarkdownLoadingPlaceholder.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QPainter>
#include <QPainterPath>

namespace RuvoDesignKit {

MarkdownLoadingPlaceholder::MarkdownLoadingPlaceholder(const MarkdownStyle& style, QWidget* parent)
    : QWidget(parent), model_(style) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QString::fromStdString(RuvoDesignKitStrings::Markdown::LoadingPlaceholder::accessibilityLabel()));
}

void MarkdownLoadingPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = toQColor(AppColor::Text::primary(), *this);
    fill.setAlphaF(fill.alphaF() * static_cast<float>(MarkdownLoadingPlaceholderModel::opacity));
    painter.setBrush(fill);
    const double height = model_.barHeight();
    double top = 0;
    for (const double width :
         model_.barWidths({static_cast<double>(this->width()), static_cast<double>(this->height())})) {
        if (top > this->height()) {
            break;
        }
        painter.drawRoundedRect(QRectF(0, top, width, height), height / 2, height / 2);
        top += model_.pitch();
    }
}

} // namespace RuvoDesignKit
