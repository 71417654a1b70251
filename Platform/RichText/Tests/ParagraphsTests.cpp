#include <Platform/RichText/Paragraphs.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::RichText::Paragraph;
using Platform::RichText::paragraphRange;
using Platform::RichText::paragraphs;
using TextRange = Platform::RichText::AttributedString::Range;

TEST(Paragraphs, EveryTerminatorEndsAParagraphAndNoEmptyOneFollowsTheLast) {
    struct Case {
        std::string text;
        std::vector<Paragraph> expected;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {{{0, 1}, {0, 1}}}},
        {"a\n", {{{0, 1}, {0, 2}}}},
        {"a\n\nb", {{{0, 1}, {0, 2}}, {{2, 0}, {2, 1}}, {{3, 1}, {3, 1}}}},
        {"a\r\nb\rc", {{{0, 1}, {0, 3}}, {{3, 1}, {3, 2}}, {{5, 1}, {5, 1}}}},
        {"a\u2029b", {{{0, 1}, {0, 4}}, {{4, 1}, {4, 1}}}},
        // A line separator does not end a paragraph.
        {"a\u2028b", {{{0, 5}, {0, 5}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paragraphs(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(paragraphs("a\nbc\nd", TextRange{2, 3}), (std::vector<Paragraph>{{{2, 2}, {2, 3}}}));
}

TEST(Paragraphs, ParagraphRangeCoversTheWholeParagraphsOfARange) {
    struct Case {
        std::string text;
        TextRange range;
        TextRange expected;
    };
    const std::vector<Case> cases = {
        {"ab\ncd\nef", {4, 0}, {3, 3}},
        {"ab\ncd\nef", {1, 3}, {0, 6}},
        // A range ending just after a terminator stays in that paragraph.
        {"ab\ncd", {0, 3}, {0, 3}},
        {"ab\ncd", {5, 0}, {3, 2}},
        // An empty last line is an empty paragraph.
        {"ab\n", {3, 0}, {3, 0}},
        {"", {0, 0}, {0, 0}},
        {"a\r\nb", {1, 0}, {0, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paragraphRange(c.text, c.range), c.expected) << c.text << " @" << c.range.location;
    }
}

} // namespace
