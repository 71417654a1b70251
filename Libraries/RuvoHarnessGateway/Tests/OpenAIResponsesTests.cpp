/*
 * Pins down the OpenAI Responses wire in both directions: the exact request body the encoder
 * writes, and the events the aggregator makes of a reply stream. Body tests compare whole strings
 * built from a shared head and tail, so member order and escaping count as well as values.
 * Aggregation tests feed hand-written events to a fresh aggregator and look at the deltas, the
 * final message, the usage, the stop reason or the error text. Two tables cover the choice of
 * explicit prompt caching by model name and the recognition of refused reasoning replays. The last
 * test sends a request through the streaming client to a loopback server.
 */
#include "WireFixtures.hpp"

#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarnessGateway/OpenAIAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesAdapter.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesCompat.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesStreamAggregator.hpp>
#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>

#include <Platform/Tracing/RecordingTracerProvider.hpp>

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
using RuvoHarness::ReasoningBlock;
using RuvoHarness::TextBlock;
using RuvoHarness::ToolChoice;
using RuvoHarness::ToolResult;
using RuvoHarness::ToolResultBlock;
using RuvoHarness::ToolUseBlock;

RuvoHarness::Model model(const std::string& id) {
    return RuvoHarness::Model("OpenAI", RuvoHarness::WireModelID(id), 1);
}

// The token limit of 256 and the default model id also appear literally in responsesTail, so
// changing either here breaks the comparisons of whole bodies.
APIMessageRequest responsesRequest(std::vector<ConversationMessage> messages, const std::string& id = "gpt-5") {
    return APIMessageRequest{model(id), std::move(messages), std::nullopt, 256, {}, ToolChoice::auto_()};
}

// Builds a reasoning block whose raw wire item has encrypted content, which is what the encoder
// needs in order to replay it. The "openai.responses" tag marks the wire the item came from.
ContentBlock encrypted(std::string id) {
    return ReasoningBlock{"summary", "openai.responses",
                          JSONValue(Object{{"encrypted_content", "enc"},
                                           {"id", std::move(id)},
                                           {"summary", JSONValue::Array{}},
                                           {"type", "reasoning"}})};
}

std::string encodeResponses(const APIMessageRequest& request, PromptCachingMode caching = PromptCachingMode::disabled,
                            ReasoningMode reasoning = ReasoningMode::auto_(),
                            std::optional<std::string> key = std::nullopt) {
    return OpenAIResponsesRequestEncoder(caching, std::move(reasoning), std::move(key)).encode(request);
}

// The head stops inside the input array and the tail closes it, so a test puts its expected items
// between them. Members are in alphabetical order, which is why instructions, reasoning and tools
// have to be spliced in at their sorted places.
const std::string responsesHead = R"({"include":["reasoning.encrypted_content"],"input":[)";
const std::string responsesTail = R"(],"max_output_tokens":256,"model":"gpt-5","store":false,"stream":true})";

TEST(OpenAIResponsesBody, FixedMembersToolsAndReasoning) {
    // With no messages the input is still sent, as an empty array.
    EXPECT_EQ(encodeResponses(responsesRequest({})), responsesHead + responsesTail);

    auto full = responsesRequest({});
    full.systemPrompt = "Sys";
    // The second tool is a JSON string rather than an object and is left out of the body. The
    // first has no description and is sent with an empty one, and its input_schema becomes
    // parameters.
    full.tools = {Object{{"name", "scan"}, {"input_schema", Object{{"type", "object"}}}}, JSONValue("skip")};
    full.toolChoice = ToolChoice::tool("scan");
    EXPECT_EQ(encodeResponses(full, PromptCachingMode::disabled, ReasoningMode::effort(ReasoningEffort::high), "key"),
              responsesHead + R"(],"instructions":"Sys","max_output_tokens":256,"model":"gpt-5",)" +
                  R"("reasoning":{"effort":"high","summary":"auto"},"store":false,"stream":true,)" +
                  R"("tool_choice":{"name":"scan","type":"function"},)" +
                  R"("tools":[{"description":"","name":"scan","parameters":{"type":"object"},"type":"function"}]})");
    // An empty system prompt and an empty tool list are omitted rather than sent empty. The tool
    // choice still names "scan" here, yet it disappears together with the tools, and switching
    // reasoning off leaves out the reasoning member.
    full.systemPrompt = "";
    full.tools = {};
    EXPECT_EQ(encodeResponses(full, PromptCachingMode::disabled, ReasoningMode::off()), responsesHead + responsesTail);
}

TEST(OpenAIResponsesBody, ItemsFollowTheirMessagesInOrder) {
    // The two parts of this result are flattened into one output string, joined by a newline, with
    // the placeholder [image] standing for the file.
    const ContentBlock result = ToolResultBlock(
        "c1", ToolResultBlock::Status::success(),
        {ToolResult::text("out a/b"),
         ToolResult::image({std::nullopt,
                            RuvoHarness::FileURLRef(Platform::Foundation::URL::fileURL(fixturePath("document.pdf"))),
                            std::nullopt})},
        std::nullopt);
    // Neither this block nor the next can be replayed: this one has encrypted content but comes
    // from the other wire, and the next comes from this wire but has no encrypted content.
    const ContentBlock foreign =
        ReasoningBlock{"x", "openai.completions", JSONValue(Object{{"encrypted_content", "e"}})};
    const ContentBlock plain = ReasoningBlock{"x", "openai.responses", JSONValue(Object{{"id", "rs_0"}})};
    const std::string body = encodeResponses(responsesRequest({
        message(Role::user, {text(""), result, text("q")}),
        message(Role::assistant, {encrypted("rs_1"), foreign, plain, text("Calling."),
                                  ToolUseBlock{"c2", Object{{"p", "a/b"}}, "scan"}}),
        message(Role::assistant, {encrypted("rs_2")}),
        message(Role::user, {}),
    }));
    // The tool result becomes an item of its own ahead of the user message, although it stood
    // between two texts, and those texts share one message item. The reply holding nothing but
    // reasoning leaves no item, while the user message without blocks becomes one empty input
    // text. Slashes are escaped at each encoding: the arguments are first written as a\/b, and
    // encoding that string again escapes both the backslash and the slash, giving a\\\/b.
    EXPECT_EQ(body,
              responsesHead + R"({"call_id":"c1","output":"out a\/b\n[image]","type":"function_call_output"},)" +
                  R"({"content":[{"text":"","type":"input_text"},{"text":"q","type":"input_text"}],)" +
                  R"("role":"user","type":"message"},)" +
                  R"({"content":[{"text":"Calling.","type":"output_text"}],"role":"assistant","type":"message"},)" +
                  R"({"arguments":"{\"p\":\"a\\\/b\"}","call_id":"c2","name":"scan","type":"function_call"},)" +
                  R"({"content":[{"text":"","type":"input_text"}],"role":"user","type":"message"})" + responsesTail);

    // Only the latest reply replays its encrypted reasoning, first among its items.
    const std::string replayed = encodeResponses(
        responsesRequest({message(Role::user, {text("q")}), message(Role::assistant, {text("a"), encrypted("rs_9")})}),
        PromptCachingMode::disabled, ReasoningMode::effort(ReasoningEffort::low));
    // The searched text spans the end of the reasoning item and the start of the message, so it
    // matches only if the reasoning comes directly before the text, the reverse of their order in
    // the reply.
    EXPECT_NE(replayed.find(
                  R"({"encrypted_content":"enc","id":"rs_9","summary":[],"type":"reasoning"},{"content":[{"text":"a")"),
              std::string::npos);
}

// Keeps a copy of each span when it ends, so a test can read the attributes set while it was open.
// The list is public and guarded by the mutex beside it, which readers must lock themselves.
class RecordedSpans final : public Platform::Tracing::SpanProcessor {
public:
    bool isStartRequired() const override { return false; }
    bool isEndRequired() const override { return true; }
    void onStart(const Platform::Tracing::SpanData&) override {}
    void onEnd(const Platform::Tracing::SpanData& span) override {
        std::lock_guard lock(mutex);
        ended.push_back(span);
    }
    void shutdown() override {}
    void forceFlush() override {}

    std::mutex mutex;
    std::vector<Platform::Tracing::SpanData> ended;
};

TEST(OpenAIResponsesBody, ExplicitCachingByModelWithItsSpanAttributes) {
    const auto spans = std::make_shared<RecordedSpans>();
    // The tracer provider is global to the process, so this registration lasts until the test
    // replaces it at its end.
    Platform::Tracing::TracerProvider::registerGlobal(
        std::make_shared<Platform::Tracing::RecordingTracerProvider>(spans));
    // Encodes one request inside a span of its own and returns the body with the attributes that
    // span collected. The encoder is not handed the span; it can reach it only as the current
    // span, hence the withValue call around the encoding.
    const auto encodeTraced = [&](const APIMessageRequest& r, PromptCachingMode mode) {
        const auto span = RuvoHarness::RHTracer::startSpan("message", nullptr, std::nullopt);
        std::string body;
        RuvoHarness::RHTracer::currentSpan.withValue(
            span, [&] { body = encodeResponses(r, mode, ReasoningMode::auto_(), "ruvo-v1:chat-1"); });
        // The processor sees a span only when it ends, so it must end before the list is read. The
        // last entry is then the span of this call.
        span->endOk();
        std::lock_guard lock(spans->mutex);
        return std::pair{body, spans->ended.back().attributes};
    };
    // Two user turns surround a reply with reasoning, so the test can tell a marker placed before
    // that reply, on "first", from one placed on the newest input, "third".
    const auto history = [](const std::string& id) {
        return responsesRequest({message(Role::user, {text("first")}),
                                 message(Role::assistant, {text("a"), encrypted("rs_1")}),
                                 message(Role::user, {text("second"), text("third")})},
                                id);
    };
    using Platform::Tracing::AttributeValue;

    // The provider prefix in the model id does not prevent explicit caching. Both attributes are
    // true and there is no fallback reason, as the request was honoured.
    auto [supported, applied] = encodeTraced(history("openai/gpt-5.6"), PromptCachingMode::enabled);
    EXPECT_NE(
        supported.find(R"("prompt_cache_key":"ruvo-v1:chat-1","prompt_cache_options":{"mode":"implicit","ttl":"30m"})"),
        std::string::npos);
    // The marker sits on the last user input before the latest reply's reasoning.
    EXPECT_NE(supported.find(R"({"prompt_cache_breakpoint":{"mode":"explicit"},"text":"first","type":"input_text"})"),
              std::string::npos);
    EXPECT_EQ(*applied.find("prompt_cache.explicit_requested"), AttributeValue(true));
    EXPECT_EQ(*applied.find("prompt_cache.explicit_applied"), AttributeValue(true));
    EXPECT_EQ(applied.find("prompt_cache.fallback_reason"), nullptr);

    // On a model without explicit caching the key is still sent, while the options and the marker
    // are left out. The span records that explicit caching was not applied and why.
    auto [fallback, unsupported] = encodeTraced(history("gpt-5.5"), PromptCachingMode::inferFromModel);
    EXPECT_NE(fallback.find(R"("prompt_cache_key":"ruvo-v1:chat-1")"), std::string::npos);
    EXPECT_EQ(fallback.find("prompt_cache_options"), std::string::npos);
    EXPECT_EQ(fallback.find("prompt_cache_breakpoint"), std::string::npos);
    EXPECT_EQ(*unsupported.find("prompt_cache.explicit_applied"), AttributeValue(false));
    EXPECT_EQ(*unsupported.find("prompt_cache.fallback_reason"), AttributeValue(std::string("model_unsupported")));

    // Disabled caching suppresses even the key that was passed in. The search for the common
    // prefix "prompt_cache" covers the key, the options and the marker at once, and the span gets
    // no request attribute either.
    auto [off, none] = encodeTraced(history("gpt-5.6"), PromptCachingMode::disabled);
    EXPECT_EQ(off.find("prompt_cache"), std::string::npos);
    EXPECT_EQ(none.find("prompt_cache.explicit_requested"), nullptr);

    // A reasoning item first leaves nothing to mark; the options still go.
    auto [first, ignored] =
        encodeTraced(responsesRequest({message(Role::assistant, {text("a"), encrypted("rs_1")})}, "gpt-6"),
                     PromptCachingMode::enabled);
    EXPECT_NE(first.find("prompt_cache_options"), std::string::npos);
    EXPECT_EQ(first.find("prompt_cache_breakpoint"), std::string::npos);
    // Clears the global provider, so spans of later tests do not go to this test's recorder.
    Platform::Tracing::TracerProvider::registerGlobal(nullptr);
}

TEST(OpenAIResponsesCompatibility, ExplicitCacheSupportByModelName) {
    // Letter case, a provider prefix before the slash, and spaces or tabs around the name make no
    // difference, but a leading newline does. The minor version compares as a number, not as text:
    // 5.10 is supported because 10 is above 6, while 5.5 is not. A version with nothing after its
    // dot, "gpt-5.", is refused. Names without a version are told apart by their word, as with
    // "gpt-sol-mini" and "gpt-oss-120b".
    const std::pair<const char*, bool> cases[] = {
        {"GPT-5.6 ", true},       {"gpt-oss-120b", false},      {"gpt-sol-mini", true}, {"o3", false},
        {"gpt5.10", true},        {"gpt-5.5", false},           {"gpt-5", false},       {"gpt-6", true},
        {"openai/gpt-5.6", true}, {"anthropic/gpt-luna", true}, {"gpt-5.", false},      {"\tgpt-7 ", true},
        {"\ngpt-7", false},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(OpenAIResponsesCompat(model(id)).supportsExplicitPromptCache, expected) << id;
    }
}

TEST(OpenAIResponsesAdapterRefusals, RecognisesARefusalOfReplayedReasoning) {
    const OpenAIResponsesAdapter adapter(PromptCachingMode::disabled, ReasoningMode::auto_(), "responses",
                                         std::nullopt);
    // Most rows are near pairs that differ in one signal. The same encrypted_content parameter
    // counts at status 400 but not at 401, and no longer counts when the message speaks of
    // reasoning_summary. A message naming an item such as rs_12 counts even if the parameter is
    // "model". The type server_error cancels an otherwise matching message, "reasoning item"
    // matches where "reasoning" alone does not, and a body that is not JSON is no match.
    const struct {
        int status;
        const char* body;
        bool expected;
    } cases[] = {
        {401, R"({"error":{"message":"encrypted_content invalid","param":"input[3].encrypted_content"}})", false},
        {400, R"({"error":{"message":"bad","param":"input[3].encrypted_content"}})", true},
        {400, R"({"error":{"message":"bad","param":"reasoning.effort"}})", false},
        {400, R"({"error":{"message":"reasoning_summary unsupported","param":"input[3].encrypted_content"}})", false},
        {400, R"({"error":{"message":"Item rs_12 not found","param":"input[4]"}})", true},
        {400, R"({"error":{"message":"Item rs_12 not found","type":"invalid_request_error","param":"model"}})", true},
        {400, R"({"error":{"message":"Bad model","type":"invalid_request_error","param":"model"}})", false},
        {400, R"({"error":{"message":"The encrypted content could not be decrypted: encrypted_content"}})", true},
        {400,
         R"({"error":{"message":"The encrypted content could not be decrypted: encrypted_content","type":"server_error"}})",
         false},
        {400, R"({"error":{"message":"reasoning item expired"}})", true},
        {400, R"({"error":{"message":"reasoning expired"}})", false},
        {400, "not json", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(adapter.isReasoningReplayRejection(RuvoHarness::APIHTTPFailure(c.status, c.body, std::nullopt)),
                  c.expected)
            << c.status << " " << c.body;
    }
}

// Hands the events over one by one and gathers the outputs in order. It does not stop when the
// aggregator is done, and an exception from handle passes through to the caller, so outputs
// gathered before it are lost.
std::vector<APIStreamEvent> feedResponses(OpenAIResponsesStreamAggregator& aggregator,
                                          const std::vector<std::string>& events) {
    std::vector<APIStreamEvent> out;
    for (const std::string& event : events) {
        for (auto& e : aggregator.handle(event)) {
            out.push_back(std::move(e));
        }
    }
    return out;
}

// The streamed pieces deliberately disagree with the final response: the text arrives as "Hel" but
// completes as "Hello", and the call fc_2 appears only at the end. The [DONE] line comes before
// the completion and must not end the reply.
TEST(OpenAIResponsesAggregation, ItemsAreReconciledWithTheCompletedResponse) {
    OpenAIResponsesStreamAggregator aggregator(model("gpt-5"), "req_r");
    const auto events = feedResponses(
        aggregator,
        {
            R"({"type":"response.output_item.added","output_index":0,"item":{"id":"rs_1","type":"reasoning"}})",
            R"({"type":"response.output_item.done","output_index":0,"item":{"id":"rs_1","type":"reasoning",)"
            R"("summary":[{"type":"summary_text","text":"One"},{"type":"summary_text","text":"Two"}],"encrypted_content":"E"}})",
            R"({"type":"response.output_item.added","output_index":1,"item":{"id":"msg_1","type":"message"}})",
            R"({"type":"response.output_text.delta","item_id":"msg_1","output_index":1,"delta":"Hel"})",
            R"({"type":"response.output_text.delta","item_id":"msg_1","output_index":1,"delta":""})",
            R"({"type":"response.output_item.added","output_index":2,"item":{"id":"fc_1","type":"function_call","call_id":"call_1","name":"scan","arguments":""}})",
            R"({"type":"response.function_call_arguments.delta","item_id":"fc_1","output_index":2,"delta":"{\"p\":"})",
            R"({"type":"response.function_call_arguments.delta","item_id":"fc_1","output_index":2,"delta":"1}"})",
            "[DONE]",
            R"({"type":"response.completed","response":{"status":"completed","model":"gpt-5-2025",)"
            R"("usage":{"input_tokens":100,"output_tokens":30,"input_tokens_details":{"cached_tokens":10},)"
            R"("output_tokens_details":{"reasoning_tokens":4}},"output":[)"
            R"({"id":"rs_1","type":"reasoning","summary":[{"type":"summary_text","text":"One"},{"type":"summary_text","text":"Two"}],"encrypted_content":"E"},)"
            R"({"id":"msg_1","type":"message","content":[{"type":"output_text","text":"Hello"},{"type":"refusal","text":"no"}]},)"
            R"({"id":"fc_1","type":"function_call","call_id":"call_1","name":"scan","arguments":"{\"p\":1}"},)"
            R"({"id":"fc_2","type":"function_call","call_id":"call_2","name":"late","arguments":""}]}})",
        });
    // One text delta and one completion are expected. The empty delta, the argument pieces, the
    // item notices and [DONE] give no output, and the missing "lo" is not sent as a further delta.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], APIStreamEvent::textDelta("Hel"));
    const auto* done = events[1].ifMessageComplete();
    ASSERT_NE(done, nullptr);
    // The completed response decides the content: its full text replaces the streamed part, and
    // its refusal part "no" does not enter the text. Summary parts are joined by a blank line,
    // while the raw reasoning item is kept beside them for a later replay. The late call with
    // empty arguments gets an empty object as input.
    const std::vector<ContentBlock> expected{
        ReasoningBlock{
            "One\n\nTwo", "openai.responses",
            JSONValue(Object{{"encrypted_content", "E"},
                             {"id", "rs_1"},
                             {"summary", JSONValue::Array{Object{{"text", "One"}, {"type", "summary_text"}},
                                                          Object{{"text", "Two"}, {"type", "summary_text"}}}},
                             {"type", "reasoning"}})},
        text("Hello"),
        ToolUseBlock{"call_1", Object{{"p", 1}}, "scan"},
        ToolUseBlock{"call_2", {}, "late"},
    };
    EXPECT_EQ(done->message.content, expected);
    // Cached tokens are taken out of the input count, so 100 input tokens with 10 cached give 90
    // and 10. The 4 reasoning tokens are reported separately without lowering the output count of
    // 30.
    EXPECT_EQ(done->usage, (RuvoHarness::UsageSnapshot{90, 30, 10, 0, 4}));
    // The response status is "completed", but a reply with tool calls reports them as its stop
    // reason.
    EXPECT_EQ(done->stopReason, "tool_calls");
    // The model named by the response is kept, not the "gpt-5" that was asked for.
    EXPECT_EQ(done->message.origin->model->respondingModel, "gpt-5-2025");
    EXPECT_TRUE(aggregator.done());
}

TEST(OpenAIResponsesAggregation, StopReasonsUsageAndFailures) {
    // Runs a fresh aggregator over one text delta and one closing event of the given type. The
    // delta refers to an item that was never announced, at output index 3, and the responses used
    // here list no output, so the aggregator has to manage with the delta alone.
    const auto complete = [](const std::string& type, const std::string& response) {
        OpenAIResponsesStreamAggregator aggregator(model("gpt-5"), std::nullopt);
        return feedResponses(aggregator,
                             {R"({"type":"response.output_text.delta","item_id":"m","output_index":3,"delta":"a"})",
                              R"({"type":")" + type + R"(","response":)" + response + "}"});
    };
    // Both cache counts are taken out of the input: 100 less 30 read and 10 written leaves 60.
    auto events = complete("response.completed", R"({"status":"completed","usage":{"input_tokens":100,)"
                                                 R"("output_tokens":5,"input_tokens_details":{"cached_tokens":30,)"
                                                 R"("cache_write_tokens":10}}})");
    EXPECT_EQ(events.back().ifMessageComplete()->stopReason, "stop");
    EXPECT_EQ(events.back().ifMessageComplete()->usage, (RuvoHarness::UsageSnapshot{60, 5, 30, 10, 0}));
    // An incomplete response is told apart by its reason: the token limit becomes "length", while
    // the content filter in the next case becomes the general "incomplete".
    events = complete("response.incomplete",
                      R"({"status":"incomplete","incomplete_details":{"reason":"max_output_tokens"}})");
    EXPECT_EQ(events.back().ifMessageComplete()->stopReason, "length");
    events =
        complete("response.incomplete", R"({"status":"incomplete","incomplete_details":{"reason":"content_filter"}})");
    EXPECT_EQ(events.back().ifMessageComplete()->stopReason, "incomplete");

    // Returns the description of an aggregator error, or "no error" if the events pass. Other
    // exception types are not caught and fail the test, so an unexpected kind of failure cannot
    // look like an expected one.
    const auto failure = [](const std::vector<std::string>& data) {
        OpenAIResponsesStreamAggregator aggregator(model("gpt-5"), std::nullopt);
        try {
            (void)feedResponses(aggregator, data);
        } catch (const OpenAIResponsesAggregatorError& error) {
            return error.description();
        }
        return std::string("no error");
    };
    // The message is found at the top level of the event, inside its error object, or inside the
    // error of a failed response. Without one a fixed text takes its place.
    EXPECT_EQ(failure({R"({"type":"error","message":"slow down"})"}), "OpenAI Responses API error: slow down");
    EXPECT_EQ(failure({R"({"type":"error","error":{"message":"nested"}})"}), "OpenAI Responses API error: nested");
    EXPECT_EQ(failure({R"({"type":"error"})"}), "OpenAI Responses API error: Unknown server error");
    EXPECT_EQ(failure({R"({"type":"response.failed","response":{"error":{"message":"boom"}}})"}),
              "OpenAI Responses API error: boom");
    // The arguments are valid JSON but an array, and a tool input must be an object. The error
    // gives the tool's name and the size of the arguments, 3 bytes for [1], rather than their
    // text.
    const std::string badCall = R"({"type":"response.output_item.added","item":{"id":"f","type":"function_call",)"
                                R"("call_id":"c","name":"run","arguments":"[1]"}})";
    EXPECT_EQ(failure({badCall, R"({"type":"response.completed","response":{"status":"completed"}})"}),
              "Invalid OpenAI Responses tool arguments: function_call[run] arguments unparseable (3 bytes); "
              "status=completed");
    // A completion without a response object is still checked, and its missing status is written
    // as "nil".
    EXPECT_EQ(
        failure({badCall, R"({"type":"response.completed"})"}),
        "Invalid OpenAI Responses tool arguments: function_call[run] arguments unparseable (3 bytes); status=nil");
    // The same arguments raise no error when the response ends incomplete, so the strict check
    // belongs to completed replies.
    EXPECT_EQ(failure({badCall, R"({"type":"response.incomplete","response":{"status":"incomplete"}})"}), "no error");
}

/// A loopback provider answering every POST with one body.
class ResponsesProvider {
public:
    explicit ResponsesProvider(std::string body) : body_(std::move(body)) {
        // The handler keeps a pointer to this object, so the provider must stay where it was
        // built. Handlers run on the server's threads while the test reads the requests from its
        // own, hence the lock. The body needs none, as it does not change after construction.
        loopback_.server().Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            response.set_content(body_, "text/event-stream");
        });
        loopback_.start();
    }
    std::string url(const std::string& path) { return loopback_.url(path); }
    // Returns a copy made under the lock. At least one request must have arrived, because the last
    // element of an empty list does not exist.
    httplib::Request lastRequest() {
        std::lock_guard lock(mutex_);
        return requests_.back();
    }

private:
    std::string body_;
    std::mutex mutex_;
    std::vector<httplib::Request> requests_;
    // Declared last and so destroyed first, before the body, the mutex and the request list that
    // its handler uses.
    Platform::HTTP::Testing::LoopbackServer loopback_;
};

TEST(OpenAIResponsesAdapterOverLoopback, StreamsARecordedReplyAndACutStreamIsNoReply) {
    // The recorded stream gives two text deltas and a completion. The second case cuts it just
    // before the completion event, which leaves the two deltas. If that marker were not in the
    // fixture, the whole body would be used and the count of 2 would fail.
    const std::string recorded = readFile(fixturePath("openai-responses-stream.sse"));
    const struct {
        const char* name;
        std::string body;
        std::size_t events;
    } cases[] = {
        {"recorded", recorded, 3},
        {"cut before completion", recorded.substr(0, recorded.find("event: response.completed")), 2},
    };
    for (const auto& c : cases) {
        ResponsesProvider provider(c.body);
        // The base URL ends in "/v1/" and the adapter adds its default endpoint path, which
        // together must give the "/v1/responses" checked below.
        StreamingAPIClient client(
            HTTPClientConfiguration{
                *Platform::Foundation::URL::parse(provider.url("/v1/")), {}, RetryPolicy{0, 1.0, 30.0}},
            std::make_shared<const OpenAIResponsesAdapter>(PromptCachingMode::disabled, ReasoningMode::auto_(),
                                                           std::string(OpenAIResponsesAdapter::defaultEndpointPath),
                                                           std::nullopt),
            std::make_shared<StaticAPIKeyProvider>("sk-r", APICredentials::Bearer{}), nullptr,
            std::make_shared<OpenAIAPIErrorMapper>());
        std::vector<APIStreamEvent> events;
        std::string error;
        try {
            auto iterator = client.streamMessage(responsesRequest({message(Role::user, {text("Hi")})})).makeIterator();
            while (auto event = iterator.next()) {
                events.push_back(std::move(*event));
            }
        } catch (...) {
            // Whatever is thrown becomes text, so the check below can name the failing case. The
            // cut stream must also leave this empty: it ends the iteration without an exception,
            // and the missing completion is the only sign that there was no full reply.
            error = Platform::Core::describe(std::current_exception());
        }
        EXPECT_EQ(error, "") << c.name;
        ASSERT_EQ(events.size(), c.events) << c.name;
        EXPECT_EQ(events[0], APIStreamEvent::textDelta("Sweeping"));
        EXPECT_EQ(provider.lastRequest().path, "/v1/responses");
        EXPECT_EQ(provider.lastRequest().get_header_value("Authorization"), "Bearer sk-r");
        // The count tells the uncut stream from the cut one, and only the former has a third event
        // to inspect.
        if (c.events == 3) {
            const auto* done = events[2].ifMessageComplete();
            ASSERT_NE(done, nullptr);
            EXPECT_EQ(done->message.content, std::vector<ContentBlock>{text("Sweeping done.")});
            EXPECT_EQ(done->usage, (RuvoHarness::UsageSnapshot{90, 30, 10, 0, 0}));
            EXPECT_EQ(done->stopReason, "stop");
        }
    }
}

} // namespace
} // namespace RuvoHarnessGateway
