#include <RuvoDesignKit/Input/QueryInputStyle.hpp>
#include <RuvoDesignKit/Input/TextEditorRules.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>

#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::Data;
using Platform::Pasteboard::PasteboardType;
using Platform::Pasteboard::RecordingPasteboard;

TEST(TextEditorRules, CountsUTF16UnitsAndDropsTheSuggestionByCharacters) {
    const std::pair<const char*, std::size_t> lengths[] = {{"", 0}, {"abc", 3}, {"é", 1}, {"a😀b", 4}, {"👍🏽", 4}};
    for (const auto& [text, length] : lengths) {
        EXPECT_EQ(utf16Length(text), length) << text;
    }
    const struct {
        const char* whole;
        const char* suggestion;
        const char* text;
    } cases[] = {
        {"hi there", " there", "hi"},
        {"hix there", " there", "hix"}, // typed before the suggestion
        {"ok👍🏽", "!", "ok"},      // a cluster of two scalars is one character
        {"ok!", "👍🏽", "ok"},
        {"abc", "", "abc"},
        {"a", "abc", ""},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(textWithoutSuggestion(entry.whole, entry.suggestion), entry.text) << entry.whole;
    }
}

TEST(TextEditorRules, KeepsTheSelectionOutOfTheSuggestion) {
    // "hello" followed by the suggestion " world": 11 units, the text ends at 5.
    const struct {
        TextRange selected;
        std::optional<TextRange> moved;
    } cases[] = {
        {{5, 0}, std::nullopt},     {{2, 2}, std::nullopt},
        {{0, 5}, std::nullopt},     {{8, 0}, TextRange{5, 0}}, // a caret inside the suggestion
        {{11, 0}, TextRange{5, 0}},                            // after it
        {{3, 4}, TextRange{1, 4}},                             // dragged in: back by the overlap, length kept
        {{0, 11}, TextRange{0, 5}},                            // longer than the text: cut
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(selectionOutsideSuggestion(entry.selected, 11, 6), entry.moved)
            << entry.selected.location << "+" << entry.selected.length;
    }
    EXPECT_EQ(selectionAfterRefresh({3, 2}, 5), (TextRange{3, 2}));
    EXPECT_EQ(selectionAfterRefresh({3, 2}, 4), (TextRange{4, 0}));
}

TEST(TextEditorRules, PastesFilesFirstThenThePlainString) {
    RecordingPasteboard pasteboard;
    auto fill = [&](std::vector<std::pair<PasteboardType, std::string>> contents) {
        pasteboard.clearContents();
        for (const auto& [type, data] : contents) {
            pasteboard.setData(Data::fromString(data), type);
        }
    };

    fill({{PasteboardType::fileURL(), "file:///tmp/a.txt\r\nfile:///tmp/b%20c.png\r\n"},
          {PasteboardType::string(), "a.txt"}});
    auto decision = pasteDecision(pasteboard);
    EXPECT_EQ(decision.kind, PasteDecision::Kind::files);
    ASSERT_EQ(decision.files.size(), 2U);
    EXPECT_EQ(decision.files[0].path(), "/tmp/a.txt");
    EXPECT_EQ(decision.files[1].path(), "/tmp/b c.png");

    fill({{PasteboardType::fileURL(), "https://example.com/page\r\n"},
          {PasteboardType::string(), "https://example.com/page"}});
    decision = pasteDecision(pasteboard);
    EXPECT_EQ(decision.kind, PasteDecision::Kind::plainText);
    EXPECT_EQ(decision.text, "https://example.com/page");

    fill({{PasteboardType::html(), "<b>bold</b>"}, {PasteboardType::string(), "bold"}});
    decision = pasteDecision(pasteboard);
    EXPECT_EQ(decision.kind, PasteDecision::Kind::plainText);
    EXPECT_EQ(decision.text, "bold");

    fill({{PasteboardType::html(), "<b>bold</b>"}});
    EXPECT_EQ(pasteDecision(pasteboard).kind, PasteDecision::Kind::inherited);
}

TEST(TextEditorRules, ReturnSubmitsOnlyPlainAndFocused) {
    const struct {
        const char* name;
        std::uint32_t modifiers;
        bool focused;
        bool predicate;
        KeyPressResult result;
        int submits;
    } cases[] = {
        {"plain, predicate true", 0, true, true, KeyPressResult::handled, 1},
        {"plain, predicate false", 0, true, false, KeyPressResult::handled, 0},
        {"shift", ModifierFlags::shift, true, true, KeyPressResult::ignored, 0},
        {"command", ModifierFlags::command, true, true, KeyPressResult::ignored, 0},
        {"control", ModifierFlags::control, true, true, KeyPressResult::ignored, 0},
        {"option", ModifierFlags::option, true, true, KeyPressResult::ignored, 0},
        {"numeric pad only", ModifierFlags::numericPad, true, true, KeyPressResult::handled, 1},
        {"not focused", 0, false, true, KeyPressResult::ignored, 0},
    };
    for (const auto& entry : cases) {
        int submits = 0;
        int asked = 0;
        const auto result = handleReturnKeyPress(
            {entry.modifiers}, entry.focused,
            [&] {
                ++asked;
                return entry.predicate;
            },
            [&] { ++submits; });
        EXPECT_EQ(result, entry.result) << entry.name;
        EXPECT_EQ(submits, entry.submits) << entry.name;
        EXPECT_EQ(asked, entry.result == KeyPressResult::handled ? 1 : 0) << entry.name;
    }
}

TEST(QueryInputStyle, TheDefaultIsTheSixteenPointSystemFontAndBodyOne) {
    const auto& style = QueryInputStyle::defaultStyle();
    EXPECT_EQ(&style, &QueryInputStyle::defaultStyle());
    EXPECT_EQ(style.textFont.pointSize(), 16);
    EXPECT_EQ(style.textFont.weight(), Platform::RichText::FontWeight::regular);
    EXPECT_EQ(style.promptFont, Typography::body1());
    EXPECT_FALSE(style.promptColor);
    EXPECT_FALSE(style.caretColor);
    EXPECT_EQ(style.promptInset, 1.0);
}

} // namespace
} // namespace RuvoDesignKit
