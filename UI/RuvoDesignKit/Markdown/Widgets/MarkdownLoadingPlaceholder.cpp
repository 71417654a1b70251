#include <RuvoDesignKit/Markdown/Widgets/MarkdownLoadingPlaceholder.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

MarkdownLoadingPlaceholder::MarkdownLoadingPlaceholder(const MarkdownStyle& style, QWidget* parent)
    : QWidget(parent), model_(style) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QString::fromStdString(RuvoDesignKitStrings::Markdown::LoadingPlaceholder::accessibilityLabel()));
}

void MarkdownLoadingPlaceholder::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = toQColor(AppColor::Text::primary(), *this);
    fill.setAlphaF(fill.alphaF() * static_cast<float>(MarkdownLoadingPlaceholderModel::opacity));
    painter.setBrush(fill);
    const double height = model_.barHeight();
    const double pitch = model_.pitch();
    const auto widths = model_.barWidths({static_cast<double>(this->width()), static_cast<double>(this->height())});
    // Only the bars the paint reaches: a long text's placeholder is thousands of bars tall.
    const QRect painted = event->rect();
    std::size_t index =
        pitch > 0 ? static_cast<std::size_t>(std::max(0.0, std::floor((painted.top() - height) / pitch))) : 0;
    for (; index < widths.size(); ++index) {
        const double top = static_cast<double>(index) * pitch;
        if (top > this->height() || top > painted.bottom() + 1) {
            break;
        }
        painter.drawRoundedRect(QRectF(0, top, widths[index], height), height / 2, height / 2);
    }
}

} // namespace RuvoDesignKit
