/*
 * Checks how Markdown tables get their column widths, how cell measurements are reused, and how
 * the cache with a size limit drops entries. The first tests call the builder's arithmetic
 * directly: fitColumns shares out the room and largestRemainder turns the shares into whole
 * points. Others render Markdown source with a chosen measurer and read the result back from the
 * table marker or the text blocks in the attributed string. Measurements outlive a single render,
 * so tests that depend on fresh ones use cell texts of their own.
 */
#include <RuvoDesignKit/Markdown/BoundedCache.hpp>
#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCopyExporter.hpp>
#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::RichText::AttributedString;
using Platform::RichText::Attributes;
using Platform::RichText::FontWeight;
using RuvoDesignKit::MarkdownStyle;
using RuvoDesignKit::MarkdownTableBuilder;

// Rounds to hundredths so that computed widths can be compared exactly with the literals. Widths
// such as 40.25 survive this, so a case that should stay unrounded still shows it.
std::vector<double> rounded(const std::vector<double>& values) {
    std::vector<double> result;
    for (const double value : values) {
        result.push_back(std::round(value * 100) / 100);
    }
    return result;
}

TEST(MarkdownTableBuilder, FitsColumnsIntoTheAvailableWidth) {
    struct Case {
        const char* name;
        std::vector<double> ideal, minimum;
        double available;
        std::vector<double> widths;
    };
    // In the first case the minimums take 150 of 400, which leaves 250. The columns want 50, 150
    // and 250 more, 450 in all, so the first gets 50 + 250 * 50 / 450 = 77.78, and the others
    // 133.33 and 188.89, before rounding to 78, 133 and 189. In the fourth the minimums add up to
    // 380, past the room of 300, and the first column still gets its ideal 150, which is just half
    // the room.
    const std::vector<Case> cases = {
        {"shares the slack", {100, 200, 300}, {50, 50, 50}, 400, {78, 133, 189}},
        // Columns narrower than their longest unbreakable stretches would break them inside: the table overflows.
        {"keeps the minimums past the room", {500, 500}, {300, 300}, 400, {300, 300}},
        {"no column wider than the room", {20, 600}, {10, 500}, 100, {20, 100}},
        {"contents up to half the room", {150, 300}, {100, 280}, 300, {150, 280}},
        {"ideals that fit stay unrounded", {40.25, 60.5}, {20, 30}, 400, {40.25, 60.5}},
        {"nothing available keeps the ideals", {40.25, 60.5}, {20, 30}, 0, {40.25, 60.5}},
        {"no slack keeps the minimums", {60, 60}, {60, 60}, 100, {60, 60}},
        {"equal minimums without slack", {50, 50}, {50, 50}, 150, {50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rounded(MarkdownTableBuilder::fitColumns(c.ideal, c.minimum, c.available)), c.widths);
    }
}

TEST(MarkdownTableBuilder, LargestRemainderKeepsTheRoundedTotalAndTiesInIndexOrder) {
    struct Case {
        std::vector<double> values, expected;
    };
    // Each value is rounded down and the points missing from the rounded total go to the largest
    // fractions. 77 + 133 + 188 = 398 is two short of 400, so .89 and .78 each gain one. Three
    // times 0.4 totals 1.2, which rounds to 1, and the tie gives that point to the first index.
    for (const auto& c :
         {Case{{77.78, 133.33, 188.89}, {78, 133, 189}}, Case{{1.5, 1.5, 1.0}, {2, 1, 1}},
          Case{{0.4, 0.4, 0.4}, {1, 0, 0}}, Case{{2, 3}, {2, 3}}, Case{{}, {}}, Case{{19.67, 80.33}, {20, 80}}}) {
        EXPECT_EQ(MarkdownTableBuilder::largestRemainder(c.values), c.expected);
    }
}

TEST(MarkdownTableBuilder, MeasurementKeyWritesFontRangesWithAFractionalDigit) {
    const auto& fonts = RuvoDesignKit::markdownFontSystem();
    Attributes regular;
    regular.font = fonts.systemFont(13, FontWeight::regular);
    Attributes half;
    half.font = fonts.systemFont(13.5, FontWeight::regular);
    AttributedString content("ab", regular);
    // Differs from the first run in colour alone. Colour does not affect width, so "ab" and "c"
    // share one font range in the key, and the next range starts at 3, where "d" has the larger
    // font.
    Attributes coloured = regular;
    coloured.foregroundColor = Platform::RichText::Color::system(Platform::RichText::SystemColor::linkColor);
    content.append("c", coloured);
    content.append("d", half);
    const auto name = regular.font->postScriptName();
    EXPECT_EQ(MarkdownTableBuilder::measurementKey(content),
              "abcd|0:" + name + ":13.0|3:" + half.font->postScriptName() + ":13.5");
}

/// The fixed-advance measurer, counting its calls.
class CountingMeasurer final : public RuvoDesignKit::MarkdownTextMeasuring {
public:
    [[nodiscard]] double width(const AttributedString& text) const override {
        // The method is const, so the counter has to be mutable to change here; being atomic, it
        // also allows calls from several threads.
        ++calls;
        return RuvoDesignKit::MarkdownFixedAdvanceMeasurer().width(text);
    }
    mutable std::atomic<int> calls = 0;
};

TEST(MarkdownTableBuilder, MeasuresTheSameCellOnceAcrossRenders) {
    const auto measurer = std::make_shared<CountingMeasurer>();
    // The header is one word and needs one measurement; the body cell needs one for its whole text
    // and one for each of its three words. The wording is particular to this test, so measurements
    // kept from other tables do not lower the count.
    const std::string source = "| onceMeasuredHeader |\n|---|\n| onceMeasured cell text |\n";
    const auto first = RuvoDesignKit::renderMarkdown(source, MarkdownStyle::defaultStyle(), 600, measurer);
    const int afterFirst = measurer->calls;
    // The whole text and each word of both cells; a word that is the whole text is measured once.
    EXPECT_EQ(afterFirst, 1 + 1 + 3);
    // The same measurer object is passed again, so every width must come from what the first
    // render kept, and the text must still come out the same.
    const auto second = RuvoDesignKit::renderMarkdown(source, MarkdownStyle::defaultStyle(), 600, measurer);
    EXPECT_EQ(measurer->calls, afterFirst);
    EXPECT_EQ(first.string(), second.string());
}

// Returns the marker of the first run that carries one, or null when no run does. The pointer is
// not owning: the marker belongs to the attributed string, so callers keep that string in a
// variable for as long as they use the result.
const RuvoDesignKit::MarkdownTableMarker* tableMarker(const AttributedString& text) {
    for (const auto& run : text.runs()) {
        if (const auto* value = run.attributes.customValue(RuvoDesignKit::MarkdownAttributeKey::tableMarker)) {
            return dynamic_cast<const RuvoDesignKit::MarkdownTableMarker*>(
                std::get<std::shared_ptr<Platform::RichText::AttributeObject>>(*value).get());
        }
    }
    return nullptr;
}

TEST(MarkdownTableBuilder, AWidthOfTwiceTheRingOrLessOverflowsWithIdealWidths) {
    const auto measurer = std::make_shared<RuvoDesignKit::MarkdownFixedAdvanceMeasurer>();
    const std::string source = "| a much longer header text | b |\n|---|---|\n| x | y |\n";
    // The ring takes its width on both sides, so a layout width of 2 * ring leaves no room for
    // columns. The fit then falls back to the ideal widths, the same ones that the 900 point
    // layout has room for.
    const double ring = MarkdownStyle::defaultStyle().metrics().tableCardRing;
    const auto wideText = RuvoDesignKit::renderMarkdown(source, MarkdownStyle::defaultStyle(), 900, measurer);
    const auto* wide = tableMarker(wideText);
    const auto narrowText = RuvoDesignKit::renderMarkdown(source, MarkdownStyle::defaultStyle(), 2 * ring, measurer);
    const auto squeezedText = RuvoDesignKit::renderMarkdown(source, MarkdownStyle::defaultStyle(), 120, measurer);
    ASSERT_TRUE(wide && tableMarker(narrowText) && tableMarker(squeezedText));
    EXPECT_EQ(tableMarker(narrowText)->width, wide->width);
    EXPECT_GT(wide->width, 120);
    // Too narrow for the columns' longest unbreakable stretches: they keep them, and the table overflows short of
    // its ideal width.
    EXPECT_GT(tableMarker(squeezedText)->width, 120 - 2 * ring);
    EXPECT_LT(tableMarker(squeezedText)->width, wide->width);
}

/// The content width of each column of the first table in `text`, by column.
std::map<int, double> columnWidthsOf(const AttributedString& text) {
    // Runs of the same column write to the same entry, so the map ends up with one width per
    // column however many rows there are. Text without a paragraph style, a text block or a
    // content width is skipped.
    std::map<int, double> widths;
    for (const auto& run : text.runs()) {
        const auto& paragraph = run.attributes.paragraphStyle;
        if (paragraph && !paragraph->textBlocks.empty() && paragraph->textBlocks.front()->contentWidth) {
            const auto& block = *paragraph->textBlocks.front();
            widths[block.column] = *block.contentWidth;
        }
    }
    return widths;
}

TEST(MarkdownTableBuilder, NoColumnIsNarrowerThanAStretchThatALineCannotBreak) {
    const auto measurer = std::make_shared<RuvoDesignKit::MarkdownFixedAdvanceMeasurer>();
    const auto& style = MarkdownStyle::defaultStyle();
    const double padding = 2 * style.metrics().tableCellHorizontalPadding + 12;
    // Measures a stretch in the font of a body cell with the measurer used for the render, then
    // adds the padding, so the result can be compared with a column's content width.
    const auto cellWidth = [&](const std::string& cell) {
        Attributes attributes;
        attributes.font =
            RuvoDesignKit::markdownFontSystem().systemFont(style.tableCellFontSize(), FontWeight::regular);
        return measurer->width(AttributedString(cell, attributes)) + padding;
    };
    std::string notes;
    // Some 560 characters at 0.6 of 14 points each come to about 4,700 points, far beyond the 500
    // available. The prose column thus presses on the other two, which must still keep their
    // longest unbreakable stretches.
    for (int index = 0; index < 40; ++index) {
        notes += "padding words ";
    }
    // A date and a path break only after their hyphens' and slashes' parts by the line rules, where the word rules
    // see "2024" and "deeply": a column of that width broke the date and "deepl|y/" inside, beside a column of
    // prose that took the rest.
    const std::string source =
        "| when | where | notes |\n|---|---|---|\n| 2024-01-05 | src/deeply/nested/x.cpp | " + notes + "|\n";
    const auto widths = columnWidthsOf(RuvoDesignKit::renderMarkdown(source, style, 500, measurer));
    // Must hold before the lookups below, because at() throws for a column that is missing.
    ASSERT_EQ(widths.size(), 3U);
    EXPECT_GE(widths.at(0), cellWidth("2024-01-05"));
    EXPECT_GE(widths.at(1), cellWidth("deeply/"));
    EXPECT_GT(widths.at(2), widths.at(0));
}

/// One point size per grapheme: wider than the fixed advance, as the toolkit's fonts measure.
class FullAdvanceMeasurer final : public RuvoDesignKit::MarkdownTextMeasuring {
public:
    [[nodiscard]] double width(const AttributedString& text) const override {
        // Dividing by 0.6 undoes the fixed advance: ten characters at 14 points measure 84 there
        // and 140 here.
        return std::ceil(RuvoDesignKit::MarkdownFixedAdvanceMeasurer().width(text) / 0.6);
    }
};

TEST(MarkdownTableBuilder, ALayoutAfterACopyExportTakesItsOwnMeasurersWidths) {
    // Same lengths, other letters: the second table is measured afresh.
    const std::string exported = "| exportedHeader | b |\n|---|---|\n| exported cell | c |\n";
    const std::string fresh = "| preparedHeader | b |\n|---|---|\n| prepared item | c |\n";
    // The export has to come first, so that widths from the other measurer already exist for these
    // cells. If the render below reused them, its table would come out narrower than the fresh
    // one.
    ASSERT_TRUE(RuvoDesignKit::MarkdownCopyExporter::flavors(exported)); // measured with the fixed advance
    const auto measurer = std::make_shared<FullAdvanceMeasurer>();
    const auto afterExport = RuvoDesignKit::renderMarkdown(exported, MarkdownStyle::defaultStyle(), 600, measurer);
    const auto freshLayout = RuvoDesignKit::renderMarkdown(fresh, MarkdownStyle::defaultStyle(), 600, measurer);
    ASSERT_TRUE(tableMarker(afterExport) && tableMarker(freshLayout));
    EXPECT_EQ(tableMarker(afterExport)->width, tableMarker(freshLayout)->width);
}

TEST(MarkdownTableBuilder, BodyRowsAreNumberedInOrderOfFirstAppearance) {
    MarkdownStyle style = MarkdownStyle::defaultStyle();
    RuvoDesignKit::MarkdownRenderContext context(style, 600);
    MarkdownTableBuilder builder{context, {}, {}, 0, nullptr};
    using IntentType = Platform::RichText::PresentationIntent::IntentType;
    const auto table = IntentType::table({}, 1);
    // The components run from the innermost outwards: cell, row, table.
    const auto cell = [&](int column, IntentType row) {
        builder.addCell({}, {IntentType::tableCell(column, 90 + column), row, table});
    };
    // The row with identity 20 appears first and becomes body row 0, and the one with 30 becomes
    // row 1. The header in between has its own numbering and takes no body number. The last cell
    // returns to identity 20 and so to row 0.
    cell(0, IntentType::tableRow(1, 20));
    cell(0, IntentType::tableHeaderRow(10));
    cell(0, IntentType::tableRow(2, 30));
    cell(3, IntentType::tableRow(1, 20));
    // A paragraph outside a table cell adds nothing, which is why four cells remain.
    builder.addCell({}, {IntentType::paragraph(5)});
    ASSERT_EQ(builder.cells.size(), 4U);
    EXPECT_EQ(builder.cells[0].row, 0);
    EXPECT_EQ(builder.cells[1].row, 0);
    EXPECT_TRUE(builder.cells[1].isHeader);
    EXPECT_EQ(builder.cells[2].row, 1);
    EXPECT_EQ(builder.cells[3].row, 0);
    // The highest column index is 3, so the count is 4 even though columns 1 and 2 have no cells.
    EXPECT_EQ(builder.columnCount, 4);
    // A column beyond the table's columns is natural.
    EXPECT_EQ(builder.cells[3].alignment, Platform::RichText::TextAlignment::natural);
}

TEST(MarkdownTableBuilder, BoundedCacheDropsTheLeastRecentlyUsed) {
    RuvoDesignKit::BoundedCache<int, std::string> cache(2);
    cache.insert(1, "one");
    cache.insert(2, "two");
    // Reading counts as use: it makes 1 newer than 2, so the insert of 3 drops 2.
    EXPECT_EQ(cache.value(1), "one");
    cache.insert(3, "three");
    EXPECT_FALSE(cache.value(2));
    EXPECT_EQ(cache.value(1), "one");
    EXPECT_EQ(cache.value(3), "three");

    // Holds up to ten entries with a total cost of 5. Costs 3 and 2 fill it, and one more makes 6,
    // so the oldest entry goes and 3 remains. Inserting key 2 again replaces its value and its
    // cost.
    RuvoDesignKit::BoundedCache<int, int> costly(10, 5);
    costly.insert(1, 1, 3);
    costly.insert(2, 2, 2);
    costly.insert(3, 3, 1);
    EXPECT_FALSE(costly.value(1));
    EXPECT_EQ(costly.count(), 2U);
    costly.insert(2, 20, 1);
    EXPECT_EQ(costly.value(2), 20);
}

TEST(MarkdownTableBuilder, BoundedCacheIsSafeFromManyThreads) {
    RuvoDesignKit::BoundedCache<int, int> cache(64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The counter t is captured by value because the loop changes it while the threads run.
        // The cache is captured by reference and must outlive them, which the joins below ensure.
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 2000; ++i) {
                // Since 7 and 100 share no factor, each thread runs through all 100 keys, more
                // than the 64 that fit, so entries are dropped while other threads read and
                // insert.
                cache.insert((i * 7 + t) % 100, i);
                (void)cache.value(i % 100);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_LE(cache.count(), 64U);
}

} // namespace
