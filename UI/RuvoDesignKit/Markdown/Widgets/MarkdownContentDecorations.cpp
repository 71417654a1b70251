/*
 * Turns geometry that the layout has already worked out into fills and strokes; nothing is
 * measured here. setContent swaps the shared layout, the shared table scroll and the corner
 * radius, then asks for a repaint, and paintEvent draws tables, code blocks and quotes in that
 * order. The scroll is read while painting, so moving a table needs an update of its band and no
 * new setContent.
 */
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentDecorations.hpp>

#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfacePainter.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace RuvoDesignKit {

namespace {

QRectF toQRect(const Platform::Views::Rect& rect) {
    return {rect.minX(), rect.minY(), rect.width(), rect.height()};
}

// Qt caps the radius at half of each side: radius 8 on a card 12 high gives corners 6 high.
QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

MarkdownContentDecorations::MarkdownContentDecorations(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MarkdownContentDecorations::setContent(std::shared_ptr<const MarkdownContentLayout> layout,
                                            const MarkdownLayoutMetrics& metrics,
                                            std::shared_ptr<const MarkdownTableScrolling> tables) {
    layout_ = std::move(layout);
    tables_ = std::move(tables);
    cornerRadius_ = metrics.cardCornerRadius;
    update();
}

void MarkdownContentDecorations::paintEvent(QPaintEvent* event) {
    if (!layout_) {
        return;
    }
    // Read at paint time, so another color scheme needs a repaint and no new content.
    const auto scheme = Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme);
    // Without blur, the thin material and the thick one are the same opaque fill.
    const QColor material = SurfacePainter::color({SurfaceMaterial::thick, std::nullopt}, scheme);
    const QColor separator =
        toQColor(Platform::RichText::Color::system(Platform::RichText::SystemColor::separatorColor), scheme);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only what the paint reaches: a long reply has thousands of cards.
    const QRectF painted = QRectF(event->rect()).adjusted(-1, -1, 1, 1);

    for (const auto& table : layout_->tableGeometries()) {
        QRectF card = toQRect(table.frame);
        if (tables_) {
            // Of the mapped point just x is used, and moveLeft keeps the width: the card moves
            // sideways as a whole, at its full size.
            const auto shifted = tables_->viewPoint({card.x(), card.y()});
            card.moveLeft(shifted.x);
        }
        if (!card.intersects(painted)) {
            continue;
        }
        const QPainterPath outline = rounded(card, cornerRadius_);
        painter.fillPath(outline, material);
        // The clip keeps divider ends inside the rounded corners. Without the save and restore
        // around it, the next card would be cut to this outline.
        painter.save();
        painter.setClipPath(outline);
        // Dividers are relative to their table's frame, so they follow the shifted card: one at x
        // 100 in a card now at x -40 is drawn at 60.
        for (const auto& divider : table.dividers) {
            // A table of thousands of rows has as many dividers.
            if (const QRectF line = toQRect(divider).translated(card.topLeft()); line.intersects(painted)) {
                painter.fillRect(line, separator);
            }
        }
        painter.restore();
    }
    for (const auto& block : layout_->codeBlockGeometries()) {
        if (!toQRect(block.frame).intersects(painted)) {
            continue;
        }
        const QPainterPath outline = rounded(toQRect(block.frame), cornerRadius_);
        painter.fillPath(outline, material);
        // The stroke is centred on the outline, so 0.25 of its 0.5 lies outside the frame; the
        // margin around the painted area covers that.
        painter.strokePath(outline, QPen(separator, 0.5));
    }
    for (const auto& quote : layout_->quoteGeometries()) {
        if (!toQRect(quote.barFrame).intersects(painted)) {
            continue;
        }
        painter.fillRect(toQRect(quote.barFrame),
                         toQColor(quote.barColor.value_or(AppColor::Window::recessed()), scheme));
    }
}

} // namespace RuvoDesignKit
