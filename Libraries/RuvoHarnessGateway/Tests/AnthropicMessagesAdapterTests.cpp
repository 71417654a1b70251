/*
 * Exercises AnthropicMessagesAdapter both directly and through a StreamingAPIClient that talks to
 * a loopback HTTP server. In the loopback tests a scripted provider records each request and
 * returns a prepared event-stream body, and a helper drains the decoded stream into its events
 * plus the text of a final error. The direct tests call the adapter to build requests, decode
 * hand-made event streams and classify HTTP failures. Between them they pin the exact request on
 * the wire, how a stream may end, how errors and cancellation surface, and that reasoning and tool
 * results return in a second round.
 */
#include "WireFixtures.hpp"

#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/AnthropicAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Concurrency/CancellationError.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

namespace RuvoHarnessGateway {
namespace {

using namespace WireFixtures;

using Platform::HTTP::Testing::LoopbackServer;
using RuvoHarness::APIMessageRequest;
using RuvoHarness::APIStreamEvent;
using RuvoHarness::ContentBlock;
using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;
using RuvoHarness::TextBlock;
using RuvoHarness::ToolChoice;
using EventStream = Platform::Concurrency::AsyncThrowingStream<SSEEvent>;

// Dereferences the parse result without a check, so pass only text that parses as a URL.
Platform::Foundation::URL webURL(const std::string& text) {
    return *Platform::Foundation::URL::parse(text);
}

// The provider name is capitalised here, while the finished message's origin is expected to say
// "anthropic" in lower case.
const RuvoHarness::Model sonnet("Anthropic", RuvoHarness::WireModelID("claude-sonnet-4-5-20250929"), 200000);

// Sends no tools and a fixed system prompt. Two calls with equal messages give equal requests,
// which lets tests encode a request again and compare it with the body that was sent.
APIMessageRequest adapterRequest(std::vector<ConversationMessage> messages) {
    return APIMessageRequest{sonnet, std::move(messages), "Be brief.", 1024, {}, ToolChoice::auto_()};
}

// Caching is disabled and reasoning left on auto. The final argument is the value tests expect
// back in the anthropic-version header.
std::shared_ptr<const AnthropicMessagesAdapter> adapter() {
    return std::make_shared<const AnthropicMessagesAdapter>(PromptCachingMode::disabled, ReasoningMode::auto_(),
                                                            std::string(AnthropicMessagesAdapter::defaultEndpointPath),
                                                            "2023-06-01");
}

// Keeps what arrived before a failure next to the failure itself. An empty error means that the
// stream ended without throwing.
struct MessagesOutcome {
    std::vector<APIStreamEvent> events;
    std::string error; // the description of the error the stream ended with
};

// Pulls until the iterator returns an empty value or throws. The catch sits outside the loop, so
// events received before the error stay in the outcome and can be counted.
MessagesOutcome drain(const Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>& stream) {
    MessagesOutcome outcome;
    try {
        auto iterator = stream.makeIterator();
        while (auto event = iterator.next()) {
            outcome.events.push_back(std::move(*event));
        }
    } catch (...) {
        outcome.error = Platform::Core::describe(std::current_exception());
    }
    return outcome;
}

/// A loopback provider that records each request and answers with the next scripted event-stream body.
class MessagesProvider {
public:
    explicit MessagesProvider(std::vector<std::string> bodies) : bodies_(std::move(bodies)) {
        // The pattern accepts every path, so a wrong path does not show up as a 404; tests have to
        // check the recorded path. The handler runs on the server's threads, hence the lock around
        // the shared request list.
        loopback_.server().Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            // The request was already stored, so numbering starts at req_1. Tests read this id
            // back from the origin of the finished message.
            response.set_header("x-request-id", "req_" + std::to_string(requests_.size()));
            // The last body repeats once the script runs out: with two bodies, requests 1, 2 and 3
            // get indexes 0, 1 and 1. At least one body is required, because with none the index
            // wraps around and at() throws.
            response.set_content(bodies_.at(std::min(requests_.size(), bodies_.size()) - 1), "text/event-stream");
        });
        // Started only after the handler is registered, so the first request already finds it.
        loopback_.start();
    }

    std::string url(const std::string& path) { return loopback_.url(path); }
    // Returns a copy made under the lock, so a caller can inspect it while the server is still
    // able to record more.
    std::vector<httplib::Request> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // The base is a path below the loopback address, such as "" or "/". The client gets an adapter
    // with the same settings as adapter(), which makes its request bodies comparable with that
    // adapter's encoder.
    StreamingAPIClient client(const std::string& base, APICredentials credentials) {
        HTTPClientConfiguration configuration{webURL(url(base)), {}, RetryPolicy{0, 1.0, 30.0}};
        return StreamingAPIClient(
            configuration, adapter(),
            std::make_shared<StaticAPIKeyProvider>(std::move(credentials.apiKey), std::move(credentials.scheme)),
            nullptr, std::make_shared<AnthropicAPIErrorMapper>());
    }

private:
    std::vector<std::string> bodies_;
    std::mutex mutex_;
    // Guarded by mutex_. Its size after each insertion also selects the response id and the body.
    std::vector<httplib::Request> requests_;
    // Declared last and therefore destroyed first, while the bodies, mutex and request list used
    // by the handler still exist.
    LoopbackServer loopback_;
};

// Joining must give one slash whether or not the base ends in one, and must keep a path that the
// base already has, such as "/ai/".
TEST(AnthropicAdapter, BuildsThePostWithVersionAndCredential) {
    const auto wire = adapter();
    const struct {
        const char* base;
        const char* url;
    } urls[] = {
        {"https://api.example.test", "https://api.example.test/v1/messages"},
        {"https://api.example.test/", "https://api.example.test/v1/messages"},
        {"https://gw.example.test/ai/", "https://gw.example.test/ai/v1/messages"},
    };
    const APICredentials key{"sk-1", APICredentials::Header{"x-api-key"}};
    for (const auto& c : urls) {
        EXPECT_EQ(wire->buildRequest(adapterRequest({}), webURL(c.base), key).url, c.url);
    }
    const auto built = wire->buildRequest(adapterRequest({}), webURL("https://a.test"), key);
    EXPECT_EQ(built.method, "POST");
    EXPECT_EQ(built.value("Content-Type"), "application/json");
    EXPECT_EQ(built.value("anthropic-version"), "2023-06-01");
    EXPECT_EQ(built.value("x-api-key"), "sk-1");
    // The credential travels in exactly one of the two headers, depending on its scheme. The
    // bearer case below checks the reverse.
    EXPECT_EQ(built.value("Authorization"), std::nullopt);
    EXPECT_EQ(built.value("Accept"), std::nullopt);
    // Encoding with a separate encoder in the same modes shows that the adapter sends the
    // encoder's output unchanged.
    EXPECT_EQ(built.body,
              AnthropicRequestEncoder(PromptCachingMode::disabled, ReasoningMode::auto_()).encode(adapterRequest({})));

    const auto bearer = wire->buildRequest(adapterRequest({}), webURL("https://a.test"),
                                           APICredentials{"tok", APICredentials::Bearer{}});
    EXPECT_EQ(bearer.value("Authorization"), "Bearer tok");
    EXPECT_EQ(bearer.value("x-api-key"), std::nullopt);

    // NaN has no JSON form, so encoding the tool input fails and the failure must leave
    // buildRequest as an exception instead of producing a partial body.
    auto failing = adapterRequest({ConversationMessage(
        Role::assistant, {RuvoHarness::ToolUseBlock{"t", JSONValue::Object{{"x", std::nan("")}}, "run"}})});
    EXPECT_ANY_THROW((void)wire->buildRequest(failing, webURL("https://a.test"), key));
    EXPECT_EQ(wire->telemetrySystemName(), "anthropic");
    EXPECT_EQ(wire->telemetryEndpointPath(), "v1/messages");
}

// Runs the same recording with an empty base and with "/", and both must reach "/v1/messages"
// without a doubled slash.
TEST(AnthropicAdapter, StreamsARecordedReplyOverLoopback) {
    for (const char* base : {"", "/"}) {
        MessagesProvider provider({fixture("messages-stream.sse")});
        auto client = provider.client(base, APICredentials{"sk-1", APICredentials::Header{"x-api-key"}});
        const MessagesOutcome outcome =
            drain(client.streamMessage(adapterRequest({ConversationMessage(Role::user, {TextBlock{"Hi"}})})));
        // These are assertions rather than expectations because the lines below index into the
        // events.
        ASSERT_EQ(outcome.error, "") << base;
        ASSERT_EQ(outcome.events.size(), 3u);
        EXPECT_EQ(outcome.events[0], APIStreamEvent::textDelta("Grüße, "));
        EXPECT_EQ(outcome.events[1], APIStreamEvent::textDelta("wörld 🧹"));
        const auto* complete = outcome.events[2].ifMessageComplete();
        ASSERT_NE(complete, nullptr);
        // The two deltas reappear joined as a single text block, so the final message must agree
        // with what was streamed, including its multi-byte characters.
        EXPECT_EQ(complete->message.content, std::vector<ContentBlock>{TextBlock{"Grüße, wörld 🧹"}});
        EXPECT_EQ(complete->usage, (RuvoHarness::UsageSnapshot{12, 5, 0, 0, 0}));
        EXPECT_EQ(complete->stopReason, "end_turn");
        ASSERT_TRUE(complete->message.origin && complete->message.origin->model);
        const RuvoHarness::ModelContext& context = *complete->message.origin->model;
        EXPECT_EQ(context.provider, "anthropic");
        // The requested model and the model named by the reply are kept apart; here they differ on
        // purpose of the check.
        EXPECT_EQ(context.requestedModel, "claude-sonnet-4-5-20250929");
        EXPECT_EQ(context.respondingModel, "m");
        // Comes from the x-request-id response header, which the provider set to req_1 for its
        // first request.
        EXPECT_EQ(context.requestID, "req_1");

        const auto requests = provider.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, "/v1/messages");
        EXPECT_EQ(requests[0].get_header_value("Content-Type"), "application/json");
        EXPECT_EQ(requests[0].get_header_value("anthropic-version"), "2023-06-01");
        EXPECT_EQ(requests[0].get_header_value("x-api-key"), "sk-1");
        EXPECT_EQ(requests[0].body,
                  adapter()->encoder().encode(adapterRequest({ConversationMessage(Role::user, {TextBlock{"Hi"}})})));
    }
}

// Writes one event per item, ended by a blank line: "a" and "b" become "data: a", blank, "data:
// b", blank. There is no event field, so the decoder has to work from the "type" inside the JSON.
std::string messagesSSE(const std::vector<std::string>& data) {
    std::string body;
    for (const std::string& d : data) {
        body += "data: " + d + "\n\n";
    }
    return body;
}

// Covers streams that end in other ways than a complete reply. A missing message_stop gives the
// text delta but neither a completion nor an error, while the other cases end in an error.
TEST(AnthropicAdapter, EndingsOfADecodedStream) {
    const std::string start = R"({"type":"message_start","message":{"model":"m","usage":{"input_tokens":1}}})";
    const std::string text = R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"a"}})";
    const std::string tool =
        R"({"type":"content_block_start","index":1,"content_block":{"type":"tool_use","id":"t","name":"n"}})";
    // The fragment carries only {"x, so the tool input is still incomplete JSON when message_stop
    // arrives. The expected error quotes that fragment.
    const std::string cut =
        R"({"type":"content_block_delta","index":1,"delta":{"type":"input_json_delta","partial_json":"{\"x"}})";
    // The events member counts what arrives before the end, and error is the beginning of the
    // expected description, not the whole of it.
    const struct {
        const char* name;
        std::string body;
        std::size_t events;
        std::string error;
    } cases[] = {
        {"no message_stop", messagesSSE({start, text}), 1, ""},
        {"server error", messagesSSE({start, text, R"({"type":"error","error":{}})"}), 1,
         "Request failed: Anthropic API error: Unknown server error"},
        {"truncated tool input", messagesSSE({start, tool, cut, R"({"type":"message_stop"})"}), 0,
         "Request failed: Invalid JSON: {\"x"},
        {"not JSON", messagesSSE({start, "{oops"}), 0, "Request failed: "},
    };
    for (const auto& c : cases) {
        MessagesProvider provider({c.body});
        // A key that no provider text contains: the client redacts the key it sent from every error.
        auto client = provider.client("", APICredentials{"sk-test-key", APICredentials::Bearer{}});
        const MessagesOutcome outcome = drain(client.streamMessage(adapterRequest({})));
        EXPECT_EQ(outcome.events.size(), c.events) << c.name;
        // Comparing a prefix leaves the JSON parser's own wording open in the "not JSON" case.
        EXPECT_EQ(outcome.error.substr(0, c.error.size()), c.error) << c.name;
        // An empty expected prefix would match every error text, so this line makes sure that an
        // error appears exactly when one is expected.
        EXPECT_EQ(outcome.error.empty(), c.error.empty()) << c.name;
        EXPECT_EQ(provider.requests().at(0).get_header_value("Authorization"), "Bearer sk-test-key");
    }
}

/// `events` as a transport that frames the body itself offers them: read in place, the stream of values unused,
/// as many at a time as the visitor takes, so that an error or the end can come behind events of the same read.
SSEStream inPlace(const EventStream& events) {
    // Held by shared pointer so that the reading position belongs to the callable and carries over
    // from one call to the next.
    auto iterator = std::make_shared<EventStream::Iterator>(events.makeIterator());
    // The second member is a new stream that nothing writes to. A decoder that read it instead of
    // using the callable would not see the events.
    return SSEStream{"req", EventStream::makeStream().stream, [iterator](SSEEventVisitor visit) {
                         // Tells the caller whether this call offered at least one event; false
                         // means that the end was reached with nothing before it. An event the
                         // visitor stops at still counts, because it has been consumed. An
                         // exception from next() passes straight through.
                         bool read = false;
                         while (auto event = iterator->next()) {
                             read = true;
                             if (!visit(*event)) {
                                 break;
                             }
                         }
                         return read;
                     }};
}

// Repeats each ending for both ways of reading a body, since the decoder must report the same
// outcome whether events come as values or through the visitor.
TEST(AnthropicAdapter, TransportErrorsPassAsTheyAreAndCancellationEndsQuietly) {
    const auto wire = adapter();
    std::vector<std::string> endings;
    for (const bool readInPlace : {false, true}) {
        // Queues one text delta and the ending before decoding starts, so the error waits directly
        // behind an event. A null pointer stands for a plain end.
        const auto decodeEndingWith = [&](std::exception_ptr error) {
            auto [events, continuation] = EventStream::makeStream();
            (void)continuation.yield(SSEEvent{std::nullopt, R"({"type":"content_block_delta","index":0,)"
                                                            R"("delta":{"type":"text_delta","text":"x"}})"});
            continuation.finish(std::move(error));
            return drain(wire->decode(readInPlace ? inPlace(events) : SSEStream{"req", events}, sonnet));
        };
        SCOPED_TRACE(readInPlace ? "read in place" : "read as values");
        // An APIError keeps its own description, whereas the std::runtime_error below is reported
        // with the "Request failed: " prefix.
        MessagesOutcome outcome = decodeEndingWith(std::make_exception_ptr(RuvoHarness::APIError::network("reset")));
        EXPECT_EQ(outcome.events.size(), 1u);
        EXPECT_EQ(outcome.error, "Network error: reset");
        outcome = decodeEndingWith(std::make_exception_ptr(std::runtime_error("socket")));
        EXPECT_EQ(outcome.error, "Request failed: socket");
        // Cancellation is not reported as an error, and the text that arrived before it is still
        // delivered.
        outcome = decodeEndingWith(std::make_exception_ptr(Platform::Concurrency::CancellationError()));
        EXPECT_EQ(outcome.events.size(), 1u);
        EXPECT_EQ(outcome.error, "");
        outcome = decodeEndingWith(nullptr);
        EXPECT_EQ(outcome.events.size(), 1u);
        endings.push_back(outcome.error);
    }
    // Index 0 is reading as values and index 1 reading in place. Only their equality is checked
    // here, not the text itself.
    EXPECT_EQ(endings[0], endings[1]) << "a body that ends before the reply does";
}

TEST(AnthropicAdapter, DroppingTheDecodedStreamStopsTheReading) {
    auto [events, continuation] = EventStream::makeStream();
    std::mutex mutex;
    std::condition_variable changed;
    bool readingEnded = false;
    // Termination may be signalled from another thread, so the flag is set under the mutex that
    // the waiting test also uses.
    continuation.onTermination([&](Platform::Concurrency::StreamTermination) {
        std::lock_guard lock(mutex);
        readingEnded = true;
        changed.notify_all();
    });
    (void)continuation.yield(
        SSEEvent{std::nullopt, R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"x"}})"});
    {
        // Takes one event and then leaves the block, which destroys the iterator and the decoded
        // stream. The source was never finished and the local events handle outlives the wait, so
        // termination has to come from the decoder giving up its reading.
        auto decoded = adapter()->decode(SSEStream{std::nullopt, events}, sonnet);
        auto iterator = decoded.makeIterator();
        EXPECT_EQ(iterator.next(), APIStreamEvent::textDelta("x"));
    }
    std::unique_lock lock(mutex);
    // The predicate covers a termination that happened before the wait began. The 120 seconds are
    // only an upper limit; a passing run returns as soon as the flag is set.
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(120), [&] { return readingEnded; }));
}

TEST(AnthropicAdapter, RecognisesARefusalOfReplayedReasoning) {
    const auto wire = adapter();
    // The type is passed as finished JSON text, quotes included, and an empty one drops the
    // member: body("a", "") gives {"error":{"message":"a"}}. The message is inserted without
    // escaping, so it must contain no quotes or backslashes.
    const auto body = [](const std::string& message, const std::string& type = R"("invalid_request_error")") {
        return R"({"error":{"message":")" + message + R"(")" + (type.empty() ? "" : R"(,"type":)" + type) + "}}";
    };
    const std::string invalid = "messages.1.content.0: Invalid `signature` in `thinking` block";
    // The cases expect true only for status 400 with a JSON error message that complains about a
    // signature, in whatever letter case. The error type may be absent but otherwise must match
    // exactly. Mentioning budget_tokens or reasoning_effort turns the answer to false, as does a
    // message that names a signature without calling it wrong or missing.
    const struct {
        int status;
        std::string body;
        bool expected;
    } cases[] = {
        {400, body(invalid), true},
        {400, body(invalid, ""), true},
        {400, body(invalid, R"("api_error")"), false},
        {400, body(invalid, R"("Invalid_Request_Error")"), false},
        {400, body("SIGNATURE DOES NOT MATCH"), true},
        {400, body("thinking signature is missing"), true},
        {400, body("signature not valid"), true},
        {400, body("invalid signature with budget_tokens"), false},
        {400, body("invalid signature, reasoning_effort"), false},
        {400, body("signature required"), false},
        {400, body("invalid thinking block"), false},
        {401, body(invalid), false},
        {429, body(invalid), false},
        {500, body(invalid), false},
        {400, "invalid signature", false},
        {400, R"({"error":{"type":"invalid_request_error"}})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wire->isReasoningReplayRejection(RuvoHarness::APIHTTPFailure(c.status, c.body, std::nullopt)),
                  c.expected)
            << c.status << " " << c.body;
    }
}

/// A recorded two-round turn: the model calls a tool, the caller answers with the result, the model replies.
TEST(AnthropicAdapter, ATwoRoundToolTurnOverLoopback) {
    // The order of the bodies is the order of the rounds, since the provider picks them by request
    // count.
    MessagesProvider provider({fixture("anthropic-tool-round.sse"), fixture("anthropic-answer-round.sse")});
    auto client = provider.client("", APICredentials{"sk-1", APICredentials::Header{"x-api-key"}});

    std::vector<ConversationMessage> transcript{ConversationMessage(Role::user, {TextBlock{"Where is the cache?"}})};
    auto withTool = adapterRequest(transcript);
    withTool.tools = {JSONValue::Object{{"description", "Finds files"},
                                        {"input_schema", JSONValue::Object{{"type", "object"}}},
                                        {"name", "find_files"}}};
    MessagesOutcome first = drain(client.streamMessage(withTool));
    ASSERT_EQ(first.error, "");
    // One text delta and the completion are all that is emitted. The reply's thinking produces no
    // event here and is found only inside the finished message.
    ASSERT_EQ(first.events.size(), 2u);
    EXPECT_EQ(first.events[0], APIStreamEvent::textDelta("Looking."));
    const auto* call = first.events[1].ifMessageComplete();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->stopReason, "tool_use");
    const auto uses = call->message.toolUses();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].name, "find_files");
    EXPECT_EQ(uses[0].input, (JSONValue::Object{{"pattern", "~/Library/Caches/*"}}));

    // The whole reply goes into the transcript, not just its tool call, because the next request
    // has to replay the thinking with its signature.
    transcript.push_back(call->message);
    transcript.push_back(ConversationMessage(
        Role::user,
        {RuvoHarness::ToolResultBlock(uses[0].id, RuvoHarness::ToolResultBlock::Status::success(),
                                      {RuvoHarness::ToolResult::text("/Users/a/Library/Caches/x")}, std::nullopt)}));
    // Copying the first request keeps the tool definitions identical in both rounds; only the
    // messages grow.
    auto second = withTool;
    second.messages = transcript;
    MessagesOutcome answer = drain(client.streamMessage(second));
    ASSERT_EQ(answer.error, "");
    ASSERT_EQ(answer.events.size(), 2u);
    const auto* done = answer.events[1].ifMessageComplete();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->message.content, std::vector<ContentBlock>{TextBlock{"The cache is in ~/Library/Caches."}});
    EXPECT_EQ(done->message.origin->model->requestID, "req_2");
    EXPECT_EQ(done->usage.cacheReadInputTokens, 40);

    // The second request replays the thinking of the call and carries the tool result.
    const std::string sent = provider.requests().at(1).body;
    // These checks match raw bytes, so they rely on the encoder writing keys in alphabetical
    // order, here signature, thinking, type.
    EXPECT_NE(sent.find(R"({"signature":"sig-1","thinking":"Need a search.","type":"thinking"})"), sent.npos);
    // Slashes appear as "\/" because the encoder escapes them, so an unescaped path would not be
    // found.
    EXPECT_NE(
        sent.find(
            R"({"id":"toolu_1","input":{"pattern":"~\/Library\/Caches\/*"},"name":"find_files","type":"tool_use"})"),
        sent.npos);
    // A result with a single text part is sent as a plain string, not as an array of blocks.
    EXPECT_NE(
        sent.find(
            R"({"content":"\/Users\/a\/Library\/Caches\/x","is_error":false,"tool_use_id":"toolu_1","type":"tool_result"})"),
        sent.npos);
}

} // namespace
} // namespace RuvoHarnessGateway
