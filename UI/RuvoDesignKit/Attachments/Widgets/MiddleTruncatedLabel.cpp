#include <RuvoDesignKit/Attachments/Widgets/MiddleTruncatedLabel.hpp>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace RuvoDesignKit {
namespace {

QTextOption wrapping() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

int lineCount(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

QString keeping(const QString& text, qsizetype kept) {
    const qsizetype head = (kept + 1) / 2;
    return text.left(head) + QChar(0x2026) + text.right(kept - head);
}

} // namespace

MiddleTruncatedLabel::MiddleTruncatedLabel(QString text, int maxLines, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), maxLines_(maxLines) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString MiddleTruncatedLabel::fitted(const QString& text, const QFont& font, int width, int maxLines) {
    if (width <= 0 || lineCount(text, font, width) <= maxLines) {
        return text;
    }
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (lineCount(keeping(text, middle), font, width) <= maxLines) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return keeping(text, low);
}

QString MiddleTruncatedLabel::displayedText() const {
    return fitted(text_, font(), width(), maxLines_);
}

QSize MiddleTruncatedLabel::sizeHint() const {
    // The width the layout itself needs for one line, which can exceed the font's summed advances.
    QTextLayout layout(text_, font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double natural = 0;
    if (line.isValid()) {
        line.setLineWidth(1e6);
        natural = line.naturalTextWidth();
    }
    layout.endLayout();
    const int width = static_cast<int>(std::ceil(natural)) + 1;
    return {width, heightForWidth(width)};
}

QSize MiddleTruncatedLabel::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("W…W")))),
            static_cast<int>(std::ceil(metrics.lineSpacing()))};
}

int MiddleTruncatedLabel::heightForWidth(int width) const {
    const QFontMetricsF metrics(font());
    const int lines = std::min(lineCount(text_, font(), std::max(width, 1)), maxLines_);
    return static_cast<int>(std::ceil(metrics.lineSpacing() * lines));
}

void MiddleTruncatedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextLayout layout(displayedText(), font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
}

void MiddleTruncatedLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Layouts that align their items do not ask for the height at a width: claim it.
    const int wanted = heightForWidth(width());
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

void MiddleTruncatedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace RuvoDesignKit
