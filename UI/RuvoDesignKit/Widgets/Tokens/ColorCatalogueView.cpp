#include <RuvoDesignKit/Widgets/Tokens/ColorCatalogueView.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QPainter>
#include <QPainterPath>

namespace RuvoDesignKit {
namespace {

constexpr int columns = 4;
constexpr int margin = 20;
constexpr int headingHeight = 34;
constexpr int cellWidth = 320;
constexpr int cellHeight = 34;
constexpr int swatchWidth = 48;
constexpr int swatchHeight = 24;

int rows() {
    const auto count = static_cast<int>(RuvoDesignKitAsset::colorEntries().size());
    return (count + columns - 1) / columns;
}

QSize preferredSize() {
    return {2 * margin + columns * cellWidth, 2 * margin + headingHeight + rows() * cellHeight};
}

/// A check of the surface colour and a shade of it under the swatch, so that a translucent colour shows how it
/// reads on this scheme's surfaces and how much it lets through.
void paintChecks(QPainter& painter, const QRectF& rect, const QColor& surface) {
    constexpr qreal square = 6;
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(rect, 6, 6);
    painter.setClipPath(clip);
    const bool dark = surface.lightness() < 128;
    const QColor shade = dark ? surface.lighter(150) : surface.darker(112);
    painter.fillRect(rect, surface);
    for (qreal y = rect.top(); y < rect.bottom(); y += square) {
        for (qreal x = rect.left(); x < rect.right(); x += square) {
            if (static_cast<int>((x - rect.left()) / square + (y - rect.top()) / square) % 2 == 1) {
                painter.fillRect(QRectF(x, y, square, square), shade);
            }
        }
    }
    painter.restore();
}

} // namespace

ColorCatalogueView::ColorCatalogueView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

QSize ColorCatalogueView::sizeHint() const {
    return preferredSize();
}

void ColorCatalogueView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor surface = palette().color(QPalette::Window);
    const bool dark = Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme) ==
                      Platform::Views::ColorScheme::dark;

    QFont heading(QStringLiteral("DejaVu Sans"), 13);
    heading.setBold(true);
    painter.setFont(heading);
    painter.setPen(text);
    painter.drawText(QRect(margin, margin, width() - 2 * margin, headingHeight - 8), Qt::AlignLeft | Qt::AlignVCenter,
                     dark ? QStringLiteral("Design kit colours: dark") : QStringLiteral("Design kit colours: light"));

    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const auto entries = RuvoDesignKitAsset::colorEntries();
    const int perColumn = rows();
    QColor outline = text;
    outline.setAlphaF(0.25F);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const auto& asset = *entries[index].color;
        const int column = static_cast<int>(index) / perColumn;
        const int row = static_cast<int>(index) % perColumn;
        const QPoint origin(margin + column * cellWidth, margin + headingHeight + row * cellHeight);
        const QRectF swatch(origin.x() + 0.5, origin.y() + (cellHeight - swatchHeight) / 2.0 + 0.5, swatchWidth,
                            swatchHeight);
        paintChecks(painter, swatch, surface);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(toQColor(asset.declarativeColor(), *this));
        painter.drawRoundedRect(swatch, 6, 6);

        painter.setPen(text);
        const QRect label(origin.x() + swatchWidth + 10, origin.y(), cellWidth - swatchWidth - 14, cellHeight);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(asset.name().data(), static_cast<qsizetype>(asset.name().size())));
    }
}

Platform::Views::ScreenshotEntry designKitColorsScreenshot() {
    return {"design-kit-colors", preferredSize(), [] { return std::make_unique<ColorCatalogueView>(); }};
}

} // namespace RuvoDesignKit
