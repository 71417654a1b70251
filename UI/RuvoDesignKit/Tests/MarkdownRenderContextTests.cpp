/*
 * Markdown is rendered through the recording writers, and the log of calls and the plain output
 * are compared with golden files or literal expectations. Further tests call the context's own
 * steps directly: encoding spaces in link destinations, handing out quote markers, trimming
 * trailing line feeds and building spacer lines. A fresh recorder is used for each rendered text,
 * since its log only grows. The golden files are read from the folder that RUVO_TEST_DIR names at
 * build time.
 */
#include "MarkdownRecordingWriters.hpp"

#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Platform::RichText::AttributedString;
using Platform::RichText::Attributes;
using Platform::RichText::ParagraphStyle;
using Platform::RichText::TextBlock;
using RuvoDesignKit::MarkdownPlaceholder;
using RuvoDesignKit::MarkdownRenderContext;
using RuvoDesignKit::MarkdownStyle;
using RuvoDesignKitTests::RecordingWriters;

std::string fileContents(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

/// The sample texts write placeholder tokens as the recorder shows them: ⟨d1⟩ for a definition token.
std::string withTokens(std::string text) {
    // Covers the numbers 1 to 9; a sample that writes ⟨r10⟩ would keep it as plain text.
    for (int number = 1; number <= 9; ++number) {
        RecordingWriters::replaceAll(text, "\xE2\x9F\xA8r" + std::to_string(number) + "\xE2\x9F\xA9",
                                     MarkdownPlaceholder::footnoteReference(number).token());
        // The `d` stands in a literal of its own because it is a hexadecimal digit and would be
        // read into the `\xA8` escape; the `r` above needs no such split.
        RecordingWriters::replaceAll(text,
                                     "\xE2\x9F\xA8"
                                     "d" +
                                         std::to_string(number) + "\xE2\x9F\xA9",
                                     MarkdownPlaceholder::footnoteDefinition(number).token());
    }
    return text;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        // The last line ends in a line feed too, so a golden file must end in one as well.
        text += line + "\n";
    }
    return text;
}

AttributedString render(std::string_view markdown, RecordingWriters& writers) {
    return MarkdownRenderContext::render(markdown, MarkdownStyle::defaultStyle(), 600, writers);
}

TEST(MarkdownRenderContext, SampleTextsGiveTheWriterCallsOfTheirGoldenFiles) {
    const auto folder = std::filesystem::path(RUVO_TEST_DIR) / "Golden" / "Render";
    for (const char* name : {"two-paragraphs", "nested-list", "two-tables", "blocks"}) {
        const auto expected = fileContents(folder / (std::string(name) + ".calls"));
        // Stops at a missing or empty golden file; otherwise a sample that yields no calls would
        // match it.
        ASSERT_FALSE(expected.empty()) << name;
        RecordingWriters writers;
        (void)render(withTokens(fileContents(folder / (std::string(name) + ".md"))), writers);
        EXPECT_EQ(joined(writers.calls), expected) << name;
    }
}

TEST(MarkdownRenderContext, ATableAtTheEndIsWrittenOnceAfterItsLastCell) {
    RecordingWriters writers;
    const auto output = render("Sizes:\n\n| A |\n|---|\n| 1 |\n", writers);
    // One paragraph, two cells and one table. The header counts as a cell, and the separator row
    // gives none.
    ASSERT_EQ(writers.calls.size(), 4U);
    EXPECT_EQ(writers.calls.back(), "table 1 columns 2 cells after paragraph");
    // The paragraph writer adds the blank line and the table writer one line feed per cell; the
    // trim removes the one after `1`.
    EXPECT_EQ(output.string(), "Sizes:\n\nA\n1");
}

TEST(MarkdownRenderContext, LinkDestinationSpaces) {
    const std::string ticks = "```";
    struct Case {
        std::string markdown;
        std::string expected;
    };
    // Only spaces inside a link destination become `%20`. A quoted title keeps its spaces, code
    // keeps its text, and a bracket separated from the parenthesis by a space is no link. The
    // cases with multibyte characters and with the invalid byte `\xFF` check that the bytes around
    // a replacement come through unchanged.
    const Case cases[] = {
        {"[a file](my file.txt)", "[a file](my%20file.txt)"},
        {"[x](a (b) c)", "[x](a%20(b)%20c)"},
        {"[a](b \"t c\")", "[a](b \"t c\")"},
        {"`[a](b c)`", "`[a](b c)`"},
        {ticks + "\n[a](b c)\n" + ticks + "\n", ticks + "\n[a](b c)\n" + ticks + "\n"},
        {"[a](b c) `code` [d](e f)", "[a](b%20c) `code` [d](e%20f)"},
        // The match starts outside the code span but reaches into it.
        {"[a `x](b c)` y", "[a `x](b c)` y"},
        // Two levels of parentheses are more than the expression allows.
        {"[x](a ((b)) c)", "[x](a ((b)) c)"},
        {"(a b) and [c] (d e)", "(a b) and [c] (d e)"},
        {"caf\u00E9 [\u00FC](a b) \U0001F600 [x](c d) e\u0301",
         "caf\u00E9 [\u00FC](a%20b) \U0001F600 [x](c%20d) e\u0301"},
        {"[a](\xFF b)", "[a](\xFF%20b)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MarkdownRenderContext::percentEncodingLinkDestinationSpaces(c.markdown), c.expected) << c.markdown;
    }
}

TEST(MarkdownRenderContext, ALinkWithASpaceInItsDestinationReachesTheWriterEncoded) {
    RecordingWriters writers;
    (void)render("See [a file](my file.txt).", writers);
    ASSERT_EQ(writers.runs.size(), 1U);
    // The text before the link, the link and the full stop, so index 1 is the link.
    ASSERT_EQ(writers.runs[0].size(), 3U);
    ASSERT_TRUE(writers.runs[0][1].run.attributes.link);
    // Encoding happens before parsing; with the raw space the parser would not be expected to see
    // a link here.
    EXPECT_EQ(writers.runs[0][1].run.attributes.link->absoluteString(), "my%20file.txt");
    EXPECT_EQ(writers.runs[0][1].text, "a file");
}

TEST(MarkdownRenderContext, Output) {
    const std::string ticks = "```";
    struct Case {
        std::string markdown;
        std::string output;
        std::size_t calls;
    };
    // The last column counts writer calls: empty input makes none. In the last case the blank line
    // after `Hello` stays because it is not at the end, and the trim stops at the spacer behind
    // the code.
    const Case cases[] = {
        {"", "", 0},
        // The general writer ends its block in line feeds, which the trim removes at the end.
        {"Hello\n\n", "Hello", 1},
        // The spacer at the end of the code card lies in a text block and stays.
        {ticks + "\ncode\n" + ticks, "code\n\n", 1},
        {"Hello\n\n" + ticks + "\ncode\n" + ticks + "\n\n", "Hello\n\ncode\n\n", 2},
    };
    for (const auto& c : cases) {
        RecordingWriters writers;
        EXPECT_EQ(render(c.markdown, writers).string(), c.output) << c.markdown;
        EXPECT_EQ(writers.calls.size(), c.calls) << c.markdown;
    }
}

TEST(MarkdownRenderContext, TextThatCannotBeParsedGoesToTheGeneralWriterAsPassedIn) {
    const std::string markdown = "Intro[^1] and [a](b c)\n\n[^1]: note\n";
    // The two parsers fail in both possible ways, by returning nothing and by throwing; render
    // must treat them alike and let no exception out.
    const MarkdownRenderContext::Parser failing = [](std::string_view) { return std::optional<AttributedString>(); };
    const MarkdownRenderContext::Parser throwing = [](std::string_view) -> std::optional<AttributedString> {
        throw std::runtime_error("parser failed");
    };
    for (const auto* parser : {&failing, &throwing}) {
        RecordingWriters writers;
        const auto output =
            MarkdownRenderContext::render(markdown, MarkdownStyle::defaultStyle(), 600, writers, *parser);
        ASSERT_EQ(writers.calls.size(), 1U);
        // The writer gets the text from before the rewriting: `[^1]` is no token and the space in
        // the destination is not encoded. The component list is empty because there is no parsed
        // structure.
        EXPECT_EQ(writers.calls[0], "general [] after none: \"" + RecordingWriters::shown(markdown) + "\"");
        EXPECT_FALSE(writers.runs[0][0].run.attributes.presentationIntent);
        // The input ends in one line feed and the writer adds two; the trim removes all three.
        EXPECT_EQ(output.string(), "Intro[^1] and [a](b c)\n\n[^1]: note");
    }
}

TEST(MarkdownRenderContext, OneQuoteMarkerObjectPerQuoteIdentity) {
    MarkdownRenderContext context(MarkdownStyle::defaultStyle(), 300);
    const auto first = context.quoteMarker(4);
    // Set through the first pointer and read back through a later lookup, which shows that both
    // refer to one shared object.
    first->alertKind = RuvoDesignKit::MarkdownQuoteMarker::AlertKind::warning;
    EXPECT_EQ(context.quoteMarker(4), first);
    EXPECT_EQ(context.quoteMarker(4)->alertKind, RuvoDesignKit::MarkdownQuoteMarker::AlertKind::warning);
    const auto other = context.quoteMarker(9);
    EXPECT_NE(other, first);
    EXPECT_FALSE(other->alertKind);
    // Four lookups with two identities leave two entries.
    EXPECT_EQ(context.quoteMarkers.size(), 2U);
}

TEST(MarkdownRenderContext, TrimKeepsLineFeedsInsideTextBlocks) {
    const auto block = std::make_shared<TextBlock>();
    // Only a paragraph style that lists a text block protects line feeds; `plainParagraph` has a
    // style too, but no block, and so is trimmed.
    Attributes inBlock;
    inBlock.paragraphStyle = ParagraphStyle{};
    inBlock.paragraphStyle->textBlocks = {block};
    Attributes plainParagraph;
    plainParagraph.paragraphStyle = ParagraphStyle{};

    MarkdownRenderContext context(MarkdownStyle::defaultStyle(), 300);
    context.output.append("a\n", {});
    context.output.append("b\n", inBlock);
    context.output.append("\n\n", plainParagraph);
    context.output.append("\n", {});
    // Three line feeds go, across two runs with different attributes. The trim then meets the one
    // after `b`, which lies in a block, and stops.
    context.trimTrailingLineBreaks();
    EXPECT_EQ(context.output.string(), "a\nb\n");

    MarkdownRenderContext onlyLineFeeds(MarkdownStyle::defaultStyle(), 300);
    onlyLineFeeds.output.append("\n\n\n", {});
    // With no text to stop at, the trim must end cleanly at an empty output.
    onlyLineFeeds.trimTrailingLineBreaks();
    EXPECT_TRUE(onlyLineFeeds.output.empty());
}

TEST(MarkdownRenderContext, SpacerLine) {
    const auto block = std::make_shared<TextBlock>();
    const auto spacer = MarkdownRenderContext::spacerLine({block}, 12.5);
    EXPECT_EQ(spacer.string(), "\n");
    ASSERT_EQ(spacer.runCount(), 1U);
    const auto& attributes = spacer.attributes(0);
    ASSERT_TRUE(attributes.paragraphStyle);
    // Equal lower and upper limits fix the height of the line at the value asked for.
    EXPECT_EQ(attributes.paragraphStyle->minimumLineHeight, 12.5);
    EXPECT_EQ(attributes.paragraphStyle->maximumLineHeight, 12.5);
    ASSERT_EQ(attributes.paragraphStyle->textBlocks.size(), 1U);
    // Compares pointers: the spacer must refer to the very block passed in, or it would not belong
    // to that card.
    EXPECT_EQ(attributes.paragraphStyle->textBlocks[0], block);
    ASSERT_TRUE(attributes.font);
    EXPECT_EQ(attributes.font->pointSize(), 1);
    EXPECT_EQ(attributes.font->familyName(), MarkdownStyle::defaultStyle().baseFont()->familyName());
    const auto* flag = attributes.customValue(RuvoDesignKit::markdownSpacerAttribute);
    ASSERT_TRUE(flag);
    EXPECT_EQ(*flag, Platform::RichText::CustomAttributeValue(true));
}

} // namespace
