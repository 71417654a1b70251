/*
 * Checks what a screen reader gets through Qt's accessible text interface: the pieces of text
 * around an offset, the screen rectangle of a character and the character at a point. The first
 * tests hand a widget a text through setAccessibilityText, with places from GridText, whose
 * geometry can be worked out by hand, or with none; the later ones let a QLabel be read as text
 * and compare the answers with its alignment, margin and indent. Each test makes an
 * AccessibilityRecorder first, which keeps accessibility switched on while it lives, then shows
 * its widget and asks the interface.
 */
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/AccessibleTextLines.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace Platform::Views {
namespace {

/// A text drawn in cells 10 wide and 20 high, one row per drawn line.
struct GridText {
    static constexpr int cell = 10;
    static constexpr int row = 20;

    QString text;
    // The offset of each drawn line's first character, ascending and starting with 0; it must not
    // be empty, since the lookups below index it unchecked.
    std::vector<int> lineStarts;

    [[nodiscard]] int lineOf(int offset) const {
        int line = 0;
        while (line + 1 < int(lineStarts.size()) && lineStarts[std::size_t(line + 1)] <= offset) {
            ++line;
        }
        return line;
    }
    // The functions capture this, so the GridText has to outlive every use of the source; the
    // tests declare it before the widget for that reason.
    [[nodiscard]] AccessibilityTextSource source() const {
        AccessibilityTextSource source;
        source.text = [this] { return text; };
        source.characterRect = [this](int offset) {
            const int line = lineOf(offset);
            return QRectF((offset - lineStarts[std::size_t(line)]) * cell, line * row, cell, row);
        };
        source.characterAt = [this](QPointF point) {
            const int line = int(point.y()) / row;
            if (line >= int(lineStarts.size())) {
                return -1;
            }
            const int offset = lineStarts[std::size_t(line)] + int(point.x()) / cell;
            return offset < int(text.size()) && lineOf(offset) == line ? offset : -1;
        };
        // The range is half open and keeps the wrapping space or the line feed: offset 20 of the
        // first test's text gives 13 to 31. The expected 13 to 30 there shows that the interface
        // trims it.
        source.lineAt = [this](int offset) {
            const int line = lineOf(offset);
            const bool last = line + 1 == int(lineStarts.size());
            return std::pair{lineStarts[std::size_t(line)],
                             last ? int(text.size()) : lineStarts[std::size_t(line + 1)]};
        };
        return source;
    }
};

// Which call a case makes: textBeforeOffset, textAtOffset or textAfterOffset.
enum class Side { before, at, after };

TEST(AccessibilityText, ReadsCharactersWordsSentencesParagraphsAndDrawnLinesClampedToTheText) {
    const AccessibilityRecorder reader;
    // Drawn on three lines: "Free up some ", "space. Then rest.\n" and "Ne\u0301xt" (an accent that combines).
    const GridText grid{QString::fromUtf8("Free up some space. Then rest.\nNe\u0301xt"), {0, 13, 31}};
    QWidget widget;
    widget.resize(300, 80);
    setAccessibilityText(widget, grid.source());
    OffscreenApplication::show(widget);
    const auto& text = textInterfaceOf(widget);

    // One question to the interface and its expected answer; start and end are a half-open range
    // in UTF-16 units, and offset may lie outside the text.
    struct Case {
        Side side;
        QAccessible::TextBoundaryType boundary;
        int offset;
        const char* read;
        int start;
        int end;
    };
    // The text has 36 units, so 99 is read as the end and -5 as the start. Offset 12 is the space
    // at the wrap and 30 the line feed, and both still belong to the line they end. At 36 the last
    // line answers both at and before. A sentence keeps its line feed (20 to 31), while a
    // paragraph drops it (0 to 30). Where there is no such piece the text is empty and start
    // equals end.
    const Case cases[] = {
        // Drawn lines, without the space where one wraps and the line feed that ends one.
        {Side::at, QAccessible::LineBoundary, 0, "Free up some", 0, 12},
        {Side::at, QAccessible::LineBoundary, 12, "Free up some", 0, 12},
        {Side::at, QAccessible::LineBoundary, 13, "space. Then rest.", 13, 30},
        {Side::at, QAccessible::LineBoundary, 30, "space. Then rest.", 13, 30},
        {Side::at, QAccessible::LineBoundary, 36, "Ne\u0301xt", 31, 36},
        {Side::at, QAccessible::LineBoundary, 99, "Ne\u0301xt", 31, 36},
        {Side::at, QAccessible::LineBoundary, -5, "Free up some", 0, 12},
        {Side::after, QAccessible::LineBoundary, 3, "space. Then rest.", 13, 30},
        {Side::after, QAccessible::LineBoundary, 31, "", 36, 36},
        {Side::before, QAccessible::LineBoundary, 20, "Free up some", 0, 12},
        {Side::before, QAccessible::LineBoundary, 5, "", 0, 0},
        {Side::before, QAccessible::LineBoundary, 36, "Ne\u0301xt", 31, 36},
        // A word with what follows it up to the next word.
        {Side::at, QAccessible::WordBoundary, 15, "space. ", 13, 20},
        {Side::at, QAccessible::WordBoundary, 12, "some ", 8, 13},
        {Side::after, QAccessible::WordBoundary, 0, "up ", 5, 8},
        {Side::before, QAccessible::WordBoundary, 6, "Free ", 0, 5},
        {Side::at, QAccessible::SentenceBoundary, 2, "Free up some space. ", 0, 20},
        {Side::after, QAccessible::SentenceBoundary, 2, "Then rest.\n", 20, 31},
        {Side::at, QAccessible::ParagraphBoundary, 14, "Free up some space. Then rest.", 0, 30},
        {Side::after, QAccessible::ParagraphBoundary, 2, "Ne\u0301xt", 31, 36},
        // A character is a whole grapheme; there is none at the end.
        {Side::at, QAccessible::CharBoundary, 32, "e\u0301", 32, 34},
        {Side::at, QAccessible::CharBoundary, 33, "e\u0301", 32, 34},
        {Side::after, QAccessible::CharBoundary, 32, "x", 34, 35},
        {Side::before, QAccessible::CharBoundary, 34, "e\u0301", 32, 34},
        {Side::at, QAccessible::CharBoundary, 36, "", 36, 36},
        {Side::at, QAccessible::NoBoundary, 7, "Free up some space. Then rest.\nNe\u0301xt", 0, 36},
    };
    for (const auto& each : cases) {
        // No case expects -9, so a call that leaves its results unset shows up.
        int start = -9;
        int end = -9;
        const QString read = each.side == Side::at ? text.textAtOffset(each.offset, each.boundary, &start, &end)
                             : each.side == Side::before
                                 ? text.textBeforeOffset(each.offset, each.boundary, &start, &end)
                                 : text.textAfterOffset(each.offset, each.boundary, &start, &end);
        // Names the failing row, since all rows share the same three checks.
        const auto label = testing::Message() << "side " << int(each.side) << ", boundary " << int(each.boundary)
                                              << ", offset " << each.offset;
        EXPECT_EQ(read.toStdString(), std::string(each.read)) << label;
        EXPECT_EQ(start, each.start) << label;
        EXPECT_EQ(end, each.end) << label;
    }
}

TEST(AccessibilityText, GivesTheSourcesCharacterPlacesOnTheScreen) {
    const AccessibilityRecorder reader;
    const GridText grid{"Free up\nspace", {0, 8}};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // The margins move the widget away from the window's corner, so places counted from the window
    // instead of the widget would come out wrong.
    column->setContentsMargins(30, 40, 0, 0);
    auto* widget = new QWidget;
    widget->setFixedSize(200, 60);
    column->addWidget(widget);
    setAccessibilityText(*widget, grid.source());
    OffscreenApplication::show(window);
    const auto& text = textInterfaceOf(*widget);
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));

    // Offset 9 is the p of "space": second row, second cell.
    EXPECT_EQ(text.characterRect(9), QRect(origin + QPoint(10, 20), QSize(10, 20)));
    // The way back: (15, 25) is the middle of that same cell.
    EXPECT_EQ(text.offsetAtPoint(origin + QPoint(15, 25)), 9);
    EXPECT_EQ(text.offsetAtPoint(origin + QPoint(195, 5)), -1) << "past the first line's end";
    // GridText alone would answer 0 for (-5, -5), because its divisions round toward zero, so the
    // -1 has to come from the interface.
    EXPECT_EQ(text.offsetAtPoint(origin - QPoint(5, 5)), -1);
    // Offsets outside the text have no place; 13 is the text's length and so the first one past
    // it.
    EXPECT_TRUE(text.characterRect(-1).isNull());
    EXPECT_TRUE(text.characterRect(13).isNull()) << "past the end";
    EXPECT_TRUE(placesCharactersAsDrawn(text, screenRect(*widget)));
}

TEST(AccessibilityText, ATextOfUnknownPlacesReadsOverTheWholeWidgetInTheLinesItsLineFeedsEnd) {
    const AccessibilityRecorder reader;
    QWidget widget;
    widget.resize(120, 40);
    // Only the text is given here, with no places and no drawn lines.
    setAccessibilityText(widget, [] { return QString("Free up\nspace"); });
    OffscreenApplication::show(widget);
    const auto& text = textInterfaceOf(widget);

    // Without places, a character answers with the whole widget.
    EXPECT_EQ(text.characterRect(3), screenRect(widget));
    // A point inside the widget gives the first character, and one 10 pixels past its right edge
    // gives none.
    EXPECT_EQ(text.offsetAtPoint(widget.mapToGlobal(QPoint(60, 20))), 0);
    EXPECT_EQ(text.offsetAtPoint(widget.mapToGlobal(QPoint(130, 20))), -1);
    int start = 0;
    int end = 0;
    // The line feed at 7 ends the first line, so the next begins at 8.
    EXPECT_EQ(text.textAfterOffset(2, QAccessible::LineBoundary, &start, &end), "space");
    EXPECT_EQ(start, 8);
}

/// A label shown at a fixed size below a root that reads its labels as text.
struct LabelCase {
    const char* name;
    QString text;
    Qt::TextFormat format;
    Qt::Alignment alignment;
    bool wordWrap;
    int margin;
    // Negative leaves the indent to the label, which uses 0 when it has no frame, as here.
    int indent;
    QSize size;
    /// What it shows, as plain text.
    const char* plain;
    // Whether the text is expected to take more than one line at this size.
    bool wraps;
};

TEST(AccessibilityText, ALabelReadAsTextGivesItsCharactersWhereItDrawsThem) {
    const AccessibilityRecorder reader;
    const LabelCase cases[] = {
        {"plain, wrapped",
         "Free up some space by clearing the caches and the logs",
         Qt::PlainText,
         Qt::AlignLeft | Qt::AlignTop,
         true,
         0,
         -1,
         {150, 120},
         "Free up some space by clearing the caches and the logs",
         true},
        {"rich, wrapped",
         "<b>Free up</b> some space by clearing the <i>caches</i> and the logs",
         Qt::AutoText,
         Qt::AlignLeft | Qt::AlignTop,
         true,
         0,
         -1,
         {150, 120},
         "Free up some space by clearing the caches and the logs",
         true},
        {"plain, right, margin",
         "Ask Ruvo anything",
         Qt::PlainText,
         Qt::AlignRight | Qt::AlignVCenter,
         false,
         6,
         -1,
         {260, 60},
         "Ask Ruvo anything",
         false},
        {"plain, left, indent",
         "Ask Ruvo anything",
         Qt::PlainText,
         Qt::AlignLeft | Qt::AlignVCenter,
         false,
         0,
         14,
         {260, 60},
         "Ask Ruvo anything",
         false},
        {"rich, centred",
         "<p>Good response</p>",
         Qt::RichText,
         Qt::AlignCenter,
         false,
         0,
         -1,
         {260, 60},
         "Good response",
         false},
        {"plain, centred, wrapped",
         "Free up some space by clearing the caches",
         Qt::PlainText,
         Qt::AlignCenter,
         true,
         0,
         -1,
         {150, 120},
         "Free up some space by clearing the caches",
         true},
    };
    for (const auto& each : cases) {
        // Puts the case's name into each failure of this round.
        SCOPED_TRACE(each.name);
        QWidget root;
        readLabelsAsText(root);
        auto* column = new QVBoxLayout(&root);
        auto* label = new QLabel;
        label->setTextFormat(each.format);
        label->setText(each.text);
        label->setAlignment(each.alignment);
        label->setWordWrap(each.wordWrap);
        label->setMargin(each.margin);
        label->setIndent(each.indent);
        label->setFixedSize(each.size);
        // The layout hands the label to root, which deletes it at the end of the round.
        column->addWidget(label);
        OffscreenApplication::show(root);
        const auto& text = textInterfaceOf(*label);

        // For the rich cases this also shows that no tags are read out.
        EXPECT_EQ(text.text(0, text.characterCount()).toStdString(), each.plain);
        // Where the label lays its text out: inside its margin, and its indent on the side it aligns to.
        const QRect area = screenRect(*label).adjusted(each.margin, each.margin, -each.margin, -each.margin);
        EXPECT_TRUE(placesCharactersAsDrawn(text, area));
        const auto lines = accessibleTextLines(text);
        // Stops here when there are no lines, since front and back below need at least one.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.size() > 1, each.wraps) << lines.size() << " lines";
        for (const auto& line : lines) {
            // The gaps on either side of the line show how it is aligned. Both right edges are
            // inclusive, so they subtract without a correction: in an area from 100 to 249, a line
            // from 115 to 234 leaves 15 on each side.
            const QRect first = line.characters.front();
            const QRect last = line.characters.back();
            const int before = first.left() - area.left();
            const int after = area.right() - last.right();
            if (each.alignment & Qt::AlignLeft) {
                // An indent of 14 expects a gap of 14, and -1 expects 0.
                EXPECT_NEAR(before, std::max(each.indent, 0), 1) << line.text.toStdString();
            } else if (each.alignment & Qt::AlignRight) {
                EXPECT_NEAR(after, 0, 2) << line.text.toStdString();
            } else {
                // Qt::AlignCenter contains neither the left nor the right flag, so centred labels
                // come here and need equal gaps.
                EXPECT_NEAR(before, after, 2) << line.text.toStdString();
            }
        }
        const QRect top = lines.front().characters.front();
        // With a single line this is the same rectangle as top, and the check below then compares
        // the gaps above and below that line.
        const QRect bottom = lines.back().characters.front();
        if (each.alignment & Qt::AlignTop) {
            EXPECT_NEAR(top.top(), area.top(), 1);
        } else {
            EXPECT_NEAR(top.top() - area.top(), area.bottom() - bottom.bottom(), 2) << "centred from top to bottom";
        }
    }
}

TEST(AccessibilityText, ALabelThatChangesHowItDrawsIsReadAsItDrawsNow) {
    const AccessibilityRecorder reader;
    QWidget root;
    readLabelsAsText(root);
    auto* column = new QVBoxLayout(&root);
    auto* label = new QLabel("Free up some space by clearing the caches");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedSize(400, 100);
    column->addWidget(label);
    OffscreenApplication::show(root);
    // The same interface is kept across the change below, so it has to answer from the label's
    // present state and not from what it found at first.
    const auto& text = textInterfaceOf(*label);
    // The starting state has to be one line, or the check for more than one at the end would prove
    // nothing.
    ASSERT_EQ(accessibleTextLines(text).size(), 1U);

    // Both the width and the text change, so line breaks worked out for either old value would no
    // longer fit.
    label->setFixedSize(120, 100);
    label->setText("Free up some space by clearing the logs");
    // Lets the new size and text be laid out and painted before the interface is asked again.
    OffscreenApplication::drain();
    EXPECT_EQ(text.text(0, text.characterCount()), "Free up some space by clearing the logs");
    EXPECT_GT(accessibleTextLines(text).size(), 1U);
    EXPECT_TRUE(placesCharactersAsDrawn(text, screenRect(*label)));
}

} // namespace
} // namespace Platform::Views
