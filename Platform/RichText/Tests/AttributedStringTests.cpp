#include <Platform/RichText/AttributedString.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::RichText::AttributedString;
using Platform::RichText::AttributeObject;
using Platform::RichText::Attributes;
using Platform::RichText::Color;
using Platform::RichText::Font;
using Platform::RichText::FontTraits;
using Platform::RichText::FontWeight;
using Platform::RichText::SystemColor;
using Range = AttributedString::Range;

Attributes colored(SystemColor color) {
    Attributes attributes;
    attributes.foregroundColor = Color::system(color);
    return attributes;
}

std::vector<std::string> runTexts(const AttributedString& string) {
    std::vector<std::string> texts;
    for (const auto& run : string.runs()) {
        texts.emplace_back(run.text);
    }
    return texts;
}

TEST(AttributedString, AppendingJoinsEqualAdjacentAttributesIntoOneRun) {
    AttributedString string;
    string.append("ab", colored(SystemColor::labelColor));
    string.append("cd", colored(SystemColor::labelColor));
    string.append("ef", colored(SystemColor::linkColor));
    string.append("", colored(SystemColor::systemRed));
    AttributedString tail("gh", colored(SystemColor::linkColor));
    string.append(tail);

    EXPECT_EQ(string.string(), "abcdefgh");
    EXPECT_EQ(runTexts(string), (std::vector<std::string>{"abcd", "efgh"}));
}

TEST(AttributedString, InlineImagesJoinOnlyWithTheSameImage) {
    const auto inlineImage = [](std::string name, std::string description) {
        Attributes attributes;
        attributes.inlineImage = Platform::RichText::InlineImage{std::move(name), std::move(description)};
        return attributes;
    };
    EXPECT_FALSE(inlineImage("paperclip", "Attachments").empty());
    AttributedString string("1 MB", {});
    string.append("\uFFFC", inlineImage("paperclip", "Attachments"));
    string.append("\uFFFC", inlineImage("paperclip", "Attachments"));
    string.append("\uFFFC", inlineImage("paperclip", "Files"));
    string.append("\uFFFC", inlineImage("star", "Files"));
    EXPECT_EQ(string.runCount(), 4u);
}

TEST(AttributedString, EqualFontsJoinByValueAndMarkerObjectsByIdentity) {
    Attributes first;
    first.font = std::make_shared<const Font>("DejaVuSans", "DejaVu Sans", 15, FontWeight::regular, FontTraits{});
    Attributes second;
    second.font = std::make_shared<const Font>("DejaVuSans", "DejaVu Sans", 15, FontWeight::regular, FontTraits{});
    AttributedString fonts;
    fonts.append("a", first);
    fonts.append("b", second);
    EXPECT_EQ(fonts.runCount(), 1U);

    Attributes markedOnce;
    markedOnce.custom["ruvo.markdownQuoteMarker"] = std::make_shared<AttributeObject>();
    Attributes markedTwice;
    markedTwice.custom["ruvo.markdownQuoteMarker"] = std::make_shared<AttributeObject>();
    AttributedString markers;
    markers.append("a", markedOnce);
    markers.append("b", markedTwice);
    markers.append("c", markedTwice);
    EXPECT_EQ(runTexts(markers), (std::vector<std::string>{"a", "bc"}));
}

TEST(AttributedString, AttributesAtAnOffsetWithTheRunRange) {
    AttributedString string;
    string.append("één", colored(SystemColor::labelColor)); // 5 bytes
    string.append("link", colored(SystemColor::linkColor));

    Range range;
    EXPECT_EQ(string.attributes(0, &range).foregroundColor, Color::system(SystemColor::labelColor));
    EXPECT_EQ(range, (Range{0, 5}));
    EXPECT_EQ(string.attributes(4).foregroundColor, Color::system(SystemColor::labelColor));
    EXPECT_EQ(string.attributes(5, &range).foregroundColor, Color::system(SystemColor::linkColor));
    EXPECT_EQ(range, (Range{5, 4}));
    EXPECT_EQ(string.attributes(8).foregroundColor, Color::system(SystemColor::linkColor));
    EXPECT_THROW((void)string.attributes(9), std::out_of_range);
}

TEST(AttributedString, RemovingTheLastCharacterRemovesAWholeGraphemeCluster) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"ab", "a"},
        {"a\r\n", "a"},
        {"a\n", "a"},
        {"x\xC3\xA9", "x"},                                   // é, two bytes
        {"xe\xCC\x81", "x"},                                  // e and a combining acute accent
        {"x\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "x"},           // thumbs up with a skin tone
        {"x\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "x"},           // the flag of Germany
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", ""}, // a woman technologist (ZWJ sequence)
        {"\xD8\x80"
         "a",
         ""}, // a prepended mark joins the letter after it
        {"", ""},
    };
    for (const auto& testCase : cases) {
        AttributedString string;
        string.append(testCase.text, colored(SystemColor::labelColor));
        string.removeLastCharacter();
        EXPECT_EQ(string.string(), testCase.expected) << testCase.text;
        EXPECT_EQ(string.runCount(), testCase.expected.empty() ? 0U : 1U);
    }
}

TEST(AttributedString, RemovingTheLastCharacterDropsARunItEmpties) {
    AttributedString string;
    string.append("ab", colored(SystemColor::labelColor));
    string.append("\xC3\xA9", colored(SystemColor::linkColor));
    string.removeLastCharacter();
    EXPECT_EQ(string.string(), "ab");
    EXPECT_EQ(string.runCount(), 1U);
    string.append("c", colored(SystemColor::labelColor));
    EXPECT_EQ(string.runCount(), 1U);
}

TEST(AttributedString, SettingAndUpdatingAttributesSplitsAndJoinsRuns) {
    AttributedString string("abcdef", colored(SystemColor::labelColor));
    string.setAttributes(Range{2, 2}, colored(SystemColor::linkColor));
    EXPECT_EQ(runTexts(string), (std::vector<std::string>{"ab", "cd", "ef"}));

    string.setAttributes(Range{2, 2}, colored(SystemColor::labelColor));
    EXPECT_EQ(runTexts(string), (std::vector<std::string>{"abcdef"}));

    string.updateAttributes(Range{1, 4},
                            [](Attributes& attributes) { attributes.custom["ruvo.markdownSpacer"] = true; });
    EXPECT_EQ(runTexts(string), (std::vector<std::string>{"a", "bcde", "f"}));
    EXPECT_EQ(string.attributes(1).foregroundColor, Color::system(SystemColor::labelColor));
    ASSERT_NE(string.attributes(3).customValue("ruvo.markdownSpacer"), nullptr);
    EXPECT_EQ(string.attributes(0).customValue("ruvo.markdownSpacer"), nullptr);

    string.updateAttributes(Range{0, 6},
                            [](Attributes& attributes) { attributes.custom.erase("ruvo.markdownSpacer"); });
    EXPECT_EQ(runTexts(string), (std::vector<std::string>{"abcdef"}));
    EXPECT_THROW(string.setAttributes(Range{4, 3}, {}), std::out_of_range);
}

TEST(AttributedString, RemovingACustomAttributeJoinsTheRunsItSplit) {
    Attributes marked;
    marked.foregroundColor = Color::system(SystemColor::linkColor);
    marked.custom.emplace("ruvo.markdownSpacer", true);
    Attributes plain = marked;
    plain.custom.clear();
    AttributedString text("ab", plain);
    text.append("cd", marked);
    text.append("ef", marked);
    text.removeAttribute("ruvo.markdownSpacer", {2, 2});
    ASSERT_EQ(text.runCount(), 2U);
    EXPECT_EQ(text.attributes(3), plain);
    EXPECT_EQ(text.attributes(4), marked);
    text.removeAttribute("ruvo.other", {0, 6});
    EXPECT_EQ(text.runCount(), 2U);
}

TEST(AttributedString, DeletingAndTakingSubstringsKeepRunsWhole) {
    AttributedString string;
    string.append("ab", colored(SystemColor::labelColor));
    string.append("cd", colored(SystemColor::linkColor));
    string.append("ef", colored(SystemColor::labelColor));

    const auto middle = string.substring(Range{1, 4});
    EXPECT_EQ(middle.string(), "bcde");
    EXPECT_EQ(runTexts(middle), (std::vector<std::string>{"b", "cd", "e"}));

    string.deleteCharacters(Range{2, 2});
    EXPECT_EQ(string.string(), "abef");
    EXPECT_EQ(runTexts(string), (std::vector<std::string>{"abef"}));
    string.deleteCharacters(Range{0, 4});
    EXPECT_TRUE(string.empty());
    EXPECT_EQ(string.runCount(), 0U);
}

} // namespace
