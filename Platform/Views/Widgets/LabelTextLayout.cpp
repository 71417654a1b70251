#include <Platform/Views/Widgets/LabelTextLayout.hpp>

#include <Platform/Views/Widgets/TextDocumentGeometry.hpp>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QStyle>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace Platform::Views {

namespace {

Qt::TextFormat effectiveFormat(const QLabel& label) {
    if (label.textFormat() == Qt::AutoText) {
        return Qt::mightBeRichText(label.text()) ? Qt::RichText : Qt::PlainText;
    }
    return label.textFormat();
}

/// Whether the label draws its text through a document of its own, as it does for rich text and for text a user may
/// select or focus; otherwise it draws it as the style draws an item's text.
bool drawsADocument(const QLabel& label) {
    return effectiveFormat(label) != Qt::PlainText ||
           (label.textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) ||
           label.focusPolicy() != Qt::NoFocus;
}

/// The part of the label its text is laid out in: its contents less its margin, and less its indent on the sides it
/// aligns its text to.
QRect textArea(const QLabel& label, bool document) {
    const int margin = label.margin();
    QRect area = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const bool rightToLeft = !document && label.text().isRightToLeft();
    const Qt::Alignment visual =
        QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, label.alignment());
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0) {
        indent = label.fontMetrics().horizontalAdvance(u'x') / 2 - margin;
    }
    if (indent > 0) {
        if (visual & Qt::AlignLeft) {
            area.setLeft(area.left() + indent);
        }
        if (visual & Qt::AlignRight) {
            area.setRight(area.right() - indent);
        }
        if (visual & Qt::AlignTop) {
            area.setTop(area.top() + indent);
        }
        if (visual & Qt::AlignBottom) {
            area.setBottom(area.bottom() - indent);
        }
    }
    return area;
}

} // namespace

QString LabelTextLayout::shownText(const QLabel& label) {
    return effectiveFormat(label) == Qt::RichText ? QTextDocumentFragment::fromHtml(label.text()).toPlainText()
                                                  : label.text();
}

LabelTextLayout::Drawing LabelTextLayout::drawingOf(const QLabel& label) {
    return {label.text(),   label.textFormat(), label.font(),      label.contentsRect(), label.margin(),
            label.indent(), label.frameWidth(), label.alignment(), label.wordWrap(),     drawsADocument(label)};
}

LabelTextLayout::LabelTextLayout(const QLabel& label)
    : drawing_(drawingOf(label)), document_(std::make_unique<QTextDocument>()) {
    auto& document = *document_;
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(label.font());
    switch (effectiveFormat(label)) {
    case Qt::RichText:
        document.setHtml(label.text());
        break;
    case Qt::MarkdownText:
        document.setMarkdown(label.text());
        break;
    default:
        document.setPlainText(label.text());
        break;
    }
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setAlignment(label.alignment());
    option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    if (!drawing_.document) {
        // The style expands tabs to eight widths of an "x".
        option.setTabStopDistance(std::round(QFontMetricsF(label.font()).horizontalAdvance(u'x') * 8));
    }
    document.setDefaultTextOption(option);
    const QRect area = textArea(label, drawing_.document);
    document.setTextWidth(area.width());

    // The label places its text vertically itself: a document never above the area, an item's text centred or at
    // the bottom even when taller than the area.
    const double height = document.documentLayout()->documentSize().height();
    const Qt::Alignment vertical = label.alignment() & Qt::AlignVertical_Mask;
    double spare = 0;
    if (vertical & Qt::AlignVCenter) {
        spare = (area.height() - height) / 2;
    } else if (vertical & Qt::AlignBottom) {
        spare = area.height() - height;
    }
    if (drawing_.document) {
        spare = std::max(spare, 0.0);
    }
    origin_ = QPointF(area.left(), std::floor(area.top() + spare));
    text_ = document.toPlainText();

    source_.text = [this] { return text_; };
    source_.characterRect = [this](int offset) {
        return documentCharacterRect(*document_, offset).translated(origin_);
    };
    source_.characterAt = [this](QPointF point) { return documentCharacterAt(*document_, point - origin_); };
    source_.lineAt = [this](int offset) {
        const auto [first, next] = documentLineAround(*document_, offset);
        const int length = int(text_.size());
        return std::pair{std::min(first, length), std::min(next, length)};
    };
}

LabelTextLayout::~LabelTextLayout() = default;

bool LabelTextLayout::matches(const QLabel& label) const {
    return drawing_ == drawingOf(label);
}

} // namespace Platform::Views
