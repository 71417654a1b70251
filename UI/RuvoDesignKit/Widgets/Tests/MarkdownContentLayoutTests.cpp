/*
 * Turns Markdown sources into layouts and checks their sizes, their card, bar and divider
 * positions, the mapping between text offsets and document positions, and how documents are handed
 * between threads and destroyed. A source passes through `render`, which measures it into an
 * attributed string, then `makeTextSystem`, which builds a document, then `makeContentLayout`,
 * which reads the geometry; `layout` chains the three, and tests that need a step's result call
 * the steps themselves. Expected positions come from `cellRect`, which finds a paragraph by its
 * words, so they hold whatever fonts are installed. The application font and the posted event
 * queue are shared by the whole process: one test swaps the font under a guard, and the document
 * tests deliver posted calls by hand.
 */
#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderMarkers.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtLayoutMaker.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>

#include "../../Tests/MarkdownSampleReplies.hpp"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::RichText::AttributedString;
using Platform::Views::Rect;

// One measurer is made on first use and kept for the whole run, so a test that changes the
// application font meets the same object that measured before the change.
const std::shared_ptr<const MarkdownTextMeasuring>& qtMeasurer() {
    static const std::shared_ptr<const MarkdownTextMeasuring> measurer = std::make_shared<MarkdownQtTextMeasurer>();
    return measurer;
}

// Sizes such as a table's width are fixed here and travel in the string's attributes, so `width`
// has to be the one the document is later laid out at.
AttributedString render(const std::string& source, double width, const MarkdownStyle& style) {
    return renderMarkdown(source, style, width, qtMeasurer());
}

// The one `width` goes to rendering, document and measuring alike; with `probe` set, a table no
// longer makes the layout claim the full width.
std::shared_ptr<MarkdownContentLayout> layout(const std::string& source, double width,
                                              const MarkdownStyle& style = MarkdownStyle::defaultStyle(),
                                              bool probe = false) {
    return makeContentLayout(source, makeTextSystem(render(source, width, style), width), probe, width, style);
}

// A cast to a reference throws `std::bad_cast` on any other text system instead of giving null.
// The result belongs to the layout's text system, so the layout must outlive its use.
const MarkdownTextDocument& documentOf(const MarkdownContentLayout& made) {
    return dynamic_cast<const MarkdownTextDocument&>(*made.textSystem());
}

/// The rectangle of the cell paragraph whose text starts with `cellText`.
Rect cellRect(const MarkdownContentLayout& made, const std::string& cellText) {
    const auto& string = made.string();
    // The first match wins, so `cellText` must not occur earlier in the source's text, not even
    // inside a longer word.
    const std::size_t start = string.find(cellText);
    EXPECT_NE(start, std::string::npos) << cellText;
    const std::size_t end = string.find('\n', start) + 1;
    const auto& offsets = made.textSystem()->offsets();
    // The string is searched in bytes while the text system counts UTF-16 units, so both ends are
    // converted: U+00E9 is two bytes but one unit. The range takes in the paragraph's line end.
    const std::size_t utf16Start = offsets.utf16Offset(start);
    return made.textSystem()->rect({utf16Start, offsets.utf16Offset(end) - utf16Start}).value_or(Rect{});
}

// Only the right edge has half a unit of slack; the left, top and bottom must hold exactly.
bool encloses(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() + 0.5 && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

const std::string longParagraph = "The quick brown fox jumps over the lazy dog while the cleaner sweeps the caches, "
                                  "the logs and the old downloads out of the way.";
// Three rows and three columns: two dividers between rows and two between columns, four in all.
const std::string table3x3 = "| A1 | B1 | C1 |\n|---|---|---|\n| A2 | B2 wide | C2 |\n| A3 | B3 | C3 longer |";

/// The application's font at `dotsPerInch`, as the toolkit's Wayland platform makes it before the compositor has told
/// of an output; the font it replaced is set back at the end.
class ApplicationFontMadeAt {
public:
    // `kept_` is initialised before the font is replaced, so it holds the earlier one. A font made
    // with a paint device takes its resolution from that device, which an image states in dots per
    // metre: 100 per inch is 100 / 0.0254, rounded to 3937.
    explicit ApplicationFontMadeAt(int dotsPerInch) : kept_(QGuiApplication::font()) {
        QImage device(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
        QGuiApplication::setFont(QFont(kept_, &device));
    }
    // Runs also when a failed ASSERT returns early from the test, so later tests don't inherit the
    // replaced font.
    ~ApplicationFontMadeAt() { QGuiApplication::setFont(kept_); }
    // A copy would set the font back at its own end, while the first guard is still meant to be in
    // force.
    ApplicationFontMadeAt(const ApplicationFontMadeAt&) = delete;
    ApplicationFontMadeAt& operator=(const ApplicationFontMadeAt&) = delete;

private:
    QFont kept_;
};

TEST(MarkdownContentLayout, IsShapedAndMeasuredAtTheScreensResolutionWhateverTheApplicationFontWasMadeAt) {
    const std::string source = "## What I found\n\n| place | typical size |\n|---|---|\n| caches | 1-5 GB |\n\n"
                               "```sh\ndu -sh ~/.cache\n```\n\nLet me scan for junk first.";
    // The reference layout and heading width must be taken before `stale` changes the
    // application's font.
    const auto atScreens = layout(source, 500);
    const auto& heading = *atScreens->textSystem()->text();
    const double headingWidth = qtMeasurer()->width(heading.substring({0, heading.string().find('\n')}));
    const ApplicationFontMadeAt stale(100);
    // A font made from family names and size alone doesn't carry over the resolution of the
    // application's font. The ASSERT shows that the swap took effect; without it the equalities
    // below could pass with nothing changed. It needs a default resolution below 100 dots per
    // inch.
    QFont madeNow(QGuiApplication::font().families());
    madeNow.setPointSizeF(QGuiApplication::font().pointSizeF());
    ASSERT_GT(QFontMetricsF(QGuiApplication::font()).height(), QFontMetricsF(madeNow).height());

    // The same attributed heading is measured again, so a difference could come only from the
    // changed application font.
    EXPECT_EQ(qtMeasurer()->width(heading.substring({0, heading.string().find('\n')})), headingWidth);
    const auto made = layout(source, 500);
    EXPECT_EQ(made->height(), atScreens->height());
    EXPECT_EQ(made->usedWidth(), atScreens->usedWidth());
    // The heading's line, and the second column where the first one's measured width puts it.
    for (const std::string text : {"What I found", "typical size", "1-5 GB", "du -sh"}) {
        EXPECT_EQ(cellRect(*made, text), cellRect(*atScreens, text)) << text;
    }
}

TEST(MarkdownContentLayout, ATrailingLineEndAddsNoHeight) {
    const auto& style = MarkdownStyle::defaultStyle();
    AttributedString text = render(longParagraph, 300, style);
    AttributedString ended = text;
    // The line end takes the attributes of the last character, so it belongs to the same paragraph
    // style and differs from `text` in nothing but the extra character.
    ended.append("\n", text.attributes(text.length() - 1));
    const auto plain = makeContentLayout(longParagraph, makeTextSystem(text, 300), false, 300, style);
    const auto withLineEnd = makeContentLayout(longParagraph, makeTextSystem(ended, 300), false, 300, style);
    EXPECT_GT(plain->height(), 0);
    EXPECT_EQ(plain->height(), withLineEnd->height());
    // A height equal to its own ceiling is a whole number.
    EXPECT_EQ(plain->height(), std::ceil(plain->height()));
}

TEST(MarkdownContentLayout, HugsItsLinesOnlyWithoutCodeAndWhenProbingOrWrappingWithoutTables) {
    // `with` hands back a changed style; the default one stays as it was and serves below as the
    // style that doesn't hug.
    const auto hugging = MarkdownStyle::defaultStyle().with([](auto& c) { c.hugsWrappedLines = true; });

    // At 2000 both paragraphs fit on one line, so the used width is that of the longer line,
    // rounded up to a whole number.
    const auto probe = layout("A short line.\n\nA somewhat longer second line.", 2000, hugging, true);
    const auto used = probe->textSystem()->usedRect();
    ASSERT_TRUE(used);
    EXPECT_EQ(probe->usedWidth(), std::ceil(used->width()));
    EXPECT_LT(probe->usedWidth(), 2000);

    // `fills` says whether the used width must be exactly the 300 offered. Code fills it even
    // while probing, a table fills it unless probing, and plain wrapped text fills it unless the
    // style hugs.
    struct Case {
        std::string name;
        std::string source;
        MarkdownStyle style;
        bool probe;
        bool fills;
    };
    const std::string code = "```sh\nls -la\n```";
    const Case cases[] = {
        {"wrapped paragraph", longParagraph, hugging, false, false},
        {"wrapped paragraph, not hugging", longParagraph, MarkdownStyle::defaultStyle(), false, true},
        {"table", "Intro.\n\n" + table3x3, hugging, false, true},
        {"table while probing", "Intro.\n\n" + table3x3, hugging, true, false},
        {"code block", "Intro.\n\n" + code, hugging, false, true},
        {"code block while probing", "Intro.\n\n" + code, hugging, true, true},
    };
    for (const auto& c : cases) {
        const auto made = layout(c.source, 300, c.style, c.probe);
        if (c.fills) {
            EXPECT_EQ(made->usedWidth(), 300) << c.name;
        } else {
            EXPECT_LT(made->usedWidth(), 300) << c.name;
            EXPECT_GT(made->usedWidth(), 0) << c.name;
            EXPECT_EQ(made->usedWidth(), std::ceil(made->usedWidth())) << c.name;
        }
    }
}

TEST(MarkdownContentLayout, TablesGetTheirCardAndADividerPerLaterRowAndColumn) {
    const auto& metrics = MarkdownStyle::defaultStyle().metrics();
    const double h = metrics.tableCellHorizontalPadding;
    const double v = metrics.tableCellVerticalPadding;
    const double r = metrics.tableCardRing;

    // A lone header cell has no later row or column, so its card has a frame and no dividers.
    const auto single = layout("Before.\n\n| Only |\n|---|\n\nAfter.", 600);
    ASSERT_EQ(single->tableGeometries().size(), 1u);
    EXPECT_TRUE(single->tableGeometries()[0].dividers.empty());
    EXPECT_TRUE(encloses(single->tableGeometries()[0].frame, cellRect(*single, "Only")));

    // The second table shows that ids count up in source order and that the layout's height
    // reaches past the last card.
    const auto made = layout("Before.\n\n" + table3x3 + "\n\nAfter.\n\n| x | y |\n|---|---|\n| 1 | 2 |", 600);
    ASSERT_EQ(made->tableGeometries().size(), 2u);
    EXPECT_EQ(made->tableGeometries()[1].id, 1);
    const auto& table = made->tableGeometries()[0];
    EXPECT_EQ(table.id, 0);
    // The dividers between rows come first, then those between columns; the indexes below rest on
    // that order.
    ASSERT_EQ(table.dividers.size(), 4u);
    const Rect a1 = cellRect(*made, "A1");
    // The marker is read from the attributes of a character in the first cell. `std::get` throws
    // if the value holds another kind, and the cast gives null for another attribute object, which
    // the ASSERT stops before `marker->width` is read.
    const auto* marker =
        dynamic_cast<const MarkdownTableMarker*>(std::get<std::shared_ptr<Platform::RichText::AttributeObject>>(
                                                     *made->textSystem()
                                                          ->text()
                                                          ->attributes(made->string().find("A1"))
                                                          .customValue(MarkdownAttributeKey::tableMarker))
                                                     .get());
    ASSERT_NE(marker, nullptr);
    // The frame lies outside the first cell's text by the cell padding and the card's ring. With a
    // padding of 12 and a ring of 1, text at x = 13 puts the frame at 0.
    EXPECT_EQ(table.frame.minX(), a1.minX() - h - r);
    EXPECT_EQ(table.frame.minY(), a1.minY() - v - r);
    // The marker's width leaves out the ring, which is added once for each side.
    EXPECT_EQ(table.frame.width(), marker->width + 2 * r);
    const std::string rowStarts[] = {"A2", "A3"};
    for (std::size_t row = 0; row < 2; ++row) {
        const Rect cell = cellRect(*made, rowStarts[row]);
        // Dividers are relative to the frame's corner, not to the layout, hence the subtraction of
        // `frame.minY()`. A row's line sits above its text by the padding and the ring, spans the
        // whole card and is 1 thick.
        EXPECT_EQ(table.dividers[row], Rect(0, cell.minY() - v - r - table.frame.minY(), table.frame.width(), 1));
        EXPECT_GT(cell.minY(), a1.minY());
    }
    const std::string columnStarts[] = {"B1", "C1"};
    for (std::size_t column = 0; column < 2; ++column) {
        const Rect cell = cellRect(*made, columnStarts[column]);
        // The offset of 2 skips the two row dividers. A column's line runs the full height of the
        // card, starting at its top edge.
        EXPECT_EQ(table.dividers[2 + column],
                  Rect(cell.minX() - h - r - table.frame.minX(), 0, 1, table.frame.height()));
        EXPECT_GT(cell.minX(), a1.minX());
    }
    for (const std::string cell : {"A1", "B1", "C1", "A2", "B2 wide", "C2", "A3", "B3", "C3 longer"}) {
        EXPECT_TRUE(encloses(table.frame, cellRect(*made, cell))) << cell;
    }
    EXPECT_GE(made->height(), made->tableGeometries()[1].frame.maxY());
}

TEST(MarkdownContentLayout, ALongTableIsLaidOutAsShortTablesThatReadAsOne) {
    // The toolkit finds a table's cell from a position by a search over all of its cells: a table of thousands of
    // rows goes in as consecutive short ones with the widths measured over all rows, meeting with no gap.
    constexpr int bodyRows = 2000;
    // The body rows are numbered from 0, so the last of the 2000 is item-1999 and a row's first
    // cell tells its place.
    std::string source = "Before.\n\n| # | Item |\n|---|---|\n";
    for (int row = 0; row < bodyRows; ++row) {
        source += "| " + std::to_string(row) + " | item-" + std::to_string(row) + " |\n";
    }
    source += "\nAfter.";
    const auto made = layout(source, 600);
    const QTextDocument& document = documentOf(*made).document();

    std::vector<const QTextTable*> tables;
    // With nothing but paragraphs and the table in the source, each child frame of the root has to
    // be a table; another kind of frame ends the test before it is used.
    for (const QTextFrame* frame : document.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<const QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        tables.push_back(table);
    }
    ASSERT_GT(tables.size(), 1u);
    EXPECT_EQ(tables[0]->cellAt(0, 0).firstCursorPosition().block().text(), "#");
    int rows = 0;
    for (std::size_t index = 0; index < tables.size(); ++index) {
        const auto* table = tables[index];
        EXPECT_LE(table->rows(), 256) << index;
        EXPECT_EQ(table->columns(), 2) << index;
        // Equal column constraints and equal total widths keep the columns in line from one short
        // table to the next.
        EXPECT_EQ(table->format().columnWidthConstraints(), tables[0]->format().columnWidthConstraints()) << index;
        EXPECT_EQ(table->format().width(), tables[0]->format().width()) << index;
        // Each carries on from the row the one before ended at: the header row only opens the first.
        EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(),
                  index == 0 ? QString("#") : QString::number(rows - 1))
            << index;
        // A top margin here would show as a gap in the middle of what reads as one table.
        if (index > 0) {
            EXPECT_EQ(table->format().topMargin(), 0) << index;
        }
        // The running count includes the header, hence `rows - 1` above: if the first table held
        // 256 rows, they would be the header and 0 to 254, and the second would open with 255.
        rows += table->rows();
    }
    EXPECT_EQ(rows, bodyRows + 1);

    // One card, a divider above every later row, evenly spaced across the joins.
    ASSERT_EQ(made->tableGeometries().size(), 1u);
    const auto& dividers = made->tableGeometries()[0].dividers;
    // 2001 rows have 2000 lines between them, and the two columns add one more at the end of the
    // list.
    ASSERT_EQ(dividers.size(), std::size_t(bodyRows) + 1);
    // The first gap sets the measure for the others. The loop stops before index 2000, which is
    // the column's divider and has no row spacing.
    const double step = dividers[1].minY() - dividers[0].minY();
    EXPECT_GT(step, 0);
    for (std::size_t row = 1; row < std::size_t(bodyRows); ++row) {
        EXPECT_NEAR(dividers[row].minY() - dividers[row - 1].minY(), step, 0.01) << row;
    }
    // The last row lies in the last of the short tables, so a card that covered just the first one
    // would fail here.
    EXPECT_TRUE(encloses(made->tableGeometries()[0].frame, cellRect(*made, "item-1999")));
}

TEST(MarkdownContentLayout, BlockPlacesTakenInOnePassAreWhereTheLayoutPutsEachBlock) {
    // Tables, a quote, a list, code and a centred heading, before and after the lines are fitted to a narrower box.
    std::string source = "# A centred title\n\nIntro.\n\n> quoted\n>\n> again\n\n- one\n- two\n\n```sh\nls\n```\n\n";
    source += table3x3 + "\n\n| # | Item |\n|---|---|\n";
    for (int row = 0; row < 80; ++row) {
        source += "| " + std::to_string(row) + " | item-" + std::to_string(row) + " |\n";
    }
    source += "\nAfter.";
    MarkdownStyle style = MarkdownStyle::defaultStyle();
    auto text = render(source, 700, style);
    auto document = makeTextSystem(std::move(text), 700);
    ASSERT_TRUE(document);
    // Walks the stored places and the document's blocks in step. The sizes are compared first
    // because `places` is indexed by block; that ASSERT leaves the lambda, not the test.
    const auto check = [&](const char* when) {
        const QTextDocument& qt = document->document();
        const auto& places = document->blockPlaces();
        ASSERT_EQ(places.size(), static_cast<std::size_t>(qt.blockCount())) << when;
        std::size_t index = 0;
        for (QTextBlock block = qt.begin(); block.isValid(); block = block.next(), ++index) {
            EXPECT_EQ(places[index].position, block.position()) << when << index;
            // Compared exactly with the toolkit's own answer for the block, so the places may not
            // drift by rounding as they are added up.
            EXPECT_EQ(places[index].origin, qt.documentLayout()->blockBoundingRect(block).topLeft()) << when << index;
        }
    };
    check("as laid out");
    // Narrower lines wrap more and push later blocks down. The second check therefore fails if the
    // places of the first layout are kept.
    document->fitToWidth(300);
    check("fitted");
}

TEST(MarkdownContentLayout, AFirstPartsRowsLieWhereTheWholesDo) {
    std::string source = "Sizes:\n\n| # | item | size | path |\n|---|---|---|---|\n";
    for (int row = 1; row <= 400; ++row) {
        const auto index = std::to_string(row);
        // Every seventh row wraps: rows of two heights.
        const std::string item = row % 7 == 0 ? longParagraph : "item-" + index;
        source += "| " + index + " | " + item + " | " + std::to_string(row % 1000) + " MB | ~/c/" + index + " |\n";
    }
    source += "\nThat is all.";
    const auto& style = MarkdownStyle::defaultStyle();
    // Rendered once for the whole and the part. The column widths in its attributes are measured
    // over all 400 rows, so a substring keeps them; rendering the part's own source could give
    // narrower columns and other line breaks.
    const AttributedString text = render(source, 700, style);
    // Asking for half of this text gives no part at all.
    EXPECT_FALSE(markdownFirstPart(text, text.length() / 2));
    const auto part = markdownFirstPart(text, 3000);
    ASSERT_TRUE(part);
    // It ends with a row's last cell: the next paragraph is the next row's first.
    const auto& next = text.attributes(part->end()).paragraphStyle->textBlocks.front();
    const auto& last = text.attributes(part->end() - 1).paragraphStyle->textBlocks.front();
    // Both neighbours of the cut must be in a table before their rows and columns mean anything.
    ASSERT_TRUE(next->table && last->table);
    EXPECT_EQ(next->column, 0);
    // The cut falls between two rows, so no row is split between the part and the rest.
    EXPECT_EQ(next->row, last->row + 1);
    // Enough rows that the comparisons below cover several of the wrapped ones.
    EXPECT_GT(last->row, 40);

    const auto whole = makeContentLayout(source, makeTextSystem(text, 700), false, 700, style);
    // The last argument marks the layout as a first part. It gets the whole source, though its
    // text stops at the cut.
    const auto first = makeContentLayout(source, makeTextSystem(text.substring(*part), 700), false, 700, style, true);
    EXPECT_TRUE(first->isFirstPart());
    EXPECT_LT(first->height(), whole->height() / 4);
    ASSERT_EQ(first->tableGeometries().size(), 1u);
    // Where the card begins and how wide it is must agree, or the table would jump when the whole
    // takes the part's place.
    EXPECT_EQ(first->tableGeometries()[0].frame.minY(), whole->tableGeometries()[0].frame.minY());
    EXPECT_EQ(first->tableGeometries()[0].frame.width(), whole->tableGeometries()[0].frame.width());
    EXPECT_EQ(first->usedWidth(), whole->usedWidth());
    const auto& firstDividers = first->tableGeometries()[0].dividers;
    const auto& wholeDividers = whole->tableGeometries()[0].dividers;
    // Four columns leave three column dividers at the end of the list, and the loop stops short of
    // them: of 43 dividers it compares 0 to 39. The whole has more rows, so these indexes exist
    // there too.
    ASSERT_GT(firstDividers.size(), 40u);
    // The lines between rows, then those between columns, which only run shorter.
    for (std::size_t index = 0; index + 3 < firstDividers.size(); ++index) {
        EXPECT_EQ(firstDividers[index].minY(), wholeDividers[index].minY()) << index;
    }
    // Every paragraph of the part.
    const auto& string = first->string();
    int compared = 0;
    for (std::size_t start = 0; start < string.size();) {
        // The last paragraph may have no line end; `find` then gives `npos` and the string's size
        // stands in.
        const std::size_t stop = std::min(string.find('\n', start), string.size());
        // The part begins where the whole does, so the same offsets, converted by the first layout
        // or the second, mean the same paragraph.
        const auto rectIn = [&](const MarkdownContentLayout& made) {
            const auto& offsets = made.textSystem()->offsets();
            const std::size_t from = offsets.utf16Offset(start);
            return made.textSystem()->rect({from, offsets.utf16Offset(stop) - from});
        };
        const auto inFirst = rectIn(*first);
        const auto inWhole = rectIn(*whole);
        // A range may have no rectangle, but then it must have none in both layouts.
        ASSERT_EQ(inFirst.has_value(), inWhole.has_value()) << start;
        if (inFirst) {
            EXPECT_EQ(*inFirst, *inWhole) << start;
            ++compared;
        }
        // Steps over the line end. After the last paragraph `start` is beyond the size, which ends
        // the loop.
        start = stop + 1;
    }
    // Guards against a loop that passes by comparing next to nothing: more than 40 rows of four
    // cells give over 160 paragraphs.
    EXPECT_GT(compared, 150);
}

TEST(MarkdownContentLayout, AQuoteIsOneBarOverAllItsParagraphsColouredByItsAlert) {
    const auto& style = MarkdownStyle::defaultStyle();
    const auto quote = layout("Intro.\n\n> first\n>\n> second\n>\n> third\n\nAfter.", 400);
    ASSERT_EQ(quote->quoteGeometries().size(), 1u);
    const auto& bar = quote->quoteGeometries()[0];
    // A plain quote carries no colour of its own; an alert brings the one its style sets, as the
    // second layout shows.
    EXPECT_EQ(bar.barColor, std::nullopt);
    EXPECT_EQ(bar.barFrame.minX(), 0);
    EXPECT_EQ(bar.barFrame.width(), style.metrics().quoteBarWidth);
    const Rect first = cellRect(*quote, "first");
    const Rect third = cellRect(*quote, "third");
    // The bar runs from the top of the first paragraph to the bottom of the third without a break,
    // so the gaps between them are covered too.
    EXPECT_EQ(bar.barFrame.minY(), first.minY());
    EXPECT_EQ(bar.barFrame.maxY(), third.maxY());

    // Two quotes parted by a paragraph stay two bars, numbered in source order, and the alert's
    // colour doesn't spill onto the plain one.
    const auto warning = layout("> [!WARNING]\n> Careful here.\n\nAnd a plain one:\n\n> plain", 400);
    ASSERT_EQ(warning->quoteGeometries().size(), 2u);
    EXPECT_EQ(warning->quoteGeometries()[0].barColor, style.alerts().warning.color);
    EXPECT_EQ(warning->quoteGeometries()[1].barColor, std::nullopt);
    EXPECT_EQ(warning->quoteGeometries()[1].id, 1);
}

TEST(MarkdownContentLayout, NonSelectableRangesHoldOnlySpacerLineEndsAlsoAfterATable) {
    const std::string source =
        "Intro.\n\n```\nfirst code\n```\n\n" + table3x3 + "\n\nBetween.\n\n```py\nprint('second')\n```\n\nThe end.";
    const auto made = layout(source, 500);
    EXPECT_EQ(made->codeBlockGeometries().size(), 2u);
    EXPECT_EQ(made->tableGeometries().size(), 1u);
    // Makes sure that the loop below has ranges to look at; with none it would pass unseen.
    ASSERT_GE(made->nonSelectableRanges().size(), 5u);
    const auto& text = *made->textSystem()->text();
    const auto& offsets = made->textSystem()->offsets();
    const auto& document = documentOf(*made);
    for (const auto& range : made->nonSelectableRanges()) {
        ASSERT_FALSE(range.empty());
        for (std::size_t unit = range.location; unit < range.end(); ++unit) {
            // Ranges are in UTF-16 units while the string and its attributes are indexed by byte.
            const std::size_t byte = offsets.byteOffset(unit);
            // Being a line end isn't enough: the `spacer` value must be there as well, or an
            // ordinary paragraph's end would have become unselectable.
            EXPECT_EQ(text.string()[byte], '\n') << unit;
            EXPECT_NE(text.attributes(byte).customValue(MarkdownAttributeKey::spacer), nullptr) << unit;
            // The document holds a paragraph end in the same place.
            EXPECT_EQ(document.document().characterAt(document.documentPosition(unit)), QChar::ParagraphSeparator)
                << unit;
            // Going to the document and back must give the same unit, so that a selection made in
            // the document names the right text.
            EXPECT_EQ(document.textOffset(document.documentPosition(unit)), unit);
        }
    }
    // The words after the table map back onto themselves.
    const std::size_t end = offsets.utf16Offset(text.string().find("The end."));
    // Cell and frame boundaries take up positions in a toolkit document that the text doesn't
    // have, so after a table the two counts differ. A shift of one would land on another character
    // than the T.
    EXPECT_EQ(document.document().characterAt(document.documentPosition(end)), QChar('T'));
    const auto& codes = made->codeBlockGeometries();
    // The code keeps its final line end, and the fences and the language aren't part of it.
    EXPECT_EQ(codes[0].code, "first code\n");
    EXPECT_EQ(codes[1].languageHint, "py");
    EXPECT_EQ(codes[1].id, 1);
    EXPECT_EQ(codes[0].frame.width(), 500);
    EXPECT_EQ(codes[0].headerHeight, MarkdownStyle::defaultStyle().metrics().codeBlockHeaderHeight);
    // The cards follow the source order from top to bottom without overlapping: code, table, code.
    EXPECT_LT(codes[0].frame.maxY(), made->tableGeometries()[0].frame.minY());
    EXPECT_LT(made->tableGeometries()[0].frame.maxY(), codes[1].frame.minY());
    EXPECT_EQ(made->height(), std::ceil(made->height()));
    EXPECT_GE(made->height(), codes[1].frame.maxY());
}

TEST(MarkdownContentLayout, ACodeCardSpansItsSpacerLinesAtTheirFullHeight) {
    const auto& metrics = MarkdownStyle::defaultStyle().metrics();
    const auto made = layout("Intro.\n\n```\nsome code\n```\n\nAfter.", 400);
    ASSERT_EQ(made->codeBlockGeometries().size(), 1u);
    const Rect frame = made->codeBlockGeometries()[0].frame;
    const Rect code = cellRect(*made, "some code");
    // Above the code lie the header and one padding, below it one padding. A spacer line laid out
    // at less than its full height would make these distances too small.
    EXPECT_NEAR(code.minY() - frame.minY(), metrics.codeBlockHeaderHeight + metrics.codeBlockPadding, 0.5);
    EXPECT_NEAR(frame.maxY() - code.maxY(), metrics.codeBlockPadding, 0.5);
    EXPECT_LE(frame.maxY(), cellRect(*made, "After.").minY());
}

TEST(MarkdownContentLayout, EveryCharacterOfTheSampleRepliesMapsOntoTheDocumentAndBack) {
    auto replies = RuvoDesignKitTests::sampleReplies();
    // Adds a character of two UTF-16 units and one of two bytes, each in a table cell, where byte,
    // unit and document counts all part ways.
    replies.push_back("Intro.\n\n" + table3x3 + "\n\n| \U0001F600 | \u00E9 |\n|---|---|\n| x | y |");
    for (const auto& source : replies) {
        const auto made = layout(source, 320);
        const auto& document = documentOf(*made);
        const std::size_t length = made->textLength();
        // Starts below 0 so that the first unit may map to position 0.
        int previous = -1;
        for (std::size_t unit = 0; unit < length; ++unit) {
            const int position = document.documentPosition(unit);
            // Strictly rising positions mean that no two units share one, which also holds for the
            // two halves of a surrogate pair.
            EXPECT_GT(position, previous) << source << " @" << unit;
            EXPECT_EQ(document.textOffset(position), unit) << source << " @" << unit;
            previous = position;
        }
        EXPECT_TRUE(std::isfinite(made->height())) << source;
        EXPECT_LE(made->usedWidth(), 320) << source;
        for (const auto& range : made->nonSelectableRanges()) {
            EXPECT_LE(range.end(), length) << source;
        }
    }
}

TEST(MarkdownContentLayout, ColoursAreResolvedForTheLayoutsScheme) {
    const auto& style = MarkdownStyle::defaultStyle();
    // One rendered text serves both schemes, so the colours can't be settled at rendering; they
    // are chosen when the document is made.
    const auto text = render("Plain words.", 300, style);
    const auto light = makeTextSystem(text, 300, Platform::Views::ColorScheme::light);
    const auto dark = makeTextSystem(text, 300, Platform::Views::ColorScheme::dark);
    EXPECT_EQ(dark->colorScheme(), Platform::Views::ColorScheme::dark);
    // Reads the colour of the first fragment in the first block, which is enough for a text of one
    // plain paragraph.
    const auto colourAt = [](const MarkdownTextDocument& made) {
        return made.document().begin().begin().fragment().charFormat().foreground().color();
    };
    EXPECT_NE(colourAt(*light), colourAt(*dark));
}

/// About 9 KB of every kind of block, links and colours among them.
std::string longMixedReply() {
    std::string source;
    for (int block = 0; block < 100; ++block) {
        // The number in the address makes every link different, so the links of neighbouring
        // blocks can't pass for one another.
        source += "Intro **bold** and [a link](https://example.com/" + std::to_string(block) +
                  ").\n\n```sh\ndu -sh ~/.cache\n```\n\n> [!NOTE]\n> Body text\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n";
    }
    return source;
}

// A long text's attributes take about twice what its document does, and nothing reads them once its layout is
// measured: it keeps its characters alone, fades as a text that kept them, and makes them again for a copy.
TEST(MarkdownContentLayout, ALongTextKeepsOnlyItsCharactersAndFadesAndRendersAgainAsOneThatKeptThem) {
    const auto source = longMixedReply();
    const auto& style = MarkdownStyle::defaultStyle();
    const auto made =
        MarkdownQtLayoutMaker::shared()->makeLayout(source, style, 500, false, Platform::Views::ColorScheme::light);
    // `layout` goes straight to `makeContentLayout` without the shared maker, so this one keeps
    // its attributes and serves as the reference.
    const auto kept = layout(source, 500);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->textSystem()->keepsAttributes());
    EXPECT_TRUE(kept->textSystem()->keepsAttributes());
    EXPECT_EQ(made->string(), kept->string());
    // The ranges are the whole text, a stretch that starts and ends wherever the division falls,
    // and an empty one in the middle.
    const std::size_t length = kept->textLength();
    for (const MarkdownTextRange range :
         {MarkdownTextRange{0, length}, MarkdownTextRange{length / 3, length / 5}, MarkdownTextRange{length / 2, 0}}) {
        EXPECT_EQ(made->foregroundRuns(range), kept->foregroundRuns(range)) << range.location;
    }
    // The markers of tables and code blocks compare by identity: the runs are compared by their ranges.
    const auto rangesOf = [](const MarkdownContentLayout& each) {
        std::vector<AttributedString::Range> ranges;
        for (const auto& run : each.textSystem()->text()->runs()) {
            ranges.push_back(run.range);
        }
        return ranges;
    };
    // `made` has dropped its attributes by now, so asking for its text has to bring the runs back
    // with the same bounds.
    EXPECT_EQ(rangesOf(*made), rangesOf(*kept));
    // A short one keeps them for its copy.
    EXPECT_TRUE(MarkdownQtLayoutMaker::shared()
                    ->makeLayout("Short **text**.", style, 500, false, Platform::Views::ColorScheme::light)
                    ->textSystem()
                    ->keepsAttributes());
}

// A long reply's document holds its runs' formats once each: one kept for each code block's and quote's marker made
// a document of thousands of blocks hold as many formats, a large share of its memory.
TEST(MarkdownTextDocument, HoldsAsManyFormatsForManyCodeBlocksAndQuotesAsForOne) {
    // A document stores equal formats once and shares them by index. Were each marker to make a
    // format of its own, 40 blocks would hold 2 x 38 = 76 more than 2 blocks do.
    const auto formatsFor = [](int blocks) {
        std::string source;
        for (int block = 0; block < blocks; ++block) {
            source += "Some **bold** text.\n\n```sh\ndu -sh ~/.cache\n```\n\n> A quote.\n\n";
        }
        // The layout is a temporary that lives to the end of this expression, so the count is
        // taken before the document goes.
        return documentOf(*layout(source, 600)).document().allFormats().size();
    };
    EXPECT_EQ(formatsFor(40), formatsFor(2));
}

TEST(MarkdownTextDocument, ADocumentHandedOverBringsNoTimerOfTheThreadThatMadeIt) {
    // The toolkit moves a timer to the new thread by a queued call whose list leaks when the document goes first.
    std::shared_ptr<MarkdownTextDocument> made;
    // Declared outside the thread's function so that the layout and its document outlive the
    // thread that made them.
    std::shared_ptr<MarkdownContentLayout> measured;
    std::unique_ptr<QThread> maker(QThread::create([&] {
        // Longer than the toolkit lays out in one step, so that its layout ends on a later step.
        std::string source = table3x3;
        while (source.size() < 4000) {
            source += "\n\n" + longParagraph;
        }
        const MarkdownStyle& style = MarkdownStyle::defaultStyle();
        made = makeTextSystem(render(source, 300, style), 300);
        measured = makeContentLayout(source, made, false, 300, style);
        // Comes last on the making thread, once measuring is done, so no later work there can
        // start a timer again.
        made->handOver();
    }));
    maker->start();
    // The function captures locals by reference; waiting for its end makes it right to read them
    // here.
    maker->wait();
    ASSERT_TRUE(made);
    // Delivers the queued calls that would register moved timers on this thread; checked any
    // earlier, a timer still on its way would be missed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // The search goes through all descendants, the document's layout among them, but leaves out
    // the document itself, which is therefore put in front.
    QList<QObject*> objects = made->document().findChildren<QObject*>();
    objects.prepend(&made->document());
    for (QObject* object : objects) {
        EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty())
            << object->metaObject()->className();
    }
}

TEST(MarkdownTextDocument, DocumentsLetGoTogetherAreDestroyedAPartAtATimeOnLaterTurns) {
    // Each a third of what one turn destroys.
    std::string words;
    while (words.size() < markdownDocumentDisposalPerTurn / 3) {
        words += "word ";
    }
    std::vector<std::shared_ptr<MarkdownTextDocument>> documents;
    int destroyed = 0;
    // Eight documents of a third each come to more than two turns' worth, so one turn can't finish
    // them.
    for (int index = 0; index < 8; ++index) {
        documents.push_back(makeTextSystem(AttributedString(words), 400));
        QObject::connect(&documents.back()->document(), &QObject::destroyed, [&] { ++destroyed; });
    }
    // Drops the last references. The count must still be 0 right after, since destroying is put
    // off to later turns.
    documents.clear();
    EXPECT_EQ(destroyed, 0) << "destroyed while let go";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_GT(destroyed, 0);
    EXPECT_LT(destroyed, 8) << "all destroyed in one turn";
    // Bounded at eight further turns, so a disposal that stalls fails the test instead of hanging
    // it.
    for (int turn = 0; turn < 8 && destroyed < 8; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    EXPECT_EQ(destroyed, 8);

    // One longer than a turn's part is destroyed on the layout thread.
    while (words.size() <= static_cast<std::size_t>(markdownDocumentDisposalPerTurn)) {
        // Doubles the text until it is longer than what one turn destroys.
        words += words;
    }
    auto longer = makeTextSystem(AttributedString(words), 400);
    // Written on the thread that destroys the document and read on this one, so both have to be
    // atomic.
    std::atomic<bool> gone = false;
    std::atomic<bool> goneHere = false;
    QObject::connect(
        &longer->document(), &QObject::destroyed, &longer->document(),
        [&] {
            // With a direct connection this runs on whichever thread destroys the document, so the
            // current thread tells which it was. `goneHere` is stored before `gone`: once the loop
            // below sees `gone`, the answer is final.
            goneHere = QThread::currentThread() == QCoreApplication::instance()->thread();
            gone = true;
        },
        Qt::DirectConnection);
    longer.reset();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Another thread does the work, so the test waits, handling this thread's events meanwhile,
    // for at most 60 seconds.
    while (!gone && std::chrono::steady_clock::now() < limit) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_TRUE(gone);
    EXPECT_FALSE(goneHere) << "destroyed on the application's thread";
}

} // namespace
} // namespace RuvoDesignKit
