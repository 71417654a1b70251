/*
 * Exercises the OpenAI completions wire in both directions. Request tests encode a message list
 * and compare the JSON byte for byte, so member order and escaping are part of what they pin.
 * Aggregation tests feed chunks straight into a stateful aggregator and check the text deltas, the
 * final message, the usage and the errors. The loopback tests join both halves: a local server
 * answers a real client with a fixed event stream, and the request it received is inspected
 * afterwards.
 */
#include "WireFixtures.hpp"

#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarnessGateway/OpenAIAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/OpenAICompletions/OpenAICompletionsAdapter.hpp>
#include <RuvoHarnessGateway/OpenAICompletions/OpenAIStreamAggregator.hpp>
#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Foundation/Base64.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>

namespace RuvoHarnessGateway {
namespace {

using namespace WireFixtures;

using RuvoHarness::APIMessageRequest;
using RuvoHarness::APIStreamEvent;
using RuvoHarness::ContentBlock;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using RuvoHarness::TextBlock;
using RuvoHarness::ToolChoice;
using RuvoHarness::ToolResult;
using RuvoHarness::ToolResultBlock;
using RuvoHarness::ToolUseBlock;

/// The file's base64 as the body writes it, "/" escaped.
std::string escapedBase64(const std::string& name) {
    const std::string bytes = readFile(fixturePath(name));
    std::string escaped;
    for (const char c : Platform::Foundation::base64Encoded(
             std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
        // The encoder writes "/" as "\/", and base64 text can contain that character, so the
        // expected body needs the same escape to match exactly.
        escaped += c == '/' ? std::string("\\/") : std::string(1, c);
    }
    return escaped;
}

// The model id "gpt-x" and the limit 512 are repeated in the expected head and tail strings below;
// change them together.
APIMessageRequest completionsRequest(std::vector<ConversationMessage> messages,
                                     RuvoHarness::ModelVendor vendor = "OpenAI") {
    return APIMessageRequest{RuvoHarness::Model(std::move(vendor), RuvoHarness::WireModelID("gpt-x"), 128000),
                             std::move(messages),
                             std::nullopt,
                             512,
                             {},
                             ToolChoice::auto_()};
}

RuvoHarness::BinaryReferenceBlock imageFile(const std::string& name) {
    return {std::nullopt, RuvoHarness::FileURLRef(Platform::Foundation::URL::fileURL(fixturePath(name))), std::nullopt};
}

// The defaults give the smallest body: no cache markers, no usage option and no reasoning member.
// A test passes only the setting it is about.
std::string encodeCompletions(const APIMessageRequest& request, PromptCachingMode caching = PromptCachingMode::disabled,
                              bool usage = false, ReasoningMode reasoning = ReasoningMode::auto_()) {
    return OpenAIRequestEncoder(caching, usage, std::move(reasoning)).encode(request);
}

// Object members are written in alphabetical order. The tail therefore fits only when nothing
// sorts after "messages" except "model" and "stream"; a body with "reasoning_effort" or "tools"
// has to spell out its own ending.
const std::string completionsHead = R"({"max_completion_tokens":512,"messages":[)";
const std::string completionsTail = R"(],"model":"gpt-x","stream":true})";

TEST(OpenAICompletionsBody, TopLevelMembersAppearOnlyWhenAsked) {
    // The request carries the automatic tool choice, yet without tools no "tool_choice" is
    // written.
    EXPECT_EQ(encodeCompletions(completionsRequest({})), completionsHead + completionsTail);

    auto withOptions = completionsRequest({});
    withOptions.systemPrompt = "Sys a/b";
    // Entries that are not objects are dropped one by one, but the list was not empty, so "tools"
    // still appears as [] and the tool choice is written too.
    withOptions.tools = {JSONValue("not a tool"), 3};
    withOptions.toolChoice = ToolChoice::tool("t");
    EXPECT_EQ(
        encodeCompletions(withOptions, PromptCachingMode::disabled, true, ReasoningMode::effort(ReasoningEffort::high)),
        completionsHead + R"({"content":[{"text":"Sys a\/b","type":"text"}],"role":"system"}],"model":"gpt-x",)" +
            R"("reasoning_effort":"high","stream":true,"stream_options":{"include_usage":true},)" +
            R"("tool_choice":{"function":{"name":"t"},"type":"function"},"tools":[]})");

    auto tools = completionsRequest({});
    // Absent members get defaults: an empty name, an empty description and {} for the parameters.
    // "extra" is not forwarded, while the numeric description passes through as 7 without a type
    // check.
    tools.tools = {Object{{"name", "grep"}, {"input_schema", Object{{"type", "object"}}}, {"extra", 1}},
                   Object{{"description", 7}}};
    tools.toolChoice = ToolChoice::required();
    // Reasoning that is switched off leaves "reasoning_effort" out instead of sending a value for
    // it.
    EXPECT_EQ(encodeCompletions(tools, PromptCachingMode::disabled, false, ReasoningMode::off()),
              completionsHead + R"(],"model":"gpt-x","stream":true,"tool_choice":"required","tools":[)" +
                  R"({"function":{"description":"","name":"grep","parameters":{"type":"object"}},"type":"function"},)" +
                  R"({"function":{"description":7,"name":"","parameters":{}},"type":"function"}]})");
}

TEST(OpenAICompletionsBody, AssistantMessagesJoinTextsAndCarryToolCalls) {
    // Reasoning is not sent back on this wire. A message left with nothing gets a placeholder
    // text, whereas one that still has a tool call gets null content.
    const ContentBlock reasoning = RuvoHarness::ReasoningBlock{"hm", "openai.completions", std::nullopt};
    const ContentBlock call = ToolUseBlock{"c1", Object{{"path", "a/b"}, {"deep", true}}, "scan"};
    EXPECT_EQ(encodeCompletions(completionsRequest({message(Role::assistant, {reasoning})})),
              completionsHead + R"({"content":"[no content for this wire]","role":"assistant"})" + completionsTail);
    // Arguments travel as JSON text inside a JSON string, so escaping happens twice: a/b becomes
    // a\/b in the inner text, and the outer string then writes it as a\\\/b. The members are also
    // sorted, which puts "deep" before "path".
    EXPECT_EQ(encodeCompletions(completionsRequest({message(Role::assistant, {reasoning, call})})),
              completionsHead + R"({"content":null,"role":"assistant","tool_calls":[{"function":{"arguments":)" +
                  R"("{\"deep\":true,\"path\":\"a\\\/b\"}","name":"scan"},"id":"c1","type":"function"}]})" +
                  completionsTail);
    // Neighbouring texts are joined with no separator; the space comes from the second block.
    EXPECT_EQ(encodeCompletions(completionsRequest({message(Role::assistant, {text("Hi"), text(" there")})})),
              completionsHead + R"({"content":"Hi there","role":"assistant"})" + completionsTail);
}

TEST(OpenAICompletionsBody, UserMessagesSplitIntoToolImageAndUserMessages) {
    // The PNG and the PDF take different paths: both leave an [image] line in the tool message,
    // but only the PNG is sent on as image data.
    const ContentBlock result =
        ToolResultBlock("c1", ToolResultBlock::Status::cancelled(),
                        {ToolResult::json(Object{{"p", "a/b"}}), ToolResult::image(imageFile("image.png")),
                         ToolResult::image(imageFile("document.pdf"))},
                        std::nullopt);
    // One user message becomes three. The tool message comes first although "look" precedes the
    // result, then the tool's image in a user message that names the call, then the remaining user
    // parts in their order. The empty text disappears, and the image that gives no data is
    // replaced by the text [image].
    const std::string body = encodeCompletions(completionsRequest({message(
        Role::user, {text("look"), result, imageFile("image.gif"), text(""), imageFile("missing.png"), text("!")})}));
    EXPECT_EQ(body, completionsHead +
                        R"({"content":"{\"p\":\"a\/b\"}\n[image]\n[image]","role":"tool","tool_call_id":"c1"},)" +
                        R"({"content":[{"text":"Image output from tool call c1:","type":"text"},)" +
                        R"({"image_url":{"url":"data:image\/png;base64,)" + escapedBase64("image.png") +
                        R"("},"type":"image_url"}],"role":"user"},)" +
                        R"({"content":[{"text":"look","type":"text"},{"image_url":{"url":"data:image\/gif;base64,)" +
                        escapedBase64("image.gif") +
                        R"("},"type":"image_url"},{"text":"[image]","type":"text"},{"text":"!","type":"text"}],)" +
                        R"("role":"user"})" + completionsTail);

    const ContentBlock seal = RuvoHarness::TurnSealBlock::cancelled(false);
    // Without images the content collapses to a plain string, so "a", "" and "b" give "ab". A
    // message holding only a turn seal is not dropped; it stays as a user message with empty
    // content.
    const std::string joined =
        encodeCompletions(completionsRequest({message(Role::user, {text("a"), text(""), text("b")}),
                                              message(Role::user, {seal}), message(Role::user, {result})}));
    // Only the start is compared, because the form of the tool message is already pinned above.
    EXPECT_TRUE(joined.starts_with(completionsHead + R"({"content":"ab","role":"user"},{"content":"","role":"user"},)" +
                                   R"({"content":"{\"p\")"))
        << joined;
}

TEST(OpenAICompletionsBody, CacheMarkersFollowTheModeAndTheVendor) {
    // The vendor spelled "Anthropic" is what switches markers on in the inferring mode, even
    // though the request goes out on the OpenAI wire.
    auto cached = completionsRequest({message(Role::user, {text("go")})}, "Anthropic");
    cached.systemPrompt = "S";
    cached.tools = {Object{{"name", "a"}}, Object{{"name", "b"}}};
    const std::string marked = encodeCompletions(cached, PromptCachingMode::inferFromModel);
    // A marked text has to stay an array of parts, since the marker sits on a part; the plain
    // string form used for "go" elsewhere would have no place for it.
    EXPECT_TRUE(marked.starts_with(
        completionsHead + R"({"content":[{"cache_control":{"type":"ephemeral"},"text":"S","type":"text"}],)" +
        R"("role":"system"},{"content":[{"cache_control":{"type":"ephemeral"},"text":"go",)" +
        R"("type":"text"}],"role":"user"}],"model")"))
        << marked;
    // The marker goes inside "function", on the last tool. Tool "a" has none, as the count of
    // three below confirms.
    EXPECT_NE(encodeCompletions(cached, PromptCachingMode::inferFromModel)
                  .find(R"({"function":{"cache_control":{"type":"ephemeral"},"description":"","name":"b")"),
              std::string::npos);

    const auto markers = [](const std::string& body) {
        std::size_t count = 0;
        // Starting one character past the last hit moves the search on; starting at the hit itself
        // would find it again forever.
        for (auto at = body.find("cache_control"); at != body.npos; at = body.find("cache_control", at + 1)) {
            ++count;
        }
        return count;
    };
    auto lower = cached;
    // The vendor comparison is case-sensitive: "anthropic" infers no caching. The enabled mode
    // ignores the vendor and marks three places: the system prompt, the last tool and the last
    // message.
    lower.model = RuvoHarness::Model("anthropic", RuvoHarness::WireModelID("gpt-x"), 1);
    EXPECT_EQ(markers(encodeCompletions(lower, PromptCachingMode::inferFromModel)), 0u);
    EXPECT_EQ(markers(encodeCompletions(lower, PromptCachingMode::enabled)), 3u);
    EXPECT_EQ(markers(encodeCompletions(cached, PromptCachingMode::disabled)), 0u);

    // A final tool message is marked on the message itself; so is an assistant's text.
    const ContentBlock result = ToolResultBlock("c1", ToolResultBlock::Status::success(), {}, std::nullopt);
    // A result without content is still sent, as an empty string, because the tool message is what
    // answers the call id.
    EXPECT_EQ(encodeCompletions(completionsRequest({message(Role::user, {result})}), PromptCachingMode::enabled),
              completionsHead +
                  R"({"cache_control":{"type":"ephemeral"},"content":"","role":"tool","tool_call_id":"c1"})" +
                  completionsTail);
    EXPECT_EQ(
        encodeCompletions(completionsRequest({message(Role::assistant, {text("ok")})}), PromptCachingMode::enabled),
        completionsHead + R"({"cache_control":{"type":"ephemeral"},"content":"ok","role":"assistant"})" +
            completionsTail);
}

// Passes the chunks to one aggregator in order and joins the events of all calls. The aggregator
// keeps its state between calls, so a test can feed it again and continue the same reply.
std::vector<APIStreamEvent> feedCompletions(OpenAIStreamAggregator& aggregator,
                                            const std::vector<std::string>& chunks) {
    std::vector<APIStreamEvent> events;
    for (const std::string& chunk : chunks) {
        for (auto& event : aggregator.handle(chunk)) {
            events.push_back(std::move(event));
        }
    }
    return events;
}

const RuvoHarness::Model gpt("OpenAI", RuvoHarness::WireModelID("gpt-x"), 128000);

// Wraps a delta in a chunk that has no finish reason.
std::string delta(const std::string& json) {
    return R"({"choices":[{"delta":)" + json + "}]}";
}

TEST(OpenAICompletionsAggregation, TextReasoningAndToolCallsFoldIntoOneMessage) {
    OpenAIStreamAggregator aggregator(gpt, "req_1");
    // Calls are keyed by index and come out in index order, although index 1 arrives first. Empty
    // id and name strings in a later fragment do not overwrite earlier ones, and the pieces {"a":
    // and  1} join before parsing. The fragment with index 2 never gets an id or a name and yields
    // no block. The later null finish reason does not erase "tool_calls".
    const auto events = feedCompletions(
        aggregator,
        {
            R"({"model":"gpt-x-2025","choices":[{"delta":{"role":"assistant","content":""}}]})",
            delta(R"({"reasoning_content":"Think. "})"),
            delta(R"({"content":"He"})"),
            delta(R"({"content":"llo"})"),
            delta(R"({"tool_calls":[{"index":1,"id":"c2","function":{"name":"second","arguments":""}}]})"),
            delta(R"({"tool_calls":[{"index":0,"id":"c1","function":{"name":"first","arguments":"{\"a\":"}}]})"),
            delta(R"({"tool_calls":[{"index":0,"id":"","function":{"name":"","arguments":" 1}"}}]})"),
            delta(R"({"tool_calls":[{"function":{"arguments":""}}, {"index":2,"function":{"arguments":"{}"}}]})"),
            R"({"choices":[{"delta":{},"finish_reason":"tool_calls"}]})",
            R"({"choices":[{"delta":{},"finish_reason":null}]})",
            "  [DONE] \t",
            "[DONE]",
        });
    // Only non-empty content gives live events. The empty first delta, the reasoning and the tool
    // fragments stay silent until the final message, and the second [DONE] does not complete the
    // reply again.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], APIStreamEvent::textDelta("He"));
    EXPECT_EQ(events[1], APIStreamEvent::textDelta("llo"));
    const auto* done = events[2].ifMessageComplete();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(aggregator.done());
    // Reasoning comes first, then text, then the calls. Empty argument text for "second" counts as
    // an empty object, not as a parse failure.
    const std::vector<ContentBlock> expected{
        RuvoHarness::ReasoningBlock{"Think. ", "openai.completions", std::nullopt},
        text("Hello"),
        ToolUseBlock{"c1", Object{{"a", 1}}, "first"},
        ToolUseBlock{"c2", {}, "second"},
    };
    EXPECT_EQ(done->message.content, expected);
    EXPECT_EQ(done->stopReason, "tool_calls");
    // The responding model is the one named in the stream, not the requested "gpt-x"; the request
    // id is the one given to the constructor.
    EXPECT_EQ(done->message.origin->model->respondingModel, "gpt-x-2025");
    EXPECT_EQ(done->message.origin->model->requestID, "req_1");
    EXPECT_EQ(done->message.origin->model->provider, "openai");
}

TEST(OpenAICompletionsAggregation, UsagePrefersTopLevelCacheCountsAndNeverGoesNegative) {
    // Cached tokens are taken out of the prompt count. The first row gives 100 - 30 = 70. In the
    // second the top-level 50 wins over the nested 30, giving 100 - 50 - 5 = 45. The third would
    // be 10 - 40 - 2 = -32 and is held at 0. A count that is not a number reads as 0.
    const std::pair<std::string, RuvoHarness::UsageSnapshot> cases[] = {
        {R"({"prompt_tokens":100,"completion_tokens":20,"prompt_tokens_details":{"cached_tokens":30}})",
         {70, 20, 30, 0, 0}},
        {R"({"prompt_tokens":100,"completion_tokens":20,"cache_read_input_tokens":50,)"
         R"("prompt_tokens_details":{"cached_tokens":30,"cache_creation_tokens":5}})",
         {45, 20, 50, 5, 0}},
        {R"({"prompt_tokens":10,"cache_read_input_tokens":40,"cache_creation_input_tokens":2,)"
         R"("completion_tokens_details":{"reasoning_tokens":4}})",
         {0, 0, 40, 2, 4}},
        {R"({"prompt_tokens_details":{"cached_tokens":"x"}})", {0, 0, 0, 0, 0}},
    };
    for (const auto& [usage, expected] : cases) {
        OpenAIStreamAggregator aggregator(gpt, std::nullopt);
        // The usage chunk has an empty "choices" list, so usage must be read even when there is no
        // delta. [DONE] then completes the message with no content and no finish reason.
        const auto events = feedCompletions(aggregator, {R"({"choices":[],"usage":)" + usage + "}", "[DONE]"});
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].ifMessageComplete()->usage, expected) << usage;
        EXPECT_TRUE(events[0].ifMessageComplete()->message.content.empty());
    }
}

TEST(OpenAICompletionsAggregation, UnusableArgumentsFailUnlessTheReplyWasCut) {
    // The argument text [1] is valid JSON but not an object, and is reported as unparseable with
    // its length of 3 bytes. With the reason "length" the same call is dropped silently, because a
    // reply cut by the token limit may end in the middle of its arguments.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"tool_calls", "Invalid OpenAI tool arguments: tool_call[run] arguments unparseable (3 bytes); "
                       "finish_reason=tool_calls"},
        {std::nullopt, "Invalid OpenAI tool arguments: tool_call[run] arguments unparseable (3 bytes); "
                       "finish_reason=nil"},
        {"length", ""},
    };
    for (const auto& [reason, error] : cases) {
        OpenAIStreamAggregator aggregator(gpt, std::nullopt);
        std::vector<std::string> chunks{
            delta(R"({"tool_calls":[{"index":0,"id":"c","function":{"name":"run","arguments":"[1]"}}]})")};
        if (reason) {
            chunks.push_back(R"({"choices":[{"delta":{},"finish_reason":")" + *reason + R"("}]})");
        }
        chunks.push_back("[DONE]");
        try {
            const auto events = feedCompletions(aggregator, chunks);
            // Reached only when nothing was thrown, so a row that expects an error fails here. In
            // the other direction, an unexpected throw for "length" fails the comparison with an
            // empty text in the handler.
            EXPECT_EQ(error, "");
            ASSERT_EQ(events.size(), 1u);
            EXPECT_TRUE(events[0].ifMessageComplete()->message.content.empty());
        } catch (const OpenAIAggregatorError& thrown) {
            EXPECT_EQ(thrown.description(), error);
        }
    }
}

TEST(OpenAICompletionsAggregation, ErrorsAndSkippedChunks) {
    OpenAIStreamAggregator aggregator(gpt, std::nullopt);
    // A [DONE] before any usable chunk completes nothing and leaves the aggregator open. Text that
    // is not JSON and values of the wrong shape are skipped without an error.
    EXPECT_TRUE(feedCompletions(aggregator, {"[DONE]\n", "not json", "[1]", R"({"choices":[1]})", R"({"choices":"x"})"})
                    .empty());
    EXPECT_FALSE(aggregator.done());
    // An "error" that is not an object is not an error chunk.
    EXPECT_EQ(feedCompletions(aggregator, {R"({"error":"text","choices":[{"delta":{"content":"a"}}]})"}),
              std::vector{APIStreamEvent::textDelta("a")});
    // An error object wins over the choices in the same chunk, so "b" is never delivered. Without
    // a message the description falls back to a fixed text.
    try {
        (void)aggregator.handle(R"({"error":{"type":"x"},"choices":[{"delta":{"content":"b"}}]})");
        ADD_FAILURE() << "no error";
    } catch (const OpenAIAggregatorError& error) {
        EXPECT_EQ(error.description(), "OpenAI API error: Unknown server error");
    }
    // The earlier failure does not silence the aggregator: a further error chunk throws again.
    EXPECT_THROW((void)aggregator.handle(R"({"error":{"message":"quota"}})"), OpenAIAggregatorError);
}

/// A loopback provider answering every POST with one body.
class CompletionsProvider {
public:
    // The handler is registered before the server starts, so the first request already finds it.
    // It captures this, which ties the handler to the object's address.
    explicit CompletionsProvider(std::string body) : body_(std::move(body)) {
        loopback_.server().Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // Handlers run on the server's threads while the test reads from its own, so the
                // list is locked. The lock covers only the append, not the building of the
                // response.
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            response.set_header("x-request-id", "req_c");
            response.set_content(body_, "text/event-stream");
        });
        loopback_.start();
    }
    std::string url(const std::string& path) { return loopback_.url(path); }
    // Returns a copy made under the lock. At least one request must have arrived, because back()
    // on an empty vector is undefined.
    httplib::Request lastRequest() {
        std::lock_guard lock(mutex_);
        return requests_.back();
    }

private:
    std::string body_;
    std::mutex mutex_;
    std::vector<httplib::Request> requests_;
    // Declared last, so it is destroyed first, while the body, the mutex and the request list used
    // by the handler still exist.
    Platform::HTTP::Testing::LoopbackServer loopback_;
};

// Both fields can be filled at once: events received before a failure are kept beside its
// description. An empty error means that the iteration ended normally.
struct CompletionsOutcome {
    std::vector<APIStreamEvent> events;
    std::string error;
};

// Runs one request through a full client. The base URL ends in /v1 and the adapter's default path
// supplies the rest; the third adapter argument asks for usage in the stream.
CompletionsOutcome stream(CompletionsProvider& provider, const APIMessageRequest& request) {
    StreamingAPIClient client(
        HTTPClientConfiguration{*Platform::Foundation::URL::parse(provider.url("/v1")), {}, RetryPolicy{0, 1.0, 30.0}},
        std::make_shared<const OpenAICompletionsAdapter>(PromptCachingMode::disabled,
                                                         std::string(OpenAICompletionsAdapter::defaultEndpointPath),
                                                         true, ReasoningMode::auto_()),
        std::make_shared<StaticAPIKeyProvider>("sk-o", APICredentials::Bearer{}), nullptr,
        std::make_shared<OpenAIAPIErrorMapper>());
    CompletionsOutcome outcome;
    // Creating the stream and reading it share one try block, so a failure at either point ends up
    // as text in the outcome.
    try {
        auto iterator = client.streamMessage(request).makeIterator();
        while (auto event = iterator.next()) {
            outcome.events.push_back(std::move(*event));
        }
    } catch (...) {
        outcome.error = Platform::Core::describe(std::current_exception());
    }
    return outcome;
}

// Writes each item as a server-sent event; the blank line after it is what ends the event.
std::string completionsSSE(const std::vector<std::string>& data) {
    std::string body;
    for (const std::string& d : data) {
        body += "data: " + d + "\n\n";
    }
    return body;
}

TEST(OpenAICompletionsAdapterOverLoopback, StreamsARecordedReply) {
    CompletionsProvider provider(readFile(fixturePath("openai-completions-stream.sse")));
    const CompletionsOutcome outcome = stream(provider, completionsRequest({message(Role::user, {text("Hi")})}));
    ASSERT_EQ(outcome.error, "");
    // Two text deltas and the completion. The second delta is covered through the joined text of
    // the final message.
    ASSERT_EQ(outcome.events.size(), 3u);
    EXPECT_EQ(outcome.events[0], APIStreamEvent::textDelta("Clean"));
    const auto* done = outcome.events[2].ifMessageComplete();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(
        done->message.content,
        (std::vector<ContentBlock>{text("Cleaning now."), ToolUseBlock{"call_1", Object{{"path", "/tmp"}}, "scan"}}));
    EXPECT_EQ(done->usage, (RuvoHarness::UsageSnapshot{9, 7, 3, 0, 0}));
    EXPECT_EQ(done->stopReason, "tool_calls");
    // This id comes from the x-request-id response header that the provider sets, not from the
    // stream body.
    EXPECT_EQ(done->message.origin->model->requestID, "req_c");

    // Read after the stream has ended, when the request is certain to be recorded.
    const httplib::Request sent = provider.lastRequest();
    EXPECT_EQ(sent.path, "/v1/chat/completions");
    EXPECT_EQ(sent.get_header_value("Authorization"), "Bearer sk-o");
    EXPECT_EQ(sent.get_header_value("Content-Type"), "application/json");
    EXPECT_NE(sent.body.find(R"("stream_options":{"include_usage":true})"), std::string::npos);
}

TEST(OpenAICompletionsAdapterOverLoopback, AStreamCutBeforeItsFinishReasonIsNoReply) {
    const std::string text = delta(R"({"content":"partial"})");
    // At the end of the connection the finish reason decides. Without one the text delta is the
    // only event and no message is completed, yet no error is raised either. With one the message
    // completes even though [DONE] never came, giving two events. An error chunk keeps the delta
    // already delivered and ends the iteration with the provider's message.
    const struct {
        const char* name;
        std::string body;
        std::size_t events;
        std::string error;
    } cases[] = {
        {"cut before a finish reason", completionsSSE({text}), 1, ""},
        {"finish reason without [DONE]", completionsSSE({text, R"({"choices":[{"delta":{},"finish_reason":"stop"}]})"}),
         2, ""},
        {"error chunk", completionsSSE({text, R"({"error":{"message":"overloaded"}})"}), 1,
         "Request failed: OpenAI API error: overloaded"},
    };
    for (const auto& c : cases) {
        CompletionsProvider provider(c.body);
        const CompletionsOutcome outcome = stream(provider, completionsRequest({}));
        // A cut reply shows only in the event count, since its error text is empty just like that
        // of a finished one.
        EXPECT_EQ(outcome.events.size(), c.events) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name;
    }
}

} // namespace
} // namespace RuvoHarnessGateway
