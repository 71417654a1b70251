/*
 * Footnote syntax in Markdown text is rewritten into marker tokens, and these tests pin that
 * rewriting and the parsing of such tokens back into placeholders. Each test runs literal inputs
 * through one static function of MarkdownPlaceholder and compares the result with tokens or
 * placeholders made by its factories. The tests share no state and can run in any order.
 */
#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RuvoDesignKit::MarkdownPlaceholder;
using Piece = MarkdownPlaceholder::Piece;

// Expected strings take their tokens from the factories, so the rewriting cases need no marker
// bytes of their own and still hold if the token spelling changes.
std::string R(std::int64_t n) {
    return MarkdownPlaceholder::footnoteReference(n).token();
}
std::string D(std::int64_t n) {
    return MarkdownPlaceholder::footnoteDefinition(n).token();
}

TEST(MarkdownPlaceholder, RewritingFootnotes) {
    const std::string ticks = "```";
    struct Case {
        std::string text;
        std::string rewritten;
    };
    // A numeric label keeps its value, so `[^007]` becomes 7, while a named label gets a number
    // above the numeric ones: beside `[^5]`, `[^a]` becomes 6. Definitions come out in number
    // order, which is why `[^1]` precedes `[^note]`, numbered 2, in the first case. Labels that
    // are canonically equivalent share a number, even when one is composed and the other uses a
    // combining mark.
    const Case cases[] = {
        {"See[^note] and[^1].\n\n[^note]: First.\n[^1]: Second.",
         "See" + R(2) + " and" + R(1) + ".\n\n" + D(1) + " Second.\n\n" + D(2) + " First."},
        {"A[^x]\n\n[^x]: line one\n  line two", "A" + R(1) + "\n\n" + D(1) + " line one\nline two"},
        {"Text[^5] more[^a]\n", "Text" + R(5) + " more" + R(6) + "\n"},
        {"Esc \\[^1] and [^two words] and [^]", "Esc \\[^1] and [^two words] and [^]"},
        {"`[^1]` and\n" + ticks + "\n[^2]: kept\n" + ticks, "`[^1]` and\n" + ticks + "\n[^2]: kept\n" + ticks},
        {"  [^1]: indented", "  " + R(1) + ": indented"},
        {"x\n[^1]:\n  next", "x\n\n" + D(1) + " \nnext"},
        {"No refs\n\n[^z]: lonely", "No refs\n\n" + D(1) + " lonely"},
        {"[^007] and [^7]", R(7) + " and " + R(7)},
        {"a[^b]\n\n[^b]: see [^c]\n[^c]: end", "a" + R(1) + "\n\n" + D(1) + " see " + R(2) + "\n\n" + D(2) + " end"},
        {"caf\u00E9[^e\u0301]\n\n[^\u00E9]: same", "caf\u00E9" + R(1) + "\n\n" + D(1) + " same"},
        {"plain text", "plain text"},
        // A digit carrying a mark is not a digit, so that label is not numeric.
        {"[^1\u0301] [^1]", R(2) + " " + R(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MarkdownPlaceholder::rewritingFootnotes(c.text), c.rewritten);
    }
}

TEST(MarkdownPlaceholder, Pieces) {
    // UTF-8 bytes of U+E000 and U+E001, the characters that open and close a token.
    const std::string open = "\xEE\x80\x80";
    const std::string close = "\xEE\x80\x81";
    struct Case {
        std::string text;
        std::vector<Piece> pieces;
    };
    // Adjacent tokens give no empty text piece between them, yet an empty input gives one empty
    // text piece. A stray opener stays text and does not swallow the token after it, as `open +
    // "x" + R(4)` shows.
    const Case cases[] = {
        {"a" + R(3) + "b",
         {Piece::text("a"), Piece::placeholder(MarkdownPlaceholder::footnoteReference(3)), Piece::text("b")}},
        {R(1) + D(2),
         {Piece::placeholder(MarkdownPlaceholder::footnoteReference(1)),
          Piece::placeholder(MarkdownPlaceholder::footnoteDefinition(2))}},
        {open + "r1", {Piece::text(open + "r1")}},
        {open + "x1" + close, {Piece::text(open + "x1" + close)}},
        {open + "x" + R(4), {Piece::text(open + "x"), Piece::placeholder(MarkdownPlaceholder::footnoteReference(4))}},
        {"", {Piece::text("")}},
        {"plain", {Piece::text("plain")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MarkdownPlaceholder::pieces(c.text), c.pieces);
    }
}

TEST(MarkdownPlaceholder, TokenBodies) {
    struct Case {
        const char* body;
        std::optional<MarkdownPlaceholder> placeholder;
    };
    // The number after the kind letter may carry a sign, but its value must not be negative: `r-0`
    // gives 0 and `r-1` gives nothing. Twenty nines overflow 64 bits and are refused. A combining
    // mark after `r` makes a different character, so that body has no known kind.
    const Case cases[] = {
        {"r2", MarkdownPlaceholder::footnoteReference(2)},
        {"d10", MarkdownPlaceholder::footnoteDefinition(10)},
        {"r+5", MarkdownPlaceholder::footnoteReference(5)},
        {"r-0", MarkdownPlaceholder::footnoteReference(0)},
        {"r-1", std::nullopt},
        {"r", std::nullopt},
        {"x1", std::nullopt},
        {"r1a", std::nullopt},
        {"r99999999999999999999", std::nullopt},
        {"r\u03015", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(MarkdownPlaceholder::fromTokenBody(c.body), c.placeholder);
    }
}

TEST(MarkdownPlaceholder, LeadingPlaceholder) {
    // Blanks before the token are skipped, while the blank after it stays in `rest`.
    const auto leading = MarkdownPlaceholder::leadingPlaceholder("  " + D(4) + " Body");
    ASSERT_TRUE(leading);
    EXPECT_EQ(leading->placeholder, MarkdownPlaceholder::footnoteDefinition(4));
    EXPECT_EQ(leading->rest, " Body");
    EXPECT_FALSE(MarkdownPlaceholder::leadingPlaceholder("x" + D(4)));
    // The literal is split because `d` and `4` are hexadecimal digits and would otherwise be read
    // as part of the `\x80` escape. The token has no closing marker, so nothing is found.
    EXPECT_FALSE(MarkdownPlaceholder::leadingPlaceholder("\xEE\x80\x80"
                                                         "d4"));
}

} // namespace
