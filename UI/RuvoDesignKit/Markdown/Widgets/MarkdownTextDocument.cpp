#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>

#include <RuvoDesignKit/Markdown/Widgets/MarkdownLayoutThread.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Foundation/FreedMemory.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLength>
#include <QTextTable>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>

namespace RuvoDesignKit {

using Platform::RichText::AttributedString;
using Platform::RichText::Attributes;
using Platform::RichText::ParagraphStyle;
using Platform::RichText::TextAlignment;
using Platform::RichText::TextBlock;
using Platform::Views::Rect;

namespace {

/// The scalars of `text` in UTF-16, one scalar at a time as the offset index counts them.
QString toQString(std::string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    std::size_t offset = 0;
    while (offset < text.size()) {
        const char32_t scalar = Platform::Foundation::Unicode::detail::decodeScalar(text, offset);
        if (scalar > 0xFFFF) {
            result.append(QChar(QChar::highSurrogate(scalar)));
            result.append(QChar(QChar::lowSurrogate(scalar)));
        } else {
            result.append(QChar(static_cast<char16_t>(scalar)));
        }
    }
    return result;
}

Qt::Alignment alignment(TextAlignment value) {
    switch (value) {
    case TextAlignment::left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::center:
        return Qt::AlignHCenter;
    case TextAlignment::right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::justified:
        return Qt::AlignJustify;
    case TextAlignment::natural:
        break;
    }
    return Qt::AlignLeading;
}

/// The keys of our own stay out: nothing reads them from the document, and a table's, code block's or quote's own
/// marker made each of its runs' formats one of their own, which a long reply's document kept by the ten thousand.
QTextCharFormat charFormat(const Attributes& attributes, Platform::Views::ColorScheme scheme) {
    QTextCharFormat format;
    if (attributes.font) {
        const QFont font = toQFont(*attributes.font);
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        if (attributes.baselineOffset && *attributes.baselineOffset != 0) {
            // The toolkit takes the offset as a percentage of the font's height.
            format.setBaselineOffset(*attributes.baselineOffset / QFontMetricsF(font).height() * 100);
        }
    }
    if (attributes.foregroundColor) {
        format.setForeground(toQColor(*attributes.foregroundColor, scheme));
    }
    if (attributes.strikethroughStyle && *attributes.strikethroughStyle != 0) {
        format.setFontStrikeOut(true);
    }
    if (attributes.underlineStyle && *attributes.underlineStyle != 0) {
        format.setFontUnderline(true);
    }
    if (attributes.link) {
        format.setAnchor(true);
        format.setAnchorHref(QString::fromStdString(attributes.link->absoluteString()));
    }
    if (attributes.toolTip) {
        format.setToolTip(QString::fromStdString(*attributes.toolTip));
    }
    return format;
}

QTextBlockFormat blockFormat(const ParagraphStyle& style, double extraTop, double width) {
    QTextBlockFormat format;
    format.setAlignment(alignment(style.alignment));
    format.setLeftMargin(style.headIndent);
    format.setTextIndent(style.firstLineHeadIndent - style.headIndent);
    format.setRightMargin(style.tailIndent > 0 ? std::max(0.0, width - style.tailIndent) : -style.tailIndent);
    format.setTopMargin(style.paragraphSpacingBefore + extraTop);
    if (style.minimumLineHeight > 0 && style.minimumLineHeight == style.maximumLineHeight) {
        format.setLineHeight(style.minimumLineHeight, QTextBlockFormat::FixedHeight);
    } else if (style.lineSpacing > 0) {
        format.setLineHeight(style.lineSpacing, QTextBlockFormat::LineDistanceHeight);
    }
    if (!style.tabStops.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const auto& stop : style.tabStops) {
            tabs.append(QTextOption::Tab(stop.location, stop.alignment == TextAlignment::right ? QTextOption::RightTab
                                                                                               : QTextOption::LeftTab));
        }
        format.setTabPositions(tabs);
    }
    return format;
}

const TextBlock* firstBlock(const ParagraphStyle* style) {
    return style && !style->textBlocks.empty() ? style->textBlocks.front().get() : nullptr;
}

/// The rectangle a line takes in its block, in the block's coordinates. A fixed line height is the line's whole
/// height, as the platform counts it; the toolkit reports the glyphs' own height and sets the baseline at four
/// fifths of the fixed height.
QRectF lineFragment(const QTextBlock& block, const QTextLine& line) {
    const QTextBlockFormat format = block.blockFormat();
    if (format.lineHeightType() != QTextBlockFormat::FixedHeight) {
        return line.rect();
    }
    const double height = format.lineHeight();
    const double top = line.y() + line.ascent() + std::max(line.leading(), 0.0) - height * 4 / 5;
    return {line.x(), top, line.width(), height};
}

/// Whether every line of `block` starts at the block's left edge, whatever the width it is laid out at.
bool startsAtLeft(const QTextBlock& block) {
    const Qt::Alignment horizontal = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & (Qt::AlignHCenter | Qt::AlignJustify)) {
        return false;
    }
    // Without the absolute flag, left and right mean a paragraph's start and end, mirrored when it runs right to left.
    const bool toRight = (horizontal & Qt::AlignRight) != 0;
    const bool mirrored = !(horizontal & Qt::AlignAbsolute) && block.textDirection() == Qt::RightToLeft;
    return toRight == mirrored;
}

/// How many paragraphs are added, and how many document positions laid out, between two looks at a stop.
constexpr std::size_t cancellationStride = 512;
constexpr int layoutStride = 20000;
constexpr int tableChunkRows = 32;

bool isCell(const ParagraphStyle* style) {
    const auto* block = firstBlock(style);
    return block && block->table;
}

} // namespace

MarkdownTextDocument::MarkdownTextDocument(AttributedString text, double width, Platform::Views::ColorScheme scheme,
                                           const std::function<bool()>& cancelled)
    : text_(std::make_shared<const AttributedString>(std::move(text))), offsets_(text_->string()), width_(width),
      scheme_(scheme) {
    build(cancelled);
}

MarkdownTextDocument::~MarkdownTextDocument() = default;

std::shared_ptr<const AttributedString> MarkdownTextDocument::text() const {
    return textMaker()();
}

std::function<std::shared_ptr<const AttributedString>()> MarkdownTextDocument::textMaker() const {
    if (text_) {
        return [text = text_] { return text; };
    }
    return [remake = remake_, string = string_] {
        auto made = std::make_shared<const AttributedString>(remake());
        // A text rendered otherwise than the first time (the fonts changed) would put attributes on other characters.
        return made->string() == string ? made : std::make_shared<const AttributedString>(string);
    };
}

void MarkdownTextDocument::releaseAttributes(std::function<AttributedString()> remake) {
    string_ = text_->string();
    text_.reset();
    remake_ = std::move(remake);
}

void MarkdownTextDocument::build(const std::function<bool()>& cancelled) {
    const auto stopped = [&cancelled] { return cancelled && cancelled(); };
    document_ = std::make_unique<QTextDocument>();
    auto& document = *document_;
    document.setDefaultFont(textSystemFont());
    document.setUndoRedoEnabled(false);
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    // Word wrapping that also breaks a word longer than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setTextWidth(std::isfinite(width_) ? width_ : std::numeric_limits<int>::max());

    struct Paragraph {
        std::size_t start;
        /// Before the line end.
        std::size_t end;
        bool endsLine;
        const ParagraphStyle* style;
    };
    const auto& text = *text_;
    const auto& string = text.string();
    std::vector<Paragraph> paragraphs;
    for (std::size_t start = 0; start < string.size();) {
        const std::size_t lineEnd = string.find('\n', start);
        const std::size_t end = lineEnd == std::string::npos ? string.size() : lineEnd;
        const auto& style = text.attributes(start).paragraphStyle;
        paragraphs.push_back({start, end, lineEnd != std::string::npos, style ? &*style : nullptr});
        start = lineEnd == std::string::npos ? end : end + 1;
    }

    const auto insertText = [this, &text](QTextCursor& cursor, const Paragraph& paragraph) {
        const std::size_t utf16Start = offsets_.utf16Offset(paragraph.start);
        const std::size_t utf16End = offsets_.utf16Offset(paragraph.end + (paragraph.endsLine ? 1 : 0));
        segments_.push_back({utf16Start, cursor.position(), utf16End - utf16Start});
        const Attributes& lineAttributes = text.attributes(paragraph.endsLine ? paragraph.end : paragraph.start);
        cursor.setBlockCharFormat(charFormat(lineAttributes, scheme_));
        if (paragraph.end == paragraph.start) {
            return;
        }
        const auto piece = text.substring({paragraph.start, paragraph.end - paragraph.start});
        for (const auto& run : piece.runs()) {
            cursor.insertText(toQString(run.text), charFormat(run.attributes, scheme_));
        }
        // The toolkit indents a right-to-left paragraph's first line from the right: a hanging indent (a list item's
        // marker) would start it past the right edge. It stays within the paragraph's right margin.
        if (QTextBlockFormat format = cursor.blockFormat();
            format.textIndent() < -format.rightMargin() && cursor.block().textDirection() == Qt::RightToLeft) {
            format.setTextIndent(-format.rightMargin());
            cursor.setBlockFormat(format);
        }
    };

    QTextCursor cursor(&document);
    // One edit for the whole text: the document scans all its frames again at the end of every edit that adds one,
    // which a reply with thousands of tables would pay for each of them.
    cursor.beginEditBlock();
    const TextBlock* previousBlock = nullptr;
    for (std::size_t index = 0; index < paragraphs.size();) {
        if (index % cancellationStride == 0 && stopped()) {
            cursor.endEditBlock();
            return;
        }
        const auto& paragraph = paragraphs[index];
        if (!isCell(paragraph.style)) {
            const auto* block = firstBlock(paragraph.style);
            // A text block's margin goes on its first paragraph; the card itself is drawn by the decorations.
            const double blockTop = block && block != previousBlock ? block->margin.top : 0;
            cursor.setBlockFormat(paragraph.style ? blockFormat(*paragraph.style, blockTop, width_)
                                                  : QTextBlockFormat());
            insertText(cursor, paragraph);
            if (paragraph.endsLine) {
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            }
            previousBlock = block;
            ++index;
            continue;
        }

        const auto& table = firstBlock(paragraph.style)->table;
        std::size_t last = index;
        int columns = table->numberOfColumns;
        std::map<int, double> columnWidths;
        while (last < paragraphs.size() && isCell(paragraphs[last].style) &&
               firstBlock(paragraphs[last].style)->table == table) {
            const auto& block = *firstBlock(paragraphs[last].style);
            columns = std::max(columns, block.column + block.columnSpan);
            if (block.contentWidth) {
                auto& width = columnWidths[block.column];
                width = std::max(width, *block.contentWidth);
            }
            ++last;
        }
        QTextTableFormat format;
        format.setBorderCollapse(table->collapsesBorders);
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setMargin(0);
        format.setPadding(0);
        format.setTopMargin(firstBlock(paragraph.style)->margin.top);
        format.setAlignment(Qt::AlignLeft);
        if (table->contentWidth) {
            format.setWidth(QTextLength(QTextLength::FixedLength, *table->contentWidth));
        }
        QList<QTextLength> constraints;
        for (int column = 0; column < columns; ++column) {
            const auto found = columnWidths.find(column);
            constraints.append(found == columnWidths.end() ? QTextLength()
                                                           : QTextLength(QTextLength::FixedLength, found->second));
        }
        format.setColumnWidthConstraints(constraints);

        // A long table goes in as consecutive tables of a few dozen rows, all with the widths measured over every
        // row: the toolkit finds a cell from a position by a search over all of its table's cells, each step of which
        // walks the whole document, and does so several times for every block it lays out or places.
        const TextBlock* cellBlock = nullptr;
        while (index < last) {
            const int firstRow = firstBlock(paragraphs[index].style)->row;
            int endRow = firstRow + 1;
            std::size_t chunkLast = index;
            for (; chunkLast < last; ++chunkLast) {
                const auto& block = *firstBlock(paragraphs[chunkLast].style);
                // A chunk ends between rows that no cell spans.
                if (block.row < firstRow || (block.row >= endRow && block.row - firstRow >= tableChunkRows)) {
                    break;
                }
                endRow = std::max(endRow, block.row + block.rowSpan);
            }
            QTextTable* made = cursor.insertTable(endRow - firstRow, std::max(columns, 1), format);
            // The chunks meet with no gap, so they read as one table.
            format.setTopMargin(0);
            QTextCursor cellCursor;
            std::vector<std::pair<QTextTableCell, const TextBlock*>> cells;
            for (; index < chunkLast; ++index) {
                const auto& cellParagraph = paragraphs[index];
                const auto* block = firstBlock(cellParagraph.style);
                if (block != cellBlock) {
                    QTextTableCell cell = made->cellAt(block->row - firstRow, block->column);
                    cells.push_back({cell, block});
                    cellCursor = cell.firstCursorPosition();
                    cellBlock = block;
                } else {
                    cellCursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
                }
                cellCursor.setBlockFormat(blockFormat(*cellParagraph.style, 0, width_));
                insertText(cellCursor, cellParagraph);
            }
            // After the text: the first paragraph's character format is the cell's own format.
            for (auto& [cell, block] : cells) {
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setTopPadding(block->padding.top);
                cellFormat.setLeftPadding(block->padding.left);
                cellFormat.setBottomPadding(block->padding.bottom);
                cellFormat.setRightPadding(block->padding.right);
                cellFormat.setTopBorder(block->border.top);
                cellFormat.setLeftBorder(block->border.left);
                cellFormat.setBottomBorder(block->border.bottom);
                cellFormat.setRightBorder(block->border.right);
                // The borders only reserve the lines the decorations draw dividers on.
                cellFormat.setTopBorderBrush(Qt::transparent);
                cellFormat.setLeftBorderBrush(Qt::transparent);
                cellFormat.setBottomBorderBrush(Qt::transparent);
                cellFormat.setRightBorderBrush(Qt::transparent);
                cell.setFormat(cellFormat);
            }
            cursor.movePosition(QTextCursor::End);
        }
        previousBlock = cellBlock;
        cursor.movePosition(QTextCursor::End);
    }
    cursor.endEditBlock();
    // Lays the whole document out now rather than at its first paint, a stretch at a time so that a stop is seen.
    auto* layout = document.documentLayout();
    int laidOut = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.position() - laidOut >= layoutStride) {
            (void)layout->blockBoundingRect(block);
            laidOut = block.position();
            if (stopped()) {
                return;
            }
        }
    }
    (void)layout->documentSize();
    placeBlocks();
    complete_ = true;
}

void MarkdownTextDocument::placeBlocks() {
    places_.clear();
    places_.reserve(static_cast<std::size_t>(document_->blockCount()));
    auto* layout = document_->documentLayout();
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        places_.push_back({block, block.position(), layout->blockBoundingRect(block).topLeft()});
    }
}

namespace {

/// Delivers at once what `object` and its children wait for on this thread's timers (a finished layout's notice of
/// its size): a timer moved with an object to another thread is handed over by a queued call whose list leaks when
/// the object is destroyed before that thread runs it.
void deliverTimers(QObject& object) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        return;
    }
    QList<QObject*> objects = object.findChildren<QObject*>();
    objects.prepend(&object);
    for (QObject* each : objects) {
        for (const auto& timer : dispatcher->registeredTimers(each)) {
            QTimerEvent event(timer.timerId);
            QCoreApplication::sendEvent(each, &event);
        }
    }
}

} // namespace

void MarkdownTextDocument::handOver() {
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        // Setting a line's font again empties its cache of the last font engine it used, and changes nothing else.
        if (auto* lines = block.layout()) {
            lines->setFont(lines->font());
        }
    }
    if (auto* application = QCoreApplication::instance(); application && document_->thread() != application->thread()) {
        deliverTimers(*document_);
        document_->moveToThread(application->thread());
    }
}

int MarkdownTextDocument::documentPosition(std::size_t textOffset) const {
    const auto after = std::ranges::upper_bound(segments_, textOffset, {}, &Segment::text);
    if (after != segments_.begin()) {
        const auto& segment = *std::prev(after);
        if (textOffset < segment.text + segment.length) {
            return segment.document + static_cast<int>(textOffset - segment.text);
        }
    }
    if (after != segments_.end()) {
        return after->document;
    }
    return std::max(0, document_->characterCount() - 1);
}

std::size_t MarkdownTextDocument::textOffset(int position) const {
    const auto after = std::ranges::upper_bound(segments_, position, {}, &Segment::document);
    if (after != segments_.begin()) {
        const auto& segment = *std::prev(after);
        if (position < segment.document + static_cast<int>(segment.length)) {
            return segment.text + static_cast<std::size_t>(position - segment.document);
        }
    }
    return after != segments_.end() ? after->text : offsets_.utf16Length();
}

std::optional<QRectF> MarkdownTextDocument::lineRect(int from, int to) const {
    std::optional<QRectF> result;
    // The block that holds `from`: the last to start at or before it.
    auto place = std::ranges::upper_bound(places_, from, {}, &BlockPlace::position);
    if (place != places_.begin()) {
        --place;
    }
    for (; place != places_.end() && place->position < to; ++place) {
        const QTextBlock& block = place->block;
        const QTextLayout* lines = block.layout();
        const int length = block.length();
        const int first = std::max(from - place->position, 0);
        const int last = std::min(to - place->position, length);
        for (int index = 0; index < lines->lineCount(); ++index) {
            const QTextLine line = lines->lineAt(index);
            const int start = line.textStart();
            // The last line also holds the block's line end.
            const int end = index + 1 == lines->lineCount() ? length : start + line.textLength();
            if (start < last && end > first) {
                const QRectF rect = lineFragment(block, line).translated(place->origin);
                result = result ? result->united(rect) : rect;
            }
        }
    }
    return result;
}

void MarkdownTextDocument::fitToWidth(double boxWidth) {
    auto& document = *document_;
    if (!(boxWidth > 0 && boxWidth < document.textWidth())) {
        return;
    }
    bool allAtLeft = true;
    for (QTextBlock block = document.begin(); block.isValid() && allAtLeft; block = block.next()) {
        allAtLeft = startsAtLeft(block);
    }
    if (allAtLeft) {
        return;
    }
    const double width = document.textWidth();
    const QSizeF before = document.documentLayout()->documentSize();
    // A glyph that reaches past its advance, or the rounding of a width, can break a line that just fit: a pixel
    // more is tried, and failing that the lines stay at the width they had.
    for (const double candidate : {boxWidth, std::ceil(boxWidth) + 1, width}) {
        document.setTextWidth(std::min(candidate, width));
        if (document.documentLayout()->documentSize().height() == before.height()) {
            break;
        }
    }
    placeBlocks();
}

std::optional<Rect> MarkdownTextDocument::rect(MarkdownTextRange range) const {
    if (range.empty()) {
        return std::nullopt;
    }
    const auto found = lineRect(documentPosition(range.location), documentPosition(range.end() - 1) + 1);
    if (!found) {
        return std::nullopt;
    }
    return Rect{found->x(), found->y(), found->width(), found->height()};
}

std::optional<Rect> MarkdownTextDocument::usedRect() const {
    std::optional<QRectF> lines;
    double right = 0;
    for (const auto& place : places_) {
        const QTextLayout* blockLines = place.block.layout();
        for (int index = 0; index < blockLines->lineCount(); ++index) {
            const QTextLine line = blockLines->lineAt(index);
            const QRectF rect = lineFragment(place.block, line).translated(place.origin);
            lines = lines ? lines->united(rect) : rect;
            right = std::max(right, place.origin.x() + line.x() + line.naturalTextWidth());
        }
    }
    if (!lines) {
        return std::nullopt;
    }
    return Rect{0, lines->top(), right, lines->height()};
}

std::optional<double> MarkdownTextDocument::extraLineTop() const {
    if (!string().ends_with('\n')) {
        return std::nullopt;
    }
    // The bottom of the lines above the empty last block, so that a trailing line end adds no height.
    if (places_.empty()) {
        return std::nullopt;
    }
    const auto& last = places_.back();
    const auto above = last.position > 0 ? lineRect(0, last.position) : std::nullopt;
    return above ? above->bottom() : last.origin.y();
}

QFont textSystemFont() {
    const QFont application = QGuiApplication::font();
    // Made now, with the resolution of the screens known now; the description carries every property but that.
    QFont font(application.families());
    font.fromString(application.toString());
    return font;
}

namespace {

/// The documents let go on the application's thread, destroyed a part at a time on its later turns; one longer
/// than a turn's part is destroyed on the layout thread. That thread only; made once and never destroyed.
class Disposal {
public:
    static void take(MarkdownTextDocument* document) {
        auto* application = QCoreApplication::instance();
        const bool isLong = document && document->document().characterCount() > markdownDocumentDisposalPerTurn;
        if (!application || QThread::currentThread() != application->thread()) {
            delete document;
            if (isLong) {
                Platform::Foundation::returnFreedMemory();
            }
            return;
        }
        if (isLong && !MarkdownLayoutThread::isStopping()) {
            // Owned by the job, so that one that never runs, as the application goes, still destroys it. The
            // hundreds of megabytes a long document held go back to the system, not to the allocator's free lists.
            MarkdownLayoutThread::shared().enqueueWith(
                document->document(), [owned = std::unique_ptr<MarkdownTextDocument>(document)]() mutable {
                    owned.reset();
                    Platform::Foundation::returnFreedMemory();
                });
            return;
        }
        static auto* disposal = new Disposal;
        disposal->add(document, *application);
    }

private:
    void add(MarkdownTextDocument* document, QCoreApplication& application) {
        if (watched_ != &application) {
            // Those still waiting go while the application goes, before the toolkit's fonts do.
            watched_ = &application;
            qAddPostRoutine([] { take(nullptr); });
        }
        if (!document) {
            disposeAll();
            return;
        }
        waiting_.push_back(document);
        if (!scheduled_) {
            scheduled_ = true;
            QMetaObject::invokeMethod(
                &application, [this] { disposeTurn(); }, Qt::QueuedConnection);
        }
    }

    void disposeTurn() {
        scheduled_ = false;
        int disposed = 0;
        while (!waiting_.empty() && disposed < markdownDocumentDisposalPerTurn) {
            MarkdownTextDocument* document = waiting_.front();
            waiting_.pop_front();
            disposed += document->document().characterCount();
            delete document;
        }
        disposedSinceReturn_ += disposed;
        if (!waiting_.empty()) {
            scheduled_ = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this] { disposeTurn(); }, Qt::QueuedConnection);
        } else if (disposedSinceReturn_ > markdownDocumentDisposalPerTurn && !MarkdownLayoutThread::isStopping()) {
            // Many short documents went (a long stream's blocks): their memory goes back, off the main thread.
            disposedSinceReturn_ = 0;
            MarkdownLayoutThread::shared().enqueue([] { Platform::Foundation::returnFreedMemory(); });
        }
    }

    void disposeAll() {
        while (!waiting_.empty()) {
            delete waiting_.front();
            waiting_.pop_front();
        }
        // A turn asked of the application that goes never comes.
        scheduled_ = false;
    }

    std::deque<MarkdownTextDocument*> waiting_;
    /// The characters of the documents destroyed since their memory last went back to the system.
    int disposedSinceReturn_ = 0;
    bool scheduled_ = false;
    const QCoreApplication* watched_ = nullptr;
};

} // namespace

std::shared_ptr<MarkdownTextDocument> makeTextSystem(AttributedString text, double width,
                                                     Platform::Views::ColorScheme scheme,
                                                     const std::function<bool()>& cancelled) {
    std::shared_ptr<MarkdownTextDocument> made(new MarkdownTextDocument(std::move(text), width, scheme, cancelled),
                                               &Disposal::take);
    return made->isComplete() ? made : nullptr;
}

std::shared_ptr<MarkdownContentLayout> makeContentLayout(std::string content,
                                                         std::shared_ptr<MarkdownTextDocument> document,
                                                         bool isIdealProbe, double width, const MarkdownStyle& style,
                                                         bool isFirstPart) {
    auto layout =
        std::make_shared<MarkdownContentLayout>(std::move(content), document, isIdealProbe, width, style, isFirstPart);
    // The view of a layout narrower than its width is only as wide as the layout's used width.
    document->fitToWidth(layout->usedWidth());
    return layout;
}

std::optional<AttributedString::Range> markdownFirstPart(const AttributedString& text, std::size_t least) {
    const auto& string = text.string();
    if (string.size() <= 2 * least) {
        return std::nullopt;
    }
    const auto cellOf = [&](std::size_t start) {
        const auto& style = text.attributes(start).paragraphStyle;
        const auto* block = firstBlock(style ? &*style : nullptr);
        return block && block->table ? block : nullptr;
    };
    const std::size_t lineEnd = string.find('\n', least);
    if (lineEnd == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t lineStart = string.rfind('\n', lineEnd - 1);
    const TextBlock* previous = cellOf(lineStart == std::string::npos || lineEnd == 0 ? 0 : lineStart + 1);
    std::size_t end = lineEnd + 1;
    while (end < string.size()) {
        const TextBlock* cell = cellOf(end);
        // A row begins where the paragraph before is no cell of the same table, or of a row that ends before it.
        if (!cell || !previous || previous->table != cell->table || previous->row + previous->rowSpan <= cell->row) {
            break;
        }
        previous = cell;
        const std::size_t next = string.find('\n', end);
        end = next == std::string::npos ? string.size() : next + 1;
    }
    if (end >= string.size()) {
        return std::nullopt;
    }
    return AttributedString::Range{0, end};
}

} // namespace RuvoDesignKit
