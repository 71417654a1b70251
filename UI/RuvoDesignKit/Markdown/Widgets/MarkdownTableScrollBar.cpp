#include <RuvoDesignKit/Markdown/Widgets/MarkdownTableScrollBar.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace RuvoDesignKit {

using Platform::RichText::Color;
using Platform::RichText::SystemColor;

MarkdownTableScrollBar::MarkdownTableScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleDescription(QStringLiteral("Scrolls the table sideways: arrow keys, Page Up and Down, Home and End"));
}

void MarkdownTableScrollBar::setColumnCount(int columns) {
    setAccessibleName(QStringLiteral("Table of %1 columns").arg(columns));
}

void MarkdownTableScrollBar::paintEvent(QPaintEvent* /*event*/) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style's handle, where its presses and drags take it, drawn thin and round.
    QRectF handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    handle.setTop(0);
    handle.setHeight(height());
    const bool active = hasFocus() || underMouse() || isSliderDown();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = height() / 2.0;
    if (active) {
        painter.setBrush(toQColor(Color::system(SystemColor::separatorColor), *this));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    QColor handleColor =
        toQColor(Color::system(hasFocus() ? SystemColor::linkColor : SystemColor::secondaryLabelColor), *this);
    if (!active) {
        // At rest it only tells that there is more to the side.
        handleColor.setAlphaF(handleColor.alphaF() / 2);
    }
    painter.setBrush(handleColor);
    painter.drawRoundedRect(handle, radius, radius);
}

void MarkdownTableScrollBar::keyPressEvent(QKeyEvent* event) {
    // The toolkit's bar steps by Up and Down alone, which read as the wrong way for a sideways one.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        triggerAction(event->key() == Qt::Key_Right ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

void MarkdownTableScrollBar::enterEvent(QEnterEvent* event) {
    QScrollBar::enterEvent(event);
    update();
}

void MarkdownTableScrollBar::leaveEvent(QEvent* event) {
    QScrollBar::leaveEvent(event);
    update();
}

} // namespace RuvoDesignKit
