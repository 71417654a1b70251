#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/ContentBlock.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace RuvoHarness {
namespace {

using Platform::Foundation::URL;

BinaryReferenceBlock imageBlock(std::optional<std::pair<std::int64_t, std::int64_t>> size) {
    std::optional<ImageMetadata> metadata;
    if (size) {
        metadata = ImageMetadata{PixelDimensions{size->first, size->second}};
    }
    return BinaryReferenceBlock{"image/png", FileURLRef(URL::fileURL("/tmp/a.png")), metadata};
}

ToolResultBlock resultBlock(std::vector<ToolResult> parts) {
    return ToolResultBlock("toolu_1", ToolResultBlock::Status::success(), std::move(parts), std::nullopt);
}

TEST(TokenEstimatorTests, TextCostsItsScalarsQuartersRoundedUp) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"", 0},
        {"a", 1},
        {"abc", 1},
        {"abcd", 1},
        {"abcde", 2},
        {"\r\n\r\n", 1},
        {"1.5", 3},                                          // digits and punctuation cost more than letters
        {"\x01", 1},                                         // a control character is a token of its own
        {"👩‍👩‍👧‍👦", (4 * 16 + 3 * 8) / 4}, // four emoji and three joiners
        {"🇫🇷", 8},
        {"e\xCC\x81", 3}, // a combining mark costs apart from its base
        {"日本語の文章", 9},
        {"Привет", 5},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TokenEstimator::estimate(text), expected) << text;
    }
}

// The tokenizers' counts come from Golden/TokenCounts.json, which Peers/count-tokens.mjs writes. The estimate keeps a
// request within the model's window only while no text passes for less than any of them counts; English prose stays
// near the four letters a token it always cost.
TEST(TokenEstimatorTests, NoScriptCostsLessThanTheVendorsTokenizersCount) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/TokenCounts.json", std::ios::binary);
    const auto golden = nlohmann::json::parse(file);
    ASSERT_GE(golden.at("texts").size(), 4U);
    for (const auto& entry : golden.at("texts")) {
        std::string text;
        for (int i = 0; i < entry.value("repeat", 1); ++i) {
            text += entry.at("text").get<std::string>();
        }
        std::int64_t counted = 0;
        for (const auto& [tokenizer, count] : entry.at("tokens").items()) {
            counted = std::max(counted, count.get<std::int64_t>());
        }
        const auto name = entry.at("name").get<std::string>();
        const std::int64_t estimate = TokenEstimator::estimate(text);
        EXPECT_GE(estimate, counted) << name;
        // Not so far over that a chat in that script would compact at a fraction of the window.
        EXPECT_LE(estimate, 2 * counted) << name;
        if (name == "english") {
            EXPECT_LE(estimate, static_cast<std::int64_t>(text.size()) * 3 / 10) << name;
        }
    }
}

// The estimator's one-pass count cuts text between plain characters; every cluster that spans such a place must
// still count once.
TEST(TokenEstimatorTests, CharacterCountAgreesWithTheBreakIterator) {
    const char* texts[] = {
        "plain ascii only",
        "a\r\nb\r\r\n\n",
        "e\xCC\x81 and a\xCC\x81\xCC\x82"
        "b",                                                      // combining marks after ASCII letters
        "日本語\xE3\x82\x99の文章、かな。カタカナ",               // a combining kana mark after an ideograph
        "x👩‍👩‍👧‍👦y 🇫🇷🇩🇪🇮🇹 z", // emoji sequences and regional indicator pairs
        "\xD8\x80"
        "1234 \xD9\x80x",                 // a prepended Arabic number sign joins the digit after it
        "한국어 텍스트 ᄀ\xE1\x85\xA1각", // Hangul syllables and conjoining jamo
        "नमस्ते दुनिया",                     // Devanagari with virama and vowel signs
        "\xFF\xFE"
        "a\xC3", // ill-formed bytes
        "a\xE2\x80\x8D"
        "b #\xEF\xB8\x8F\xE2\x83\xA3 1\xEF\xB8\x8F", // ZWJ, keycap sequences
        "\r\n日\r\n本\r",
    };
    for (const char* text : texts) {
        EXPECT_EQ(TokenEstimator::characterCount(text),
                  static_cast<std::int64_t>(Platform::Foundation::Unicode::graphemeCount(text)))
            << text;
    }
}

TEST(TokenEstimatorTests, ImagesAreCostedByVendor) {
    struct Case {
        std::optional<std::pair<std::int64_t, std::int64_t>> size;
        ModelVendor vendor;
        std::int64_t expected;
    };
    const Case cases[] = {
        {std::nullopt, ModelVendor::anthropic, 1500},
        {std::nullopt, ModelVendor::openAI, 1500},
        {std::nullopt, ModelVendor::unknown, 1500},
        {std::pair{0, 100}, ModelVendor::anthropic, 0},
        {std::pair{100, -1}, ModelVendor::openAI, 0},
        {std::pair{20, 30}, ModelVendor::anthropic, 1},
        {std::pair{1000, 1000}, ModelVendor::anthropic, 1333},
        {std::pair{1024, 768}, ModelVendor::anthropic, 1048},
        {std::pair{1024, 768}, ModelVendor::openAI, 765},
        {std::pair{1920, 1080}, ModelVendor::openAI, 1105},
        {std::pair{3000, 1000}, ModelVendor::openAI, 1445},
        {std::pair{100, 100}, ModelVendor::openAI, 255},
        {std::pair{1024, 768}, ModelVendor("Other"), 1500},
        {std::pair{std::int64_t{1} << 40, std::int64_t{1} << 40}, ModelVendor::anthropic,
         std::numeric_limits<std::int64_t>::max() / 750},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(TokenEstimator::imageEstimate(imageBlock(cases[i].size), cases[i].vendor), cases[i].expected)
            << "case " << i;
    }
}

TEST(TokenEstimatorTests, BlocksAreCostedByCase) {
    const auto vendor = ModelVendor::anthropic;
    auto cost = [&](ContentBlock block) { return TokenEstimator::estimate(block, vendor); };

    EXPECT_EQ(cost(TextBlock{"abcde"}), 2);
    EXPECT_EQ(cost(FileReferenceBlock{FileURLRef(URL::fileURL("/a/very/long/path/to/some/file.txt"))}), 20);
    EXPECT_EQ(cost(UnknownBlock{"later", std::string(400, 'x')}), 0);
    EXPECT_EQ(cost(imageBlock(std::pair{20, 30})), 1);

    // "{}" is 2 bytes, so an empty input adds 1; the call identifier is not counted.
    EXPECT_EQ(cost(ToolUseBlock{std::string(100, 'i'), {}, "Read"}), 2);
    // The plain encoder escapes "/": {"p":"\/a\/b"} is 14 bytes where the shared encoder writes 12.
    EXPECT_EQ(cost(ToolUseBlock{"id", {{"p", "/a/b"}}, "Read"}), 1 + 4);
    EXPECT_EQ(cost(ToolUseBlock{"id", {{"p", "/a"}}, "Read"}), 1 + 3);

    EXPECT_EQ(cost(ReasoningBlock{"abcde", "anthropic.messages", std::nullopt}), 2);
    // {"k":"/"}: a letter and eight marks of punctuation.
    EXPECT_EQ(cost(ReasoningBlock{"abcde", "anthropic.messages", JSONValue(JSONValue::Object{{"k", "/"}})}), 2 + 7);

    const CompactionSummaryBlock summary("a<b");
    EXPECT_EQ(cost(summary), TokenEstimator::estimate(summary.wireText()));
    const TurnSealBlock seal{TurnSealBlock::Reason{"failed"}, {{"kind", "max_turns"}}, "stopped"};
    EXPECT_EQ(cost(seal), TokenEstimator::estimate(seal.wireText()));
}

TEST(TokenEstimatorTests, ToolResultsJoinTextPartsUnlessAnImageIsAmongThem) {
    const auto vendor = ModelVendor::anthropic;
    EXPECT_EQ(TokenEstimator::toolResultEstimate(resultBlock({ToolResult::text("ab"), ToolResult::text("cd")}), vendor),
              2);
    EXPECT_EQ(TokenEstimator::toolResultEstimate(resultBlock({ToolResult::text("ab"), ToolResult::text("cd"),
                                                              ToolResult::image(imageBlock(std::pair{20, 30}))}),
                                                 vendor),
              1 + 1 + 1);
    // {"a":1} is a letter, a digit and five marks; "[unsupported content]" 19 letters and spaces and two brackets.
    EXPECT_EQ(TokenEstimator::toolResultEstimate(
                  resultBlock({ToolResult::json({{"a", 1}}), ToolResult::unknown(UnknownBlock{"x", "{}"}),
                               ToolResult::image(imageBlock(std::nullopt))}),
                  vendor),
              5 + 7 + 1500);
    EXPECT_EQ(TokenEstimator::toolResultEstimate(resultBlock({}), vendor), 0);
}

TEST(TokenEstimatorTests, MessagesAddFourAndTranscriptsAddUp) {
    const ConversationMessage empty(ConversationMessage::Role::user, {});
    EXPECT_EQ(TokenEstimator::estimate(empty, ModelVendor::openAI), 4);
    EXPECT_EQ(TokenEstimator::estimate(std::vector{empty, empty, empty}, ModelVendor::openAI), 12);
    EXPECT_EQ(TokenEstimator::estimate(std::vector<ConversationMessage>{}, ModelVendor::openAI), 0);

    const ConversationMessage reply(
        ConversationMessage::Role::assistant,
        {TextBlock{"abcde"}, ToolUseBlock{"t1", {}, "Bash"}, imageBlock(std::pair{100, 100})});
    EXPECT_EQ(TokenEstimator::estimate(reply, ModelVendor::openAI), 2 + 2 + 255 + 4);
    EXPECT_EQ(TokenEstimator::estimate(reply, ModelVendor::anthropic), 2 + 2 + 13 + 4);
}

} // namespace
} // namespace RuvoHarness
