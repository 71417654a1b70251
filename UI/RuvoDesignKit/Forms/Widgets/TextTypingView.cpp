/*
 * Draws a text with clickable addresses through a QTextDocument that the widget lays out, measures
 * and hit-tests itself. The constructor splits the text into segments once, and rebuild turns them
 * into document content again whenever spacing, font or environment changes. Measuring works on
 * clones, so asking for a size leaves the painted layout alone. A click needs press and release on
 * the same link; release then hands the address to open, which calls the opener from the
 * environment.
 */
#include <RuvoDesignKit/Forms/Widgets/TextTypingView.hpp>

#include <RuvoDesignKit/Markdown/OpenURLAction.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>
#include <utility>

namespace RuvoDesignKit {

// content_ is made from the member fullText_, as the parameter has been moved from by then;
// fullText_ must therefore stay declared before content_.
TextTypingView::TextTypingView(std::string fullText, double typingSpeed, double maxWidth,
                               const Platform::RichText::Font& font, QWidget* parent)
    : QWidget(parent), fullText_(std::move(fullText)), typingSpeed_(typingSpeed), maxWidth_(maxWidth), font_(font),
      content_(TextTypingContent::make(fullText_)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Without tracking, Qt sends moves only while a button is down, and the hand cursor would not
    // appear on hover.
    setMouseTracking(content_.hasLinks());
    setAccessibleName(QString::fromStdString(fullText_));
    // With no margin, the measured size is that of the text, and widget coordinates equal document
    // coordinates, which linkAt relies on.
    document_.setDocumentMargin(0);
    document_.setUndoRedoEnabled(false);
    rebuild();
}

void TextTypingView::setLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    rebuild();
}

void TextTypingView::rebuild() {
    document_.clear();
    document_.setDefaultFont(font());
    QTextCursor cursor(&document_);
    QTextBlockFormat block;
    block.setLineHeight(lineSpacing_, QTextBlockFormat::LineDistanceHeight);
    // Set before any text goes in, since blocks started by line breaks copy the format of the
    // block they split from.
    cursor.setBlockFormat(block);
    for (const auto& segment : content_.segments) {
        // A fresh format for each segment keeps the underline and link colour from running into
        // the plain text after it.
        QTextCharFormat format;
        if (segment.link) {
            format.setAnchor(true);
            format.setAnchorHref(QString::fromStdString(segment.link->absoluteString()));
            format.setFontUnderline(true);
            format.setForeground(toQColor(AppColor::Text::link(), *this));
        }
        // insertText takes the characters as they are; line breaks start new blocks of the same format.
        cursor.insertText(QString::fromStdString(segment.text), format);
    }
    // Before the first layout the width may be 0; -1 then means no wrapping, and resizeEvent sets
    // the real width later.
    document_.setTextWidth(width() > 0 ? width() : -1);
    updateGeometry();
    update();
}

int TextTypingView::heightForWidth(int width) const {
    std::unique_ptr<QTextDocument> measured(document_.clone());
    measured->setTextWidth(width);
    return int(std::ceil(measured->size().height()));
}

QSize TextTypingView::sizeHint() const {
    std::unique_ptr<QTextDocument> measured(document_.clone());
    measured->setTextWidth(-1);
    // Rounded up, because a width cut from 120.3 to 120 could push the last word onto a second
    // line.
    const int width = int(std::ceil(measured->idealWidth()));
    return {width, heightForWidth(width)};
}

QSize TextTypingView::minimumSizeHint() const {
    // Any width down to 0 is accepted, but the height is that of the text at the current width,
    // taken as at least 1.
    return {0, heightForWidth(std::max(width(), 1))};
}

bool TextTypingView::event(QEvent* event) {
    // The font and the link colour are baked into the document by rebuild, so a change of either
    // source has to build it again.
    if (event->type() == QEvent::FontChange || event->type() == Platform::Views::EnvironmentChange::eventType()) {
        rebuild();
    }
    return QWidget::event(event);
}

void TextTypingView::resizeEvent(QResizeEvent* event) {
    document_.setTextWidth(width());
    QWidget::resizeEvent(event);
}

void TextTypingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document layout draws uncoloured text with the Text role, while callers colour a plain
    // widget through WindowText. Links keep the colour set in their own format.
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    document_.documentLayout()->draw(&painter, context);
}

QString TextTypingView::linkAt(QPoint position) const {
    return document_.documentLayout()->anchorAt(position);
}

void TextTypingView::mouseMoveEvent(QMouseEvent* event) {
    if (linkAt(event->position().toPoint()).isEmpty()) {
        unsetCursor();
    } else {
        setCursor(Qt::PointingHandCursor);
    }
    QWidget::mouseMoveEvent(event);
}

void TextTypingView::mousePressEvent(QMouseEvent* event) {
    // A press with another button or beside a link stores an empty string, which the release never
    // counts as a click.
    pressedLink_ = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : QString();
    QWidget::mousePressEvent(event);
}

void TextTypingView::mouseReleaseEvent(QMouseEvent* event) {
    const QString link = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : QString();
    const bool clicked = !link.isEmpty() && link == pressedLink_;
    // Cleared before open runs, as the view may be gone afterwards and its members out of reach.
    pressedLink_.clear();
    if (clicked) {
        // The opener may close what shows this view.
        const QPointer<TextTypingView> self(this);
        open(link);
        if (!self) {
            event->accept();
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void TextTypingView::open(const QString& link) {
    // Only the content's own links reach here, each already checked against the allowed schemes.
    for (const auto& url : content_.links()) {
        // When an address occurs twice, the first match serves for both, since the strings are
        // equal.
        if (QString::fromStdString(url.absoluteString()) != link) {
            continue;
        }
        if (const auto action = Platform::Views::environment(*this).get(openURL)) {
            const Platform::Foundation::URL opened = url; // the opener may give this view new content
            action(opened);
        }
        return;
    }
}

} // namespace RuvoDesignKit
