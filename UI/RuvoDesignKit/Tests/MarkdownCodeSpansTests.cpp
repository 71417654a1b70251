#include <RuvoDesignKit/Markdown/MarkdownCodeSpans.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RuvoDesignKit::MarkdownCodeSpans::isListItemLine;
using RuvoDesignKit::MarkdownCodeSpans::Membership;
using RuvoDesignKit::MarkdownCodeSpans::Range;
using RuvoDesignKit::MarkdownCodeSpans::ranges;

/// The texts the ranges cover, which reads better than offsets.
std::vector<std::string> covered(const std::string& text) {
    std::vector<std::string> result;
    for (const auto& range : ranges(text)) {
        result.push_back(text.substr(range.lowerBound, range.upperBound - range.lowerBound));
    }
    return result;
}

TEST(MarkdownCodeSpans, Ranges) {
    const std::string ticks = "```";
    struct Case {
        std::string text;
        std::vector<std::string> covered;
    };
    const Case cases[] = {
        {"say `x` now", {"`x`"}},
        {"a ``b `c d`` e", {"``b `c d``"}},
        {"one `a\n\nthree` b", {"`a\n\nthree`"}},
        {ticks + "js\nx\n" + ticks, {ticks + "js\nx\n" + ticks}},
        {ticks + "a`b", {}},
        {ticks + "a`b`", {"`b`"}},
        {"~~~a`b\nx\n~~~", {"~~~a`b\nx\n~~~"}},
        {ticks + "\nabc", {ticks + "\nabc"}},
        {ticks + "\nx\n````", {ticks + "\nx\n````"}},
        {ticks + "\nx\n``\ny", {ticks + "\nx\n``\ny"}},
        {ticks + "\nx\n``` z\ny", {ticks + "\nx\n``` z\ny"}},
        {"para\n\n    code\n\n    more\ntext", {"    code\n\n    more"}},
        {"para\n    code", {}},
        {"para\n\n\tcode", {"\tcode"}},
        {"- item\n\n    indented", {}},
        {"- item\n\ntext\n\n    code", {"    code"}},
        {"`a` ``b`` `c", {"`a`", "``b``"}},
        {"x `a\n" + ticks + "\ny\n" + ticks + "\n` z", {ticks + "\ny\n" + ticks}}, // a fence drops pending openers
        {"`\u0301a`", {}}, // a backtick carrying a mark is not a backtick
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(covered(c.text), c.covered);
    }
}

TEST(MarkdownCodeSpans, RangesAreSortedStablyAndMayOverlap) {
    // "``a `b`` c`": the pair of two closes first, the single pair after it overlaps.
    const std::string text = "``a `b`` c`";
    const auto found = ranges(text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (Range{0, 8}));
    EXPECT_EQ(found[1], (Range{4, 11}));
    EXPECT_TRUE(found[0].overlaps(found[1]));
    EXPECT_FALSE((Range{3, 3}).overlaps(found[0]));
}

TEST(MarkdownCodeSpans, MembershipAnswersIncreasingOffsets) {
    const std::vector<Range> found{{0, 10}, {2, 4}, {12, 14}};
    Membership code(found);
    EXPECT_TRUE(code.contains(0));
    EXPECT_TRUE(code.contains(5)); // inside the first even after the nested one ended
    EXPECT_FALSE(code.contains(10));
    EXPECT_TRUE(code.contains(13));
    EXPECT_FALSE(code.contains(14));
}

TEST(MarkdownCodeSpans, ListItemLines) {
    struct Case {
        const char* line;
        bool item;
    };
    const Case cases[] = {
        {"1. a", true},         {"10) b", true},          {"+ c", true},  {"-\tx", true},
        {"123456789. x", true}, {"1234567890. x", false}, {"1.x", false}, {"-", false},
        {" - x", false},        {"a. b", false},          {"", false},    {"1.", false},
        {"\u0661. x", false}, // an Arabic-Indic digit is not an ASCII digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(isListItemLine(c.line), c.item);
    }
}

} // namespace
