/*
 * Checks the helpers that turn settings and conversation data into details of a request: reasoning
 * modes and token budgets, prompt cache keys, cache markers on tools, and a few lookups. The tests
 * call them directly with literal inputs, often from a table, and share no state. Many cases
 * differ only in letter case or spacing, because some texts are compared exactly while others are
 * trimmed or folded first.
 */
#include <RuvoHarnessGateway/Clients/CachingAndReasoning.hpp>
#include <RuvoHarnessGateway/Clients/PromptCacheKey.hpp>
#include <RuvoHarnessGateway/Clients/PromptCachingMode.hpp>
#include <RuvoHarnessGateway/Clients/ReasoningMode.hpp>
#include <RuvoHarnessGateway/Clients/WireShape.hpp>

#include <gtest/gtest.h>

#include <array>

namespace RuvoHarnessGateway {
namespace {

using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;

// Surrounding whitespace is trimmed in every case, but letter case is ignored only for "off":
// "OFF" switches reasoning off, while "High" stays an effort of its own, distinct from high.
// "offline" shows that the whole word has to match.
TEST(ReasoningSettings, ConfigurationTextsParseAsModes) {
    const struct {
        std::optional<std::string> text;
        ReasoningMode expected;
    } cases[] = {
        {std::nullopt, ReasoningMode::auto_()},
        {"", ReasoningMode::auto_()},
        {" \t\n ", ReasoningMode::auto_()},
        {"OFF", ReasoningMode::off()},
        {"  off\n", ReasoningMode::off()},
        {"  high ", ReasoningMode::effort(ReasoningEffort::high)},
        {"High", ReasoningMode::effort(ReasoningEffort("High"))},
        {"offline", ReasoningMode::effort(ReasoningEffort("offline"))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReasoningMode(c.text), c.expected) << c.text.value_or("<absent>");
    }
    // Off and auto both request no effort, so requestedEffort cannot tell them apart;
    // replaysHistory can, being false for off alone among the modes tried here.
    EXPECT_FALSE(ReasoningMode::off().requestedEffort());
    EXPECT_FALSE(ReasoningMode::auto_().requestedEffort());
    EXPECT_EQ(ReasoningMode::effort(ReasoningEffort::low).requestedEffort(), ReasoningEffort::low);
    EXPECT_FALSE(ReasoningMode::off().replaysHistory());
    EXPECT_TRUE(ReasoningMode::auto_().replaysHistory());
    EXPECT_TRUE(ReasoningMode::effort(ReasoningEffort("x")).replaysHistory());
    EXPECT_NE(ReasoningMode::effort(ReasoningEffort::high), ReasoningMode::effort(ReasoningEffort("HIGH")));
}

TEST(ReasoningSettings, BudgetsCompareEffortsExactly) {
    // Text that is not one of the known efforts gets 4096, the same as medium. "HIGH" therefore
    // yields 4096 and not the 8192 of "high".
    const std::pair<const char*, std::int64_t> cases[] = {{"minimal", 1024}, {"low", 2048},    {"medium", 4096},
                                                          {"high", 8192},    {"xhigh", 16384}, {"max", 24576},
                                                          {"HIGH", 4096},    {"", 4096}};
    for (const auto& [effort, tokens] : cases) {
        EXPECT_EQ(thinkingBudgetTokens(ReasoningEffort(effort)), tokens) << effort;
    }
}

// Replacement works on characters as a reader sees them, not on bytes or code points. The flag is
// two code points in eight bytes and still becomes a single "-", as does the pair \r\n, while the
// space and the slash in "chat 42/a.b" each get their own.
TEST(PromptCacheKeys, KeepTheAlphabetAndReplaceEachOtherCharacterOnce) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "ruvo-v1:"},
        {"chat 42/a.b", "ruvo-v1:chat-42-a.b"},
        {"a:b-c_d.e", "ruvo-v1:a:b-c_d.e"},
        {"\xC3\xA9", "ruvo-v1:-"},                                     // é precomposed
        {"e\xCC\x81x", "ruvo-v1:-x"},                                  // e + combining acute is one character
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "ruvo-v1:-"},             // a flag
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "ruvo-v1:-"}, // a ZWJ sequence
        {"a\r\nb", "ruvo-v1:a-b"},
    };
    for (const auto& [input, key] : cases) {
        EXPECT_EQ(PromptCacheKey::make(input), key) << input;
    }
    // Only 120 of the 200 characters remain after the eight-character prefix, which makes the key
    // 128 characters long.
    const std::string key = PromptCacheKey::make(std::string(200, 'z'));
    EXPECT_EQ(key, "ruvo-v1:" + std::string(120, 'z'));
}

TEST(PromptCacheMarkers, OnlyTheLastToolIsMarkedWhereItsShapeSays) {
    const JSONValue marker = ephemeralCacheControl();
    EXPECT_EQ(marker, JSONValue(JSONValue::Object{{"type", "ephemeral"}}));
    EXPECT_TRUE(markingLastToolForCaching({}).empty());

    // When the last entry is not an object the list comes back unchanged; the marker does not move
    // to the object before it.
    const std::vector<JSONValue> endsInText{JSONValue::Object{{"name", "a"}}, "text"};
    EXPECT_EQ(markingLastToolForCaching(endsInText), endsInText);

    const JSONValue first = JSONValue::Object{{"name", "first"}};
    // An object under "function" receives the marker inside it, next to the name, and the outer
    // object and the first tool stay as they were.
    const auto wrapped = markingLastToolForCaching(
        {first, JSONValue::Object{{"function", JSONValue::Object{{"name", "f"}}}, {"type", "function"}}});
    EXPECT_EQ(wrapped[0], first);
    EXPECT_EQ(wrapped[1], JSONValue(JSONValue::Object{
                              {"function", JSONValue::Object{{"cache_control", marker}, {"name", "f"}}},
                              {"type", "function"},
                          }));

    // Here "function" holds text, so the tool counts as flat: the marker goes on the top level and
    // replaces the value 1 already stored there.
    const auto flat = markingLastToolForCaching({JSONValue::Object{{"function", "text"}, {"cache_control", 1}}});
    EXPECT_EQ(flat[0], JSONValue(JSONValue::Object{{"cache_control", marker}, {"function", "text"}}));
}

TEST(SharedRoutines, LastAssistantAndPhraseSearch) {
    const auto message = [](ConversationMessage::Role role) { return ConversationMessage(role, {}); };
    using Role = ConversationMessage::Role;
    EXPECT_FALSE(lastAssistantIndex(std::vector<ConversationMessage>{}));
    // The search has to pass over the trailing user message to find position 1; without an
    // assistant message the result is empty, not zero.
    EXPECT_EQ(lastAssistantIndex(std::vector{message(Role::user), message(Role::assistant), message(Role::user)}), 1u);
    EXPECT_FALSE(lastAssistantIndex(std::vector{message(Role::user), message(Role::user)}));

    const std::array<std::string_view, 2> phrases{"invalid", "missing"};
    EXPECT_TRUE(containsAny(phrases, "a missing signature"));
    // The phrase search respects letter case, so "Invalid" does not match "invalid".
    EXPECT_FALSE(containsAny(phrases, "Invalid"));
    EXPECT_FALSE(containsAny({}, "anything"));
}

// A wire shape can be made from any text and equals a named one only when the spelling matches
// exactly, capitals included.
TEST(WireShapes, CompareByExactText) {
    EXPECT_EQ(WireShape("anthropic-messages"), WireShape::anthropicMessages);
    EXPECT_NE(WireShape("Anthropic-Messages"), WireShape::anthropicMessages);
    EXPECT_EQ(WireShape::openAIResponses.rawValue, "openai-responses");
    // Turning caching on does not force it: true leaves the decision to the model, and only false
    // settles the matter.
    EXPECT_EQ(promptCachingMode(true), PromptCachingMode::inferFromModel);
    EXPECT_EQ(promptCachingMode(false), PromptCachingMode::disabled);
}

} // namespace
} // namespace RuvoHarnessGateway
