/*
 * Draws a laid-out Markdown document in a widget and turns mouse and key input into selections,
 * link openings and copies. Input passes through the table scroll to a document position, then to
 * a UTF-16 offset of the layout's text; painting and geometry take the reverse way. Selection
 * changes made here go through setSelectedRanges, which clamps, asks the delegate, stores, adjusts
 * the outside-press monitor and repaints, but does not report; the release handlers and the
 * outside press do that. Offsets become bytes only where text is cut out of the layout's string.
 * The shared layout owns the document that the view points into, so it has to be held as long as
 * that pointer is used.
 */
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>

#include <RuvoDesignKit/Markdown/MarkdownCopyExporter.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCopyPasteboardOwner.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderMarkers.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Pasteboard/Widgets/ClipboardPasteboard.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/TextDocumentGeometry.hpp>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

using Platform::RichText::AttributedString;
using Platform::Views::Rect;

namespace {

/// The text a view draws as assistive tools read it, and the map between its offsets and the layout's: its line
/// breaks read as line feeds, and the placeholders of what it lays out of line are left out.
class AccessibleLayoutText final {
public:
    // Walks the UTF-8 text once, with `unit` counting UTF-16 units of the layout's text and
    // `text_` growing only by what is kept. For "a", a placeholder and "b", `text_` becomes "ab",
    // `removed_` holds 1 and `keptBefore_` holds 1.
    explicit AccessibleLayoutText(std::string_view layoutText) {
        std::size_t byte = 0;
        std::size_t unit = 0;
        while (byte < layoutText.size()) {
            // Scalar by scalar, as the document counts the layout's text.
            const char32_t scalar = Platform::Foundation::Unicode::detail::decodeScalar(layoutText, byte);
            if (scalar == U'\uFFFC') {
                // The units passed so far less the placeholders already dropped give the length of
                // the kept text. Adjacent placeholders therefore store the same value twice, which
                // layoutOffset counts on to skip them all.
                keptBefore_.push_back(unit - removed_.size());
                removed_.push_back(unit++);
            } else if (scalar == U'\u2028' || scalar == U'\u2029') {
                text_.append(QLatin1Char('\n'));
                ++unit;
            } else if (scalar > 0xFFFF) {
                // A scalar above U+FFFF takes a surrogate pair, so both the text and the count
                // advance by two; counting it as one would shift each later offset.
                text_.append(QChar(QChar::highSurrogate(scalar))).append(QChar(QChar::lowSurrogate(scalar)));
                unit += 2;
            } else {
                text_.append(QChar(static_cast<char16_t>(scalar)));
                ++unit;
            }
        }
    }

    [[nodiscard]] const QString& text() const noexcept { return text_; }
    // Adds the placeholders that stand at or before `offset` in the kept text. With one
    // placeholder between "a" and "b", offset 0 stays 0 and offset 1 becomes 2, the unit of "b".
    // The upper bound matters: a lower bound would give 1, the placeholder itself.
    [[nodiscard]] std::size_t layoutOffset(int offset) const {
        const auto skipped =
            std::ranges::upper_bound(keptBefore_, static_cast<std::size_t>(offset)) - keptBefore_.begin();
        return static_cast<std::size_t>(offset) + static_cast<std::size_t>(skipped);
    }
    // Takes away the placeholders that stand strictly before `layoutOffset`, so a placeholder's
    // own offset reads as that of the text after it: in the same example 1 and 2 both give 1. The
    // binary search relies on `removed_` being filled in rising order.
    [[nodiscard]] int offset(std::size_t layoutOffset) const {
        const auto skipped = std::ranges::lower_bound(removed_, layoutOffset) - removed_.begin();
        return static_cast<int>(layoutOffset) - static_cast<int>(skipped);
    }

private:
    QString text_;
    /// The layout offsets of the placeholders left out, and for each the offset of the text that follows it.
    std::vector<std::size_t> removed_;
    std::vector<std::size_t> keptBefore_;
};

QPointF mapped(const MarkdownTableScrolling* tables, QPointF point, bool toDocument) {
    // Without scrolled tables the view and the document share their coordinates, so the point
    // passes through unchanged in both directions.
    if (!tables) {
        return point;
    }
    const auto result =
        toDocument ? tables->documentPoint({point.x(), point.y()}) : tables->viewPoint({point.x(), point.y()});
    return {result.x, result.y};
}

/// The view's text and where its document draws each character: the view draws the document at its origin, its
/// scrolled tables shifted by their offsets. The document lives as long as the layout, which the source holds.
Platform::Views::AccessibilityTextSource accessibleSource(std::shared_ptr<MarkdownContentLayout> layout,
                                                          const MarkdownTextDocument& document,
                                                          std::shared_ptr<const MarkdownTableScrolling> tables) {
    // Made at the first read: the layout's text never changes.
    auto made = std::make_shared<std::optional<AccessibleLayoutText>>();
    // The functions below each hold a copy of this lambda. The copies share one `made`, so the
    // text is converted once for all of them, and the layout they hold keeps the raw `map` and
    // `drawn` pointers valid.
    const auto text = [layout = std::move(layout), made]() -> const AccessibleLayoutText& {
        if (!*made) {
            made->emplace(layout->string());
        }
        return **made;
    };
    const MarkdownTextDocument* map = &document;
    const QTextDocument* drawn = &document.document();
    Platform::Views::AccessibilityTextSource source;
    source.text = [text] { return text().text(); };
    source.characterRect = [text, map, drawn, tables](int offset) {
        const QRectF rect =
            Platform::Views::documentCharacterRect(*drawn, map->documentPosition(text().layoutOffset(offset)));
        // The whole rectangle moves by the shift found at its centre, which keeps its size and
        // avoids an edge that touches a neighbouring area being mapped differently from the rest.
        return rect.translated(mapped(tables.get(), rect.center(), false) - rect.center());
    };
    source.characterAt = [text, map, drawn, tables](QPointF point) {
        const int position = Platform::Views::documentCharacterAt(*drawn, mapped(tables.get(), point, true));
        // A miss stays -1 and must not reach the offset maps, which expect a real position.
        return position < 0 ? -1 : text().offset(map->textOffset(position));
    };
    // Works on offsets alone, so the table scroll plays no part: it moves where a line is drawn,
    // not which characters are in it.
    source.lineAt = [text, map, drawn](int offset) {
        const auto [first, next] =
            Platform::Views::documentLineAround(*drawn, map->documentPosition(text().layoutOffset(offset)));
        return std::pair{text().offset(map->textOffset(first)), text().offset(map->textOffset(next))};
    };
    return source;
}

/// `ranges` of `text`, in bytes, one after the other with a line end between them.
AttributedString selectedText(const AttributedString& text, const std::vector<AttributedString::Range>& ranges) {
    AttributedString selected;
    for (const auto& range : ranges) {
        if (!selected.empty()) {
            selected.append("\n", {});
        }
        selected.append(text.substring(range));
    }
    return selected;
}

/// `selectedText` of `layout`'s text with only its spacer lines marked, which is all that a copy's plain text takes
/// of its attributes.
AttributedString selectedSpacers(const MarkdownContentLayout& layout,
                                 const std::vector<AttributedString::Range>& ranges) {
    // Spacer lines come in UTF-16 units while `ranges` are in bytes, so they are converted before
    // the two are compared.
    const auto& offsets = layout.textSystem()->offsets();
    Platform::RichText::Attributes spacer;
    spacer.custom.emplace(std::string(MarkdownAttributeKey::spacer), true);
    AttributedString selected;
    for (const auto& range : ranges) {
        if (!selected.empty()) {
            selected.append("\n", {});
        }
        AttributedString piece(layout.string().substr(range.location, range.length));
        for (const auto& line : layout.nonSelectableRanges()) {
            // Clips the spacer line to the selected piece, then makes it relative to the piece's
            // start. For a piece of bytes 10 to 30 and a spacer of 25 to 40, `from` is 25 and `to`
            // is 30, so 5 bytes are marked at 15. A spacer outside the piece gives `from` >= `to`
            // and is skipped.
            const std::size_t from = std::max(offsets.byteOffset(line.location), range.location);
            const std::size_t to = std::min(offsets.byteOffset(line.end()), range.end());
            if (from < to) {
                piece.setAttributes({from - range.location, to - from}, spacer);
            }
        }
        selected.append(piece);
    }
    return selected;
}

/// The plain text a copy writes of `exported`: its line separators as line ends.
std::string copiedPlainText(const AttributedString& exported) {
    static constexpr std::string_view lineSeparator = "\u2028";
    std::string_view rest = exported.string();
    std::string plainText;
    plainText.reserve(rest.size());
    for (auto at = rest.find(lineSeparator); at != std::string_view::npos; at = rest.find(lineSeparator)) {
        plainText.append(rest.substr(0, at)).push_back('\n');
        // Drops the separator with all its UTF-8 bytes, three of them, so the next search starts
        // on a whole character.
        rest.remove_prefix(at + lineSeparator.size());
    }
    plainText.append(rest);
    return plainText;
}

} // namespace

/// An application-wide filter for left and right presses, installed exactly while the view holds a selection.
class MarkdownTextView::OutsideClickMonitor final : public QObject {
public:
    explicit OutsideClickMonitor(MarkdownTextView& view) : view_(&view) { qApp->installEventFilter(this); }
    ~OutsideClickMonitor() override {
        // The monitor may be destroyed after the application object, when there is nothing left to
        // unregister from.
        if (qApp) {
            qApp->removeEventFilter(this);
        }
    }
    OutsideClickMonitor(const OutsideClickMonitor&) = delete;
    OutsideClickMonitor& operator=(const OutsideClickMonitor&) = delete;

    /// Stops listening now; the object goes later, as it may be inside its own filter.
    void stop() {
        // Clearing a selection from within eventFilter ends up here through updateMonitor, so
        // deleting at once would destroy the object while its own function still runs. With
        // `view_` cleared, a late call does nothing.
        qApp->removeEventFilter(this);
        view_.clear();
        deleteLater();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A press can also be filtered on its way through objects that are not widgets, such as
        // the native window; those are passed over, as the receiver is used as a widget below.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && view_) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton || press->button() == Qt::RightButton) {
                view_->pressedSomewhere(*static_cast<QWidget*>(watched), press->globalPosition());
            }
        }
        // The event always passes on.
        return false;
    }

private:
    QPointer<MarkdownTextView> view_;
};

// `layout_` is declared before `document_` and so is set first; the cast has to read the member,
// since the parameter has been moved from by then. The cast gives null for a text system of
// another type, and the check below throws before any callback that refers to the view is
// registered.
MarkdownTextView::MarkdownTextView(std::shared_ptr<MarkdownContentLayout> layout, QWidget* parent,
                                   std::shared_ptr<const MarkdownTableScrolling> tables)
    : QWidget(parent), layout_(std::move(layout)),
      document_(dynamic_cast<const MarkdownTextDocument*>(layout_->textSystem().get())), tables_(std::move(tables)) {
    if (!document_) {
        throw std::invalid_argument("MarkdownTextView needs a layout on the toolkit's document");
    }
    // Moves must arrive with no button held too, as mouseMoveEvent picks the cursor shape from
    // them.
    setMouseTracking(true);
    // A click has to give the view focus, or the copy and select-all keys would not reach it.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    layout_->overlays().setOnChange([this] { update(); });
    // Painted by the view itself: assistive tools read the text it draws, and where, through its text interface.
    Platform::Views::setAccessibilityText(*this, accessibleSource(layout_, *document_, tables_));
}

MarkdownTextView::~MarkdownTextView() {
    // The layout is shared and can outlive the view, so the callback that captured `this` must go
    // first.
    layout_->overlays().setOnChange(nullptr);
    if (monitor_) {
        static_cast<OutsideClickMonitor*>(monitor_.data())->stop();
    }
}

QSize MarkdownTextView::sizeHint() const {
    // Rounds up so that a fractional last pixel is not cut off: a width of 120.2 asks for 121.
    return {static_cast<int>(std::ceil(layout_->width())), static_cast<int>(std::ceil(layout_->height()))};
}

void MarkdownTextView::setSelectedRanges(std::vector<MarkdownTextRange> ranges) {
    const std::size_t length = layout_->textLength();
    for (auto& range : ranges) {
        // The location is clamped first so that the subtraction on the next line cannot wrap. In a
        // text of 10 units, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}. The delegate gets
        // the clamped ranges, and its answer is stored as it comes.
        range.location = std::min(range.location, length);
        range.length = std::min(range.length, length - range.location);
    }
    if (delegate_) {
        ranges = delegate_->selectionRanges(*this, std::move(ranges));
    }
    selected_ = std::move(ranges);
    updateMonitor();
    update();
}

void MarkdownTextView::updateMonitor() {
    // Ranges of length 0 are mere insertion points and do not count, so a plain click inside the
    // text leaves no monitor running.
    const bool anySelected = std::ranges::any_of(selected_, [](const auto& range) { return !range.empty(); });
    if (anySelected && !monitor_) {
        monitor_ = new OutsideClickMonitor(*this);
    } else if (!anySelected && monitor_) {
        static_cast<OutsideClickMonitor*>(monitor_.data())->stop();
        monitor_.clear();
    }
}

void MarkdownTextView::pressedSomewhere(QWidget& receiver, QPointF globalPosition) {
    QWidget* ownWindow = window();
    // Presses in other windows, dialogs and popups with a window of their own included, leave the
    // selection alone.
    if (receiver.window() != ownWindow) {
        return;
    }
    const QPoint inWindow = ownWindow->mapFromGlobal(globalPosition.toPoint());
    if (!ownWindow->rect().contains(inWindow)) {
        return;
    }
    // The target is looked up from the position rather than taken from `receiver`, because an
    // unaccepted press is offered to the parents in turn and would otherwise look like a press on
    // each of them.
    QWidget* hit = ownWindow->childAt(inWindow);
    if (!hit) {
        hit = ownWindow;
    }
    // A press on the view or one of its children is left to the view's own mouse handling.
    if (hit == this || isAncestorOf(hit) || selected_.empty()) {
        return;
    }
    // Collapses to the start of the first range instead of emptying the list. The new range still
    // passes through the delegate, and the report follows only after it has been stored.
    setSelectedRanges({{selected_.front().location, 0}});
    reportSelection();
}

std::string MarkdownTextView::plainText(MarkdownTextRange range) const {
    const auto& offsets = layout_->textSystem()->offsets();
    const std::size_t start = offsets.byteOffset(range.location);
    return layout_->string().substr(start, offsets.byteOffset(range.end()) - start);
}

// Joins the text of the non-empty ranges with line feeds and unites the screen rectangles of their
// first lines, so the bounds do not cover the further lines of a long range. White space is
// trimmed only for the emptiness test; the text handed out keeps it.
std::optional<MarkdownSelection> MarkdownTextView::currentSelection() const {
    std::string text;
    std::optional<QRectF> bounds;
    bool any = false;
    for (const auto& range : selected_) {
        if (range.empty()) {
            continue;
        }
        if (any) {
            text += '\n';
        }
        any = true;
        text += plainText(range);
        if (const auto rect = firstLineScreenRect(range); rect && rect->width() > 0 && rect->height() > 0) {
            const QRectF made(rect->minX(), rect->minY(), rect->width(), rect->height());
            bounds = bounds ? bounds->united(made) : made;
        }
    }
    const auto trimmed = Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(text);
    if (!any || trimmed.empty()) {
        return std::nullopt;
    }
    // Text whose rectangles were all missing or flat is still reported, with an empty rectangle.
    const QRectF rect = bounds.value_or(QRectF());
    return MarkdownSelection{text, Rect(rect.x(), rect.y(), rect.width(), rect.height())};
}

void MarkdownTextView::reportSelection() {
    // A copy: a host that re-sets the view from the report replaces the callback.
    if (const auto report = onSelection_) {
        report(currentSelection());
    }
}

std::optional<Rect> MarkdownTextView::firstLineScreenRect(MarkdownTextRange range) const {
    const QTextDocument& document = document_->document();
    const int start = document_->documentPosition(range.location);
    // Maps the last selected unit and steps past it, so the end stays next to selected text even
    // where the document's positions and the layout's offsets run apart. The range must not be
    // empty, since `end() - 1` would then lie before it, or wrap at offset 0; callers skip such
    // ranges.
    const int end = document_->documentPosition(range.end() - 1) + 1;
    const QTextBlock block = document.findBlock(start);
    if (!block.isValid() || !block.layout()) {
        return std::nullopt;
    }
    // Text lines count from the start of their block, so the block's position is taken off here
    // and in the x lookups below.
    const QTextLine line = block.layout()->lineForTextPosition(start - block.position());
    if (!line.isValid()) {
        return std::nullopt;
    }
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
    const int relativeStart = start - block.position();
    const int lineEnd = line.textStart() + line.textLength();
    const double left = line.cursorToX(relativeStart);
    // A range that goes on past this line ends at the right of the line's text. On a line of units
    // 0 to 20, the range 5 to 12 ends at the x of 12, while 5 to 40 ends at the line's natural
    // width.
    const double right =
        end - block.position() <= lineEnd ? line.cursorToX(end - block.position()) : line.x() + line.naturalTextWidth();
    // In right-to-left text the end can lie left of the start, hence the smaller x here and the
    // absolute width below.
    const QPointF topLeft = mapToGlobal(viewPoint(origin + QPointF(std::min(left, right), line.y())));
    return Rect(topLeft.x(), topLeft.y(), std::abs(right - left), line.height());
}

// Needs a non-empty range, for the same reason as firstLineScreenRect. KeepAnchor makes the second
// move select the text instead of just moving the cursor.
QTextCursor MarkdownTextView::cursorFor(MarkdownTextRange range) const {
    QTextCursor cursor(&document_->document());
    cursor.setPosition(document_->documentPosition(range.location));
    cursor.setPosition(document_->documentPosition(range.end() - 1) + 1, QTextCursor::KeepAnchor);
    return cursor;
}

void MarkdownTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = event->rect();
    context.palette = palette();
    for (const auto& range : selected_) {
        if (!range.empty()) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = cursorFor(range);
            selection.format.setBackground(palette().highlight());
            context.selections.append(selection);
        }
    }
    // The fade paint after the selections, so that it shows over them; only where the paint reaches, as a long
    // text that fades in has thousands of runs, each one selection that the toolkit checks for every line it draws.
    const auto& overlays = layout_->overlays().overlays();
    // Both corners of each edge: a right-to-left line begins at its right.
    const QRectF painted(event->rect());
    const auto topLeft = textOffsetAt(painted.topLeft(), false);
    const auto topRight = textOffsetAt(painted.topRight(), false);
    const auto bottomLeft = textOffsetAt(painted.bottomLeft(), false);
    const auto bottomRight = textOffsetAt(painted.bottomRight(), false);
    std::optional<std::size_t> reachedFrom;
    std::optional<std::size_t> reachedTo;
    // If one corner hits no text the reach is unknown, and the loop below then adds every usable
    // overlay instead of leaving one out.
    if (topLeft && topRight && bottomLeft && bottomRight) {
        reachedFrom = std::min(*topLeft, *topRight);
        reachedTo = std::max(*bottomLeft, *bottomRight);
    }
    auto overlay = overlays.begin();
    if (reachedFrom && reachedTo) {
        // The binary search needs the overlays in text order. With the paint starting at offset
        // 100, overlays ending at 50 and 100 are skipped and one covering 100 to 150 is the first
        // kept. The same order lets the loop stop at the first overlay that begins past the reach.
        overlay = std::ranges::partition_point(overlays, [&](const MarkdownForegroundOverlays::Overlay& each) {
            return each.range.end() <= *reachedFrom;
        });
    }
    for (; overlay != overlays.end(); ++overlay) {
        if (reachedFrom && reachedTo && overlay->range.location > *reachedTo) {
            break;
        }
        // Overlays that are empty or run past the text have no valid cursor and are skipped.
        if (overlay->range.empty() || overlay->range.end() > layout_->textLength()) {
            continue;
        }
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursorFor(overlay->range);
        const auto& color = overlay->color;
        selection.format.setForeground(
            QColor::fromRgbF(static_cast<float>(color.red()), static_cast<float>(color.green()),
                             static_cast<float>(color.blue()), static_cast<float>(color.alpha())));
        context.selections.append(selection);
    }
    auto* documentLayout = document_->document().documentLayout();
    // A scrolled table is drawn on its own, shifted by its offset and clipped to its band.
    QRegion rest(event->rect());
    std::vector<std::pair<QRect, double>> scrolled;
    static const std::vector<MarkdownTableScrolling::Table> noTables;
    for (const auto& table : tables_ ? tables_->tables() : noTables) {
        // The band grows outward to whole pixels and is cut to the area being painted, so a table
        // outside it costs no extra draw.
        const QRect band = QRectF(table.band.minX(), table.band.minY(), table.band.width(), table.band.height())
                               .toAlignedRect()
                               .intersected(event->rect());
        if (table.offset != 0 && !band.isEmpty()) {
            scrolled.emplace_back(band, table.offset);
            rest -= band;
        }
    }
    if (scrolled.empty()) {
        documentLayout->draw(&painter, context);
        return;
    }
    painter.save();
    // Keeps the ordinary pass out of the scrolled bands; without it the unshifted table would show
    // beneath the shifted one.
    painter.setClipRegion(rest);
    documentLayout->draw(&painter, context);
    painter.restore();
    for (const auto& [band, offset] : scrolled) {
        painter.save();
        // The clip is set before the translation, so it stays in view coordinates.
        painter.setClipRect(band);
        painter.translate(-offset, 0);
        // The layout compares this clip with document coordinates, so it moves opposite to the
        // painter. With an offset of 40, a band from x 0 to 200 asks for the document's 40 to 240,
        // which the translation puts back at 0 to 200.
        context.clip = QRectF(band).translated(offset, 0);
        documentLayout->draw(&painter, context);
        painter.restore();
    }
}

QPointF MarkdownTextView::documentPoint(QPointF point) const {
    return mapped(tables_.get(), point, true);
}

QPointF MarkdownTextView::viewPoint(QPointF point) const {
    return mapped(tables_.get(), point, false);
}

std::optional<std::size_t> MarkdownTextView::textOffsetAt(QPointF point, bool exact) const {
    // An exact hit gives -1 off the text, while a fuzzy one settles on the nearest position, which
    // lets a drag go on past the end of a line.
    const int position =
        document_->document().documentLayout()->hitTest(documentPoint(point), exact ? Qt::ExactHit : Qt::FuzzyHit);
    if (position < 0) {
        return std::nullopt;
    }
    return document_->textOffset(position);
}

void MarkdownTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressedLink_ = document_->document().documentLayout()->anchorAt(documentPoint(event->position()));
    dragAnchor_ = textOffsetAt(event->position());
    dragged_ = false;
    // The link above is remembered even when selecting is off. Dropping the anchor is enough to
    // stop drags, as mouseMoveEvent does nothing more without one.
    if (!selectable_) {
        dragAnchor_.reset();
    }
    // A press on a link keeps the selection unless a drag follows.
    if (dragAnchor_ && pressedLink_.isEmpty()) {
        setSelectedRanges({{*dragAnchor_, 0}});
    }
}

void MarkdownTextView::mouseMoveEvent(QMouseEvent* event) {
    const bool overText = textOffsetAt(event->position(), true).has_value();
    setCursor(overText ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (!(event->buttons() & Qt::LeftButton) || !dragAnchor_) {
        return;
    }
    if (const auto current = textOffsetAt(event->position())) {
        // Any move that hits a position counts as a drag, which keeps the release from opening the
        // pressed link. Without an anchor this is not reached, so links in an unselectable view
        // open even if the pointer moved.
        dragged_ = true;
        // Orders the two ends so that dragging backwards works: an anchor at 12 and a pointer at 5
        // select {5, 7}.
        const std::size_t from = std::min(*dragAnchor_, *current);
        setSelectedRanges({{from, std::max(*dragAnchor_, *current) - from}});
    }
}

void MarkdownTextView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        // The link is copied and the press state cleared before the delegate runs, because nothing
        // of the view may be touched afterwards if it was deleted.
        const std::string link = dragged_ ? std::string() : pressedLink_.toStdString();
        pressedLink_.clear();
        dragAnchor_.reset();
        if (!link.empty() && delegate_) {
            // The opener may re-set the markdown view, which can replace this text view.
            const QPointer<MarkdownTextView> self(this);
            delegate_->openLink(*this, link);
            if (!self) {
                event->accept();
                return;
            }
        }
    }
    reportSelection();
}

void MarkdownTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selectable_) {
        // The base class treats a double click as another press and calls mousePressEvent, so a
        // link in an unselectable view still gets its press.
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const int position =
        document_->document().documentLayout()->hitTest(documentPoint(event->position()), Qt::FuzzyHit);
    if (position < 0) {
        return;
    }
    QTextCursor cursor(&document_->document());
    cursor.setPosition(position);
    cursor.select(QTextCursor::WordUnderCursor);
    if (cursor.hasSelection()) {
        const std::size_t from = document_->textOffset(cursor.selectionStart());
        // Maps the word's last character and adds one, as cursorFor does in the other direction.
        const std::size_t to = document_->textOffset(cursor.selectionEnd() - 1) + 1;
        setSelectedRanges({{from, to - from}});
    }
    // Another release follows the double click. Clearing both keeps it from opening a link and
    // keeps a small move from replacing the word with a drag; that release also reports the word.
    pressedLink_.clear();
    dragAnchor_.reset();
}

void MarkdownTextView::keyPressEvent(QKeyEvent* event) {
    // Copying is not tied to `selectable_`, so ranges set by the host can be copied too. Select
    // all is not reported here but when the key is released.
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::SelectAll) && selectable_) {
        setSelectedRanges({{0, layout_->textLength()}});
    } else {
        QWidget::keyPressEvent(event);
    }
}

void MarkdownTextView::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    reportSelection();
}

// Collects the non-empty ranges as bytes, strips them through the exporter and writes one of three
// results: the raw text, all flavors at once, or the string now with the rich flavors on request.
// With nothing selected it returns before touching the pasteboard, so the earlier contents stay.
void MarkdownTextView::copy() {
    const auto& offsets = layout_->textSystem()->offsets();
    std::vector<AttributedString::Range> ranges;
    std::string plain;
    for (const auto& range : selected_) {
        if (range.empty()) {
            continue;
        }
        if (!ranges.empty()) {
            plain += '\n';
        }
        const std::size_t start = offsets.byteOffset(range.location);
        ranges.push_back({start, offsets.byteOffset(range.end()) - start});
        plain += plainText(range);
    }
    if (ranges.empty()) {
        return;
    }
    auto& pasteboard = pasteboard_ ? *pasteboard_ : Platform::Pasteboard::general();
    const auto& textSystem = *layout_->textSystem();
    // Null when the text system does not keep its attributes. The spacer marks then suffice to
    // work out the plain text without building the whole attributed text.
    const auto text = textSystem.keepsAttributes() ? textSystem.text() : nullptr;
    const auto cleaned =
        MarkdownCopyExporter::exportable(text ? selectedText(*text, ranges) : selectedSpacers(*layout_, ranges));
    if (cleaned.empty()) {
        // Nothing but spacing: the plain text view's copy.
        pasteboard.clearContents();
        pasteboard.setString(plain);
        return;
    }
    if (text) {
        MarkdownCopyExporter::write(MarkdownCopyExporter::representations(cleaned), copiedPlainText(cleaned),
                                    pasteboard);
        return;
    }
    // A long text keeps only its characters: its HTML and RTF are rendered again when a reader first asks for them.
    auto owner = std::make_shared<MarkdownCopyPasteboardOwner>(
        [make = textSystem.textMaker(), ranges]() -> std::optional<MarkdownCopyExporter::Flavors> {
            const auto exported = MarkdownCopyExporter::exportable(selectedText(*make(), ranges));
            return MarkdownCopyExporter::Flavors{MarkdownCopyExporter::representations(exported),
                                                 copiedPlainText(exported)};
        });
    pasteboard.declareTypes({Platform::Pasteboard::PasteboardType::html(), Platform::Pasteboard::PasteboardType::rtf(),
                             Platform::Pasteboard::PasteboardType::string()},
                            std::move(owner));
    // Only the string is written now; the types are declared first so that it joins the promised
    // HTML and RTF.
    pasteboard.setString(copiedPlainText(cleaned));
}

} // namespace RuvoDesignKit
