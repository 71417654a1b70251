/*
 * Pins the exact JSON that AnthropicRequestEncoder writes, mostly by comparing whole bodies as
 * strings. Small builders create minimal requests and blocks, so that each test varies one aspect:
 * cache marks, tool choice, thinking settings, images or tool results. Further tests cover
 * replayableMessages, which decides whose reasoning may go back to the model, and the placeholder
 * for messages left without content. Because strings are compared, key order and slash escaping
 * are part of what is checked.
 */
#include "WireFixtures.hpp"

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesCompat.hpp>
#include <RuvoHarnessGateway/Anthropic/AnthropicRequestEncoder.hpp>

#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Foundation/Base64.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace RuvoHarnessGateway {
namespace {

using namespace WireFixtures;

using RuvoHarness::APIMessageRequest;
using RuvoHarness::ContentBlock;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using RuvoHarness::ReasoningBlock;
using RuvoHarness::TextBlock;
using RuvoHarness::ToolChoice;
using RuvoHarness::ToolResult;
using RuvoHarness::ToolResultBlock;
using RuvoHarness::ToolUseBlock;

// Has no system prompt and no tools, so the encoded body shrinks to max_tokens, messages, model
// and stream. Tests then add just the member they are about.
APIMessageRequest messagesRequest(std::vector<ConversationMessage> messages, std::string modelID = "m",
                                  std::int64_t maxTokens = 1024) {
    return APIMessageRequest{RuvoHarness::Model("Anthropic", RuvoHarness::WireModelID(std::move(modelID)), 200000),
                             std::move(messages),
                             std::nullopt,
                             maxTokens,
                             {},
                             ToolChoice::auto_()};
}

// Builds a reasoning block whose raw JSON is what gets sent. Passing another wire format marks the
// block as coming from a different API, which the encoder must not send.
ContentBlock thinking(std::string signature, std::string wireFormat = "anthropic.messages") {
    return ReasoningBlock{
        "t", std::move(wireFormat),
        JSONValue(Object{{"signature", std::move(signature)}, {"thinking", "t"}, {"type", "thinking"}})};
}

// The description is the first letter in upper case, so tool("a") is described as "A". That keeps
// the expected JSON short.
JSONValue tool(const std::string& name) {
    return Object{{"description", std::string(1, static_cast<char>(std::toupper(name[0])))},
                  {"input_schema", Object{{"type", "object"}}},
                  {"name", name}};
}

// With the defaults, the body carries neither cache marks nor thinking members, so a test names
// only the mode it wants to see at work.
std::string encodeAnthropic(const APIMessageRequest& request, PromptCachingMode caching = PromptCachingMode::disabled,
                            ReasoningMode reasoning = ReasoningMode::auto_()) {
    return AnthropicRequestEncoder(caching, std::move(reasoning)).encode(request);
}

// Moves on by one character after each match, so overlapping matches count as well: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// An empty system prompt is treated like an absent one, but a single space is kept and sent as a
// text block.
TEST(AnthropicRequestBody, AlwaysCarriesModelLimitAndStream) {
    EXPECT_EQ(encodeAnthropic(messagesRequest({})), R"({"max_tokens":1024,"messages":[],"model":"m","stream":true})");

    auto blank = messagesRequest({});
    blank.systemPrompt = "";
    EXPECT_EQ(encodeAnthropic(blank), R"({"max_tokens":1024,"messages":[],"model":"m","stream":true})");
    blank.systemPrompt = " ";
    EXPECT_EQ(encodeAnthropic(blank),
              R"({"max_tokens":1024,"messages":[],"model":"m","stream":true,"system":[{"text":" ","type":"text"}]})");
}

// The conversation has three messages and two tools, so a mark on the wrong message or tool would
// differ from the golden file.
TEST(AnthropicRequestBody, CachingMarksSystemLastToolAndLastMessage) {
    auto cached = messagesRequest({message(Role::user, {text("Hi")}), message(Role::assistant, {text("Hello")}),
                                   message(Role::user, {text("Use a/b")})},
                                  "claude-sonnet-4-5-20250929");
    cached.systemPrompt = "Be brief.";
    cached.tools = {tool("a"), tool("b")};

    const std::string golden = readFile(std::string(RUVO_TEST_DIR) + "/Golden/anthropic-cached-request.json");
    EXPECT_EQ(encodeAnthropic(cached, PromptCachingMode::enabled), golden);
    // For this Claude model id, inferring from the model must give the same bytes as switching
    // caching on.
    EXPECT_EQ(encodeAnthropic(cached, PromptCachingMode::inferFromModel), golden);
    // One mark each for the system prompt, the last tool and the last message.
    EXPECT_EQ(occurrences(golden, "cache_control"), 3u);

    const std::string plain = encodeAnthropic(cached, PromptCachingMode::disabled);
    EXPECT_EQ(occurrences(plain, "cache_control"), 0u);
    // Guards the slash escaping in ordinary text: "a/b" is written as "a\/b".
    EXPECT_NE(plain.find(R"("text":"Use a\/b")"), plain.npos);
}

// Reasoning blocks and empty text do not take the cache mark, so it moves back to the nearest
// earlier block that can. When the message holds only reasoning, no mark is written at all.
TEST(AnthropicRequestBody, TheLastMessageMarksItsLastQualifyingBlock) {
    const ContentBlock useBlock = ToolUseBlock{"t1", {}, "run"};
    const ContentBlock redacted =
        ReasoningBlock{"", "anthropic.messages", JSONValue(Object{{"data", "x"}, {"type", "redacted_thinking"}})};
    const struct {
        const char* name;
        std::vector<ContentBlock> content;
        const char* expected;
    } cases[] = {
        {"text before thinking",
         {text("a"), thinking("s")},
         R"([{"cache_control":{"type":"ephemeral"},"text":"a","type":"text"},{"signature":"s","thinking":"t","type":"thinking"}])"},
        {"tool use before empty text",
         {useBlock, text("")},
         R"([{"cache_control":{"type":"ephemeral"},"id":"t1","input":{},"name":"run","type":"tool_use"},{"text":"","type":"text"}])"},
        {"only reasoning",
         {thinking("s"), redacted},
         R"([{"signature":"s","thinking":"t","type":"thinking"},{"data":"x","type":"redacted_thinking"}])"},
    };
    for (const auto& c : cases) {
        // The first message has text that could take a mark, yet the expected body leaves it
        // unmarked: only the last message is considered.
        const std::string body =
            encodeAnthropic(messagesRequest({message(Role::user, {text("q")}), message(Role::assistant, c.content)}),
                            PromptCachingMode::enabled);
        EXPECT_EQ(body, std::string(R"({"max_tokens":1024,"messages":[{"content":[{"text":"q","type":"text"}],)") +
                            R"("role":"user"},{"content":)" + c.expected +
                            R"(,"role":"assistant"}],"model":"m","stream":true})")
            << c.name;
    }
}

// A tool choice without tools is dropped, whichever choice was set. Note that required() is
// written as "any" on this wire.
TEST(AnthropicRequestBody, ToolChoiceIsWrittenOnlyWithTools) {
    const std::pair<ToolChoice, const char*> cases[] = {
        {ToolChoice::auto_(), R"({"type":"auto"})"},
        {ToolChoice::none(), R"({"type":"none"})"},
        {ToolChoice::required(), R"({"type":"any"})"},
        {ToolChoice::tool("a"), R"({"name":"a","type":"tool"})"},
    };
    for (const auto& [choice, expected] : cases) {
        auto withTools = messagesRequest({});
        withTools.tools = {tool("a")};
        withTools.toolChoice = choice;
        EXPECT_EQ(encodeAnthropic(withTools),
                  std::string(R"({"max_tokens":1024,"messages":[],"model":"m","stream":true,)") + R"("tool_choice":)" +
                      expected + R"(,"tools":[{"description":"A","input_schema":{"type":"object"},"name":"a"}]})");
        auto without = messagesRequest({});
        without.toolChoice = choice;
        EXPECT_EQ(encodeAnthropic(without), R"({"max_tokens":1024,"messages":[],"model":"m","stream":true})");
    }
}

TEST(AnthropicRequestBody, ThinkingFollowsTheModelFamilyAndVersion) {
    const auto effort = [](const char* e) { return ReasoningMode::effort(ReasoningEffort(e)); };
    // Where a budget is written, it is the smaller of the effort's budget and max_tokens minus
    // 512, and it is left out below 1024. For "high", 1535 leaves 1023 and writes nothing, 1536
    // leaves 1024, and 8704 leaves exactly 8192. For "max", 20000 gives 19488. Newer models get
    // adaptive thinking with an effort instead. How "off" is expressed depends on family and
    // version, and ids without a recognised version, such as "claude-latest", get nothing for it.
    const struct {
        const char* model;
        ReasoningMode reasoning;
        std::int64_t maxTokens;
        const char* members; // the thinking members after "stream":true
    } cases[] = {
        {"claude-3-5-sonnet-20241022", effort("high"), 20000, R"(,"thinking":{"budget_tokens":8192,"type":"enabled"})"},
        {"claude-sonnet-4-5-20250929", effort("high"), 1535, ""},
        {"claude-sonnet-4-5-20250929", effort("high"), 1536, R"(,"thinking":{"budget_tokens":1024,"type":"enabled"})"},
        {"claude-sonnet-4-5-20250929", effort("high"), 8704, R"(,"thinking":{"budget_tokens":8192,"type":"enabled"})"},
        {"claude-sonnet-4-5-20250929", effort("max"), 20000, R"(,"thinking":{"budget_tokens":19488,"type":"enabled"})"},
        {"claude-sonnet-4-5-20250929", ReasoningMode::off(), 20000, ""},
        {"claude-opus-4-20250514", effort("high"), 8704, R"(,"thinking":{"budget_tokens":8192,"type":"enabled"})"},
        {"claude-opus-4-7", effort("minimal"), 1024,
         R"(,"output_config":{"effort":"low"},"stream":true,"thinking":{"display":"summarized","type":"adaptive"})"},
        {"claude-opus-4-7", effort("high"), 1024,
         R"(,"output_config":{"effort":"high"},"stream":true,"thinking":{"display":"summarized","type":"adaptive"})"},
        {"claude-opus-4-7", ReasoningMode::off(), 1024, R"(,"thinking":{"type":"disabled"})"},
        {"CLAUDE-OPUS-4-7", ReasoningMode::off(), 1024, R"(,"thinking":{"type":"disabled"})"},
        {"claude-opus-4-7", ReasoningMode::auto_(), 1024, ""},
        {"claude-opus-5", ReasoningMode::off(), 1024, R"(,"output_config":{"effort":"low"},"stream":true)"},
        {"claude-sonnet-5-5", ReasoningMode::off(), 1024, R"(,"thinking":{"type":"between_tools"})"},
        {"claude-sonnet-5-6", ReasoningMode::off(), 1024, R"(,"output_config":{"effort":"low"},"stream":true)"},
        {"claude-haiku-5-5", ReasoningMode::off(), 1024, R"(,"thinking":{"type":"disabled"})"},
        {"claude-haiku-5-6", ReasoningMode::off(), 1024, R"(,"output_config":{"effort":"low"},"stream":true)"},
        {"claude-7", ReasoningMode::off(), 1024, R"(,"output_config":{"effort":"low"},"stream":true)"},
        {"claude-7", effort("Max"), 1024,
         R"(,"output_config":{"effort":"Max"},"stream":true,"thinking":{"display":"summarized","type":"adaptive"})"},
        {"gpt-4o", ReasoningMode::off(), 1024, ""},
        {"gpt-4o", effort("high"), 1024,
         R"(,"output_config":{"effort":"high"},"stream":true,"thinking":{"display":"summarized","type":"adaptive"})"},
        {"claude-latest", ReasoningMode::off(), 1024, ""},
    };
    for (const auto& c : cases) {
        // The comparison covers the whole body, so a row with empty members also proves that no
        // thinking setting slipped in.
        std::string expected =
            R"({"max_tokens":)" + std::to_string(c.maxTokens) + R"(,"messages":[],"model":")" + c.model + R"(")";
        const std::string members = c.members;
        // Members that sort before "stream" carry their own "stream":true.
        expected += members.find(R"("stream")") != members.npos ? members : R"(,"stream":true)" + members;
        expected += "}";
        EXPECT_EQ(encodeAnthropic(messagesRequest({}, c.model, c.maxTokens), PromptCachingMode::disabled, c.reasoning),
                  expected)
            << c.model << " " << c.maxTokens;
    }
}

// Creates an assistant message that carries the provider and model it came from, which is what the
// replay filter compares. The provider is optional so that absent and empty can be tested
// separately.
ConversationMessage reply(std::vector<ContentBlock> content, std::optional<std::string> provider,
                          std::string requestedModel) {
    ConversationMessage m = message(Role::assistant, std::move(content));
    RuvoHarness::ModelContext context;
    context.provider = std::move(provider);
    context.requestedModel = std::move(requestedModel);
    RuvoHarness::MessageOrigin origin;
    origin.source = RuvoHarness::MessageOrigin::Source::model;
    origin.model = std::move(context);
    m.origin = std::move(origin);
    return m;
}

// Counts blocks instead of comparing them, since the filter tests only ask whether reasoning was
// kept.
std::size_t reasoningCount(const ConversationMessage& m) {
    return std::ranges::count_if(m.content, &ContentBlock::isReasoning);
}

// Reasoning survives only in the latest assistant reply, and only when replay is on and the
// reply's origin does not contradict the target model. An absent or empty origin value counts as
// no contradiction.
TEST(AnthropicReplayFilter, OnlyTheLatestReplyOfTheSameModelKeepsItsReasoning) {
    const RuvoHarness::Model opus("Anthropic", RuvoHarness::WireModelID("claude-opus-4-7"), 200000);
    // Both replies contain reasoning and text. The older one always matches the target model, so
    // losing its reasoning can only be due to its age; the newer one takes the origin under test.
    const auto history = [](std::optional<std::string> provider, std::string requested) {
        return std::vector<ConversationMessage>{
            message(Role::user, {text("q1")}),
            reply({thinking("s1"), text("a1")}, "anthropic", "claude-opus-4-7"),
            message(Role::user, {text("q2")}),
            reply({thinking("s2"), text("a2")}, std::move(provider), std::move(requested)),
            message(Role::user, {text("q3")}),
        };
    };
    // The provider is compared without regard to case, while the requested model must match
    // exactly: "ANTHROPIC" keeps the reasoning and "Claude-Opus-4-7" loses it.
    const struct {
        const char* name;
        std::optional<std::string> provider;
        std::string requestedModel;
        bool replays;
        bool lastKeeps;
    } cases[] = {
        {"same model", "anthropic", "claude-opus-4-7", true, true},
        {"provider compared lower-cased", "ANTHROPIC", "claude-opus-4-7", true, true},
        {"empty provider not compared", "", "claude-opus-4-7", true, true},
        {"absent provider not compared", std::nullopt, "claude-opus-4-7", true, true},
        {"empty requested model not compared", "anthropic", "", true, true},
        {"other provider", "openai", "claude-opus-4-7", true, false},
        {"model switch", "anthropic", "claude-sonnet-5-5", true, false},
        {"requested model compared exactly", "anthropic", "Claude-Opus-4-7", true, false},
        {"reasoning off", "anthropic", "claude-opus-4-7", false, false},
    };
    for (const auto& c : cases) {
        const auto kept = replayableMessages(history(c.provider, c.requestedModel), opus, c.replays);
        // Filtering removes blocks, not messages, so the positions used below stay valid.
        ASSERT_EQ(kept.size(), 5u);
        EXPECT_EQ(reasoningCount(kept[1]), 0u) << c.name;
        EXPECT_EQ(reasoningCount(kept[3]), c.lastKeeps ? 1u : 0u) << c.name;
        // The reply's text must remain even where its reasoning is removed.
        EXPECT_EQ(kept[3].content.back(), text("a2")) << c.name;
    }

    // A message without an origin keeps its reasoning, and so does one whose origin names no
    // model, as the second check shows.
    std::vector<ConversationMessage> noOrigin{message(Role::assistant, {thinking("s")})};
    EXPECT_EQ(reasoningCount(replayableMessages(noOrigin, opus, true)[0]), 1u);
    noOrigin[0].origin = RuvoHarness::MessageOrigin{};
    EXPECT_EQ(reasoningCount(replayableMessages(noOrigin, opus, true)[0]), 1u);
}

TEST(AnthropicReplayFilter, OnlyOwnObjectReasoningIsSentAndAnEmptyMessageGetsAPlaceholder) {
    // Has the right wire format, but its raw JSON is a string and not an object, so it cannot be
    // sent as a content block.
    const ContentBlock notAnObject = ReasoningBlock{"t", "anthropic.messages", JSONValue("raw")};
    const ContentBlock noRaw = ReasoningBlock{"t", "anthropic.messages", std::nullopt};
    // Each of the three messages loses its whole content: reasoning from another wire, reasoning
    // without a usable object, and an unknown block. The placeholder text keeps them in the
    // conversation with their roles, so no content array is sent empty.
    const std::string body = encodeAnthropic(messagesRequest(
        {message(Role::assistant, {thinking("s", "openai.responses")}), message(Role::assistant, {notAnObject, noRaw}),
         message(Role::user, {RuvoHarness::UnknownBlock{"kind", "{}"}})}));
    EXPECT_EQ(body, R"({"max_tokens":1024,"messages":[)"
                    R"({"content":[{"text":"[no content for this wire]","type":"text"}],"role":"assistant"},)"
                    R"({"content":[{"text":"[no content for this wire]","type":"text"}],"role":"assistant"},)"
                    R"({"content":[{"text":"[no content for this wire]","type":"text"}],"role":"user"}],)"
                    R"("model":"m","stream":true})");
}

// Declares image/png for whichever file is named. The tests expect other media types for other
// files, which shows that the declared type is not what gets written.
ContentBlock image(const std::string& file) {
    return RuvoHarness::BinaryReferenceBlock{
        "image/png", RuvoHarness::FileURLRef(Platform::Foundation::URL::fileURL(fixturePath(file))), std::nullopt};
}

/// The file's base64 as the body writes it, "/" escaped.
std::string base64Of(const std::string& file) {
    const std::string bytes = readFile(fixturePath(file));
    std::string escaped;
    // The base64 alphabet contains "/", which the body writer escapes, so "ab/c" has to be
    // expected as "ab\/c".
    for (const char c : Platform::Foundation::base64Encoded(
             std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
        escaped += c == '/' ? std::string("\\/") : std::string(1, c);
    }
    return escaped;
}

// The media type has to follow the file's content, and the data must be the file's bytes
// unchanged.
TEST(AnthropicRequestBody, ImagesAreReadFromTheirFilesByTheirSignature) {
    const std::pair<const char*, const char*> cases[] = {
        {"image.png", "image\\/png"},
        {"image.jpg", "image\\/jpeg"},
        {"image.gif", "image\\/gif"},
        {"image.webp", "image\\/webp"},
    };
    for (const auto& [file, mediaType] : cases) {
        EXPECT_EQ(encodeAnthropic(messagesRequest({message(Role::user, {image(file)})})),
                  std::string(R"({"max_tokens":1024,"messages":[{"content":[{"source":{"data":")") + base64Of(file) +
                      R"(","media_type":")" + mediaType +
                      R"(","type":"base64"},"type":"image"}],"role":"user"}],"model":"m","stream":true})")
            << file;
    }
    // A file that is not a supported image and a file that does not exist are handled alike: the
    // block becomes the text "[image]" and the encoding goes on instead of failing.
    for (const char* file : {"document.pdf", "missing.png"}) {
        EXPECT_EQ(encodeAnthropic(messagesRequest({message(Role::user, {image(file)})})),
                  R"({"max_tokens":1024,"messages":[{"content":[{"text":"[image]","type":"text"}],"role":"user"}],)"
                  R"("model":"m","stream":true})")
            << file;
    }
}

// The call id contains a slash so that the escaping of tool_use_id is checked along with the rest.
std::string toolResultBody(ToolResultBlock::Status status, std::vector<ToolResult> parts) {
    return encodeAnthropic(messagesRequest(
        {message(Role::user, {ToolResultBlock("call/1", std::move(status), std::move(parts), std::nullopt)})}));
}

// Text and JSON parts are joined into one string, and an image among the parts switches the
// content to an array of blocks.
TEST(AnthropicRequestBody, ToolResultsAreTextUnlessAPartIsAnImage) {
    const std::string head = R"({"max_tokens":1024,"messages":[{"content":[{"content":)";
    // Completes the body after the content value; the flag is passed as JSON text, "true" or
    // "false".
    const auto tail = [](const char* isError) {
        return std::string(R"(,"is_error":)") + isError +
               R"(,"tool_use_id":"call\/1","type":"tool_result"}],"role":"user"}],"model":"m","stream":true})";
    };
    const auto success = ToolResultBlock::Status::success();
    // Without parts the content is an empty string rather than an empty array.
    EXPECT_EQ(toolResultBody(success, {}), head + R"("")" + tail("false"));
    // Text parts are joined with a newline. A cancelled result is flagged as an error, and so is
    // an interrupted one below, even with no text to explain it.
    EXPECT_EQ(toolResultBody(ToolResultBlock::Status::cancelled(), {ToolResult::text("a"), ToolResult::text("b")}),
              head + R"("a\nb")" + tail("true"));
    EXPECT_EQ(toolResultBody(ToolResultBlock::Status::interrupted(), {}), head + R"("")" + tail("true"));

    // The tool-result writer leaves "/" bare; the body writer then escapes the text once.
    const ToolResult json = ToolResult::json(Object{{"z", 1}, {"path", "a/b"}});
    // The object becomes text inside a string, so its quotes are escaped, and "path" comes before
    // "z" because keys are sorted.
    EXPECT_EQ(toolResultBody(success, {json}), head + R"("{\"path\":\"a\/b\",\"z\":1}")" + tail("false"));
    // With an image present each part becomes its own block in the original order. The unsupported
    // document turns into "[image]" and the unknown part into "[unsupported content]", so no part
    // disappears silently.
    EXPECT_EQ(
        toolResultBody(success, {ToolResult::text("see"), json,
                                 ToolResult::image(*image("image.gif").as<RuvoHarness::BinaryReferenceBlock>()),
                                 ToolResult::image(*image("document.pdf").as<RuvoHarness::BinaryReferenceBlock>()),
                                 ToolResult::unknown(RuvoHarness::UnknownBlock{"kind", "{}"})}),
        head + R"([{"text":"see","type":"text"},{"text":"{\"path\":\"a\/b\",\"z\":1}","type":"text"},)" +
            R"({"source":{"data":")" + base64Of("image.gif") +
            R"(","media_type":"image\/gif","type":"base64"},"type":"image"},{"text":"[image]","type":"text"},)" +
            R"({"text":"[unsupported content]","type":"text"}])" + tail("false"));
}

// JSON cannot express NaN, so the encoder has to throw instead of writing a substitute value into
// the tool input.
TEST(AnthropicRequestBody, ANumberThatIsNotFiniteFailsTheEncoding) {
    auto failing = messagesRequest({message(Role::assistant, {ToolUseBlock{"t", Object{{"x", std::nan("")}}, "run"}})});
    EXPECT_ANY_THROW((void)encodeAnthropic(failing));
}

} // namespace
} // namespace RuvoHarnessGateway
