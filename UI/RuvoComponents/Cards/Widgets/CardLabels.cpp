#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace RuvoComponents {

namespace {

/// A line as a card label draws it, from its baseline's start: the stretch of the label's text it holds, and what
/// it shows of it: the stretch itself, less the white space at its ends where `trimmed`, or cut short with an
/// ellipsis.
struct DrawnLine {
    int start = 0;
    int end = 0;
    QString shown;
    bool trimmed = false;
    QPointF baseline;
};

/// For each character of `held`, the characters of `shown` drawn for it: itself, none for white space trimmed off
/// an end, or the ellipsis that stands for all those cut away.
std::vector<std::pair<int, int>> shownFor(const QString& held, const QString& shown, bool trimmed) {
    const int length = int(held.size());
    const int shownLength = int(shown.size());
    int lead = 0;
    int trail = 0;
    if (trimmed) {
        while (lead < length && held.at(lead).isSpace()) {
            ++lead;
        }
        while (trail < length - lead && held.at(length - 1 - trail).isSpace()) {
            ++trail;
        }
    }
    const int inner = length - lead - trail;
    int prefix = 0;
    while (prefix < inner && prefix < shownLength && held.at(lead + prefix) == shown.at(prefix)) {
        ++prefix;
    }
    int suffix = 0;
    while (suffix < inner - prefix && suffix < shownLength - prefix &&
           held.at(length - trail - 1 - suffix) == shown.at(shownLength - 1 - suffix)) {
        ++suffix;
    }
    std::vector<std::pair<int, int>> result(static_cast<std::size_t>(length));
    for (int index = 0; index < length; ++index) {
        const int inside = index - lead;
        if (inside < 0) {
            result[std::size_t(index)] = {0, 0};
        } else if (inside < prefix) {
            result[std::size_t(index)] = {inside, inside + 1};
        } else if (inside < inner - suffix) {
            result[std::size_t(index)] = {prefix, shownLength - suffix};
        } else if (inside < inner) {
            const int at = shownLength - (inner - inside);
            result[std::size_t(index)] = {at, at + 1};
        } else {
            result[std::size_t(index)] = {shownLength, shownLength};
        }
    }
    return result;
}

/// The lines of `text` wrapped at `width`, at most `maxLines` (0: any number), the last one taking the rest cut at
/// its end; their baselines are the caller's.
std::vector<DrawnLine> wrappedLines(const QString& text, const QFont& font, int width, int maxLines) {
    std::vector<DrawnLine> result;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        if (maxLines > 0 && int(result.size()) == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            const QString shown = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, std::max(1, width));
            result.push_back({line.textStart(), int(text.size()), shown, false, {}});
            break;
        }
        const QString held = text.mid(line.textStart(), line.textLength());
        result.push_back({line.textStart(), line.textStart() + line.textLength(), held.trimmed(), true, {}});
    }
    layout.endLayout();
    return result;
}

/// The left edges of the characters of `shown` drawn in one piece with `font`, and its end.
std::vector<double> edges(const QString& shown, const QFont& font) {
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(std::numeric_limits<int>::max() / 2);
    }
    layout.endLayout();
    std::vector<double> result;
    for (int index = 0; index <= shown.size(); ++index) {
        result.push_back(line.isValid() ? line.cursorToX(index) : 0);
    }
    return result;
}

/// Where a card label's lines put the characters of its text, for assistive tools.
Platform::Views::AccessibilityTextSource drawnTextSource(const QWidget& widget, std::function<QString()> text,
                                                         std::function<std::vector<DrawnLine>()> lines) {
    const auto characterRect = [&widget, text, lines](int offset) {
        const QString whole = text();
        const QFontMetricsF metrics(widget.font());
        for (const DrawnLine& line : lines()) {
            if (offset < line.start || offset >= line.end) {
                continue;
            }
            const auto shown = shownFor(whole.mid(line.start, line.end - line.start), line.shown, line.trimmed);
            const auto [first, next] = shown[std::size_t(offset - line.start)];
            const auto at = edges(line.shown, widget.font());
            const double from = at[std::size_t(first)];
            const double to = at[std::size_t(next)];
            return QRectF(line.baseline.x() + std::min(from, to), line.baseline.y() - metrics.ascent(),
                          std::abs(to - from), metrics.ascent() + metrics.descent());
        }
        return QRectF();
    };
    Platform::Views::AccessibilityTextSource source;
    source.text = text;
    source.characterRect = characterRect;
    source.characterAt = [characterRect, lines](QPointF point) {
        for (const DrawnLine& line : lines()) {
            for (int offset = line.start; offset < line.end; ++offset) {
                const QRectF rect = characterRect(offset);
                if (rect.left() <= point.x() && point.x() < rect.right() && rect.top() <= point.y() &&
                    point.y() < rect.bottom()) {
                    return offset;
                }
            }
        }
        return -1;
    };
    source.lineAt = [lines](int offset) {
        for (const DrawnLine& line : lines()) {
            if (offset >= line.start && offset < line.end) {
                return std::pair{line.start, line.end};
            }
        }
        return std::pair{offset, offset + 1};
    };
    return source;
}

} // namespace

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
    // Drawn centred in one line, as `paintEvent` draws it; the characters cut away read where the ellipsis is.
    const auto drawn = [this] {
        const QFontMetricsF metrics(this->font());
        const double top = std::round((height() - metrics.ascent() - metrics.descent()) / 2);
        return std::vector<DrawnLine>{{0, int(text_.size()), shownText(), false, QPointF(0, top + metrics.ascent())}};
    };
    const auto whole = [this] { return text_; };
    Platform::Views::setAccessibilityText(*this, drawnTextSource(*this, whole, drawn));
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
    // The lines as `paintEvent` draws them.
    const auto drawn = [this] {
        auto lines = wrappedLines(text_, this->font(), width(), maxLines_);
        double baseline = extra() / 2 + QFontMetricsF(this->font()).ascent();
        for (auto& line : lines) {
            line.baseline = QPointF(0, baseline);
            baseline += linePitch();
        }
        return lines;
    };
    const auto whole = [this] { return text_; };
    Platform::Views::setAccessibilityText(*this, drawnTextSource(*this, whole, drawn));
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
    for (const DrawnLine& line : wrappedLines(text_, font(), width, maxLines_)) {
        result.push_back(line.shown);
    }
    return result;
}

int LineHeightLabel::heightForWidth(int width) const {
    // A layout that aligns the label asks at the whole width it has, but places it no wider than its maximum: its
    // lines are those at the width it gets.
    const auto count = std::max<qsizetype>(1, lines(std::min(width, maximumWidth())).size());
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
