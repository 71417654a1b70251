#include <RuvoUIExtensions/Typewriter/TypewriterCharacters.hpp>

#include <Platform/Core/Testing/FailingAllocations.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace RuvoUIExtensions {
namespace {

/// Every cut between two scalars of `text`.
std::vector<std::size_t> scalarCuts(const std::string& text) {
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            cuts.push_back(i);
        }
    }
    return cuts;
}

TEST(TypewriterCharacters, CountsGraphemeClustersAndTheirWhitespace) {
    const auto characters = TypewriterCharacters::of("a\r\n\u00e9e\u0301\u3000\U0001F468\u200D\U0001F469 b");
    EXPECT_EQ(characters.boundaries, (std::vector<std::size_t>{0, 1, 3, 5, 8, 11, 22, 23, 24}));
    EXPECT_EQ(characters.whitespace, (std::vector<bool>{false, true, false, false, true, false, true, false}));
    EXPECT_EQ(TypewriterCharacters::of("").count(), 0u);
}

TEST(TypewriterCharacters, AGrownSnapshotBreaksAsTheWholeText) {
    // Clusters that a later scalar extends or joins: combining marks, a joined emoji, flags, a carriage return
    // before its line feed, Hangul jamo, an Indic conjunct.
    const std::vector<std::string> texts = {
        "cafe\u0301\u0302 ok",
        "\U0001F468\u200D\U0001F469\u200D\U0001F467 family",
        "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EE flags",
        "line\r\nnext\r\n",
        "\u1100\u1161\u11A8 \uAC00",
        "\u0915\u094D\u0937 text",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto whole = TypewriterCharacters::of(text);
        const auto cuts = scalarCuts(text);
        for (std::size_t cut : cuts) {
            const std::string previous = text.substr(0, cut);
            EXPECT_EQ(TypewriterCharacters::grown(text, previous, TypewriterCharacters::of(previous)), whole)
                << "grown from " << cut << " bytes";
        }
        // Scalar by scalar, each snapshot grown from the one before.
        TypewriterCharacters chained;
        std::string previous;
        for (std::size_t cut : cuts) {
            std::string snapshot = text.substr(0, cut);
            chained = TypewriterCharacters::grown(snapshot, previous, chained);
            ASSERT_EQ(chained, TypewriterCharacters::of(snapshot)) << "at " << cut << " bytes";
            previous = std::move(snapshot);
        }
    }
}

TEST(TypewriterCharacters, AGrownSnapshotGrowsTheCharactersItIsGivenInPlace) {
    // A long reply arrives in many snapshots: each holds 8 bytes a character, which a copy would take again.
    const std::string previous(4096, 'a');
    const std::string text = previous + " and more";
    auto characters = TypewriterCharacters::of(previous);
    characters.boundaries.reserve(text.size() + 1);
    const auto* held = characters.boundaries.data();
    const auto result = TypewriterCharacters::grown(text, previous, std::move(characters));
    EXPECT_EQ(result.boundaries.data(), held);
    EXPECT_EQ(result, TypewriterCharacters::of(text));
}

TEST(TypewriterCharacters, ALongTextIsBrokenAsAWholeWithoutAViewForEachCharacter) {
    // Clusters that join scalars wherever a run of bytes ends, and one longer than several runs.
    std::string text;
    while (text.size() < 300 * 1024) {
        text += "cafe\u0301 \U0001F1E9\U0001F1EA\U0001F468\u200D\U0001F469 \r\n";
    }
    text += "e";
    for (int i = 0; i < 80000; ++i) {
        text += "\u0301";
    }
    text += " end";
    std::vector<std::size_t> expected;
    for (std::string_view grapheme : Platform::Foundation::Unicode::graphemes(text)) {
        expected.push_back(std::size_t(grapheme.data() - text.data()));
    }
    expected.push_back(text.size());
    EXPECT_EQ(TypewriterCharacters::of(text).boundaries, expected);

    using Platform::Core::Testing::FailingAllocations;
    if (FailingAllocations::available) {
        // A view for each of these characters would take 14 MB in one block, their boundaries take 8 MB.
        const std::string reply(900'000, 'a');
        const FailingAllocations noLargerBlocks(12 * 1024 * 1024);
        EXPECT_EQ(TypewriterCharacters::of(reply).count(), reply.size());
    }
}

TEST(TypewriterCharacters, AnotherTextIsBrokenAfresh) {
    const auto previous = TypewriterCharacters::of("hello there");
    EXPECT_EQ(TypewriterCharacters::grown("help", "hello there", previous), TypewriterCharacters::of("help"));
    EXPECT_EQ(TypewriterCharacters::grown("other", "hello there", previous), TypewriterCharacters::of("other"));
}

} // namespace
} // namespace RuvoUIExtensions
