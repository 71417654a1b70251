#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace RuvoComponents {

QLabel* cardLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
    // Inside a button a label would take the button's text role.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode mode,
                         QWidget* parent)
    : QWidget(parent), text_(text), color_(color), mode_(mode) {
    setFont(font);
    setAccessibleName(text);
    Platform::Views::setAccessibilityText(*this, [this] { return text_; });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString ElidedLabel::shownText() const {
    return QFontMetricsF(font()).elidedText(text_, mode_, width());
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))),
            static_cast<int>(std::ceil(metrics.height()))};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color_);
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

LineHeightLabel::LineHeightLabel(const QString& text, const QFont& font, const QColor& color, double lineHeight,
                                 int maxLines, QWidget* parent)
    : QWidget(parent), text_(text), color_(color), lineHeight_(lineHeight), maxLines_(maxLines) {
    setFont(font);
    setAccessibleName(text);
    Platform::Views::setAccessibilityText(*this, [this] { return text_; });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

double LineHeightLabel::extra() const {
    const QFontMetricsF metrics(font());
    return std::max(0.0, lineHeight_ - (metrics.ascent() + metrics.descent() + metrics.leading()));
}

double LineHeightLabel::linePitch() const {
    const QFontMetricsF metrics(font());
    return metrics.ascent() + metrics.descent() + metrics.leading() + extra();
}

QStringList LineHeightLabel::lines(int width) const {
    QStringList result;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        if (maxLines_ > 0 && result.size() == maxLines_ - 1) {
            // The last allowed line takes the rest, cut at its end.
            const QString rest = text_.mid(line.textStart());
            result.push_back(QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, std::max(1, width)));
            break;
        }
        result.push_back(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return result;
}

int LineHeightLabel::heightForWidth(int width) const {
    const auto count = std::max<qsizetype>(1, lines(width).size());
    return static_cast<int>(std::ceil(static_cast<double>(count) * linePitch()));
}

QSize LineHeightLabel::sizeHint() const {
    const int natural = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text_)));
    const int width = maximumWidth() < QWIDGETSIZE_MAX ? std::min(natural, maximumWidth()) : natural;
    return {width, heightForWidth(width)};
}

QSize LineHeightLabel::minimumSizeHint() const {
    return {0, static_cast<int>(std::ceil(linePitch()))};
}

void LineHeightLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color_);
    const QFontMetricsF metrics(font());
    double baseline = extra() / 2 + metrics.ascent();
    for (const QString& line : lines(width())) {
        painter.drawText(QPointF(0, baseline), line);
        baseline += linePitch();
    }
}

} // namespace RuvoComponents
