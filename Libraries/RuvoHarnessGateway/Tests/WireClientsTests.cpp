#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarnessGateway/Clients/AnthropicClient.hpp>
#include <RuvoHarnessGateway/Clients/OpenAICompatibleClient.hpp>
#include <RuvoHarnessGateway/Clients/RoutingAPIClient.hpp>

#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace RuvoHarnessGateway {
namespace {

using RuvoHarness::APIMessageRequest;
using RuvoHarness::APIStreamEvent;
using RuvoHarness::ConversationMessage;
using EventStream = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>;

Platform::Foundation::URL webURL(const std::string& text) {
    return *Platform::Foundation::URL::parse(text);
}

APIMessageRequest request(RuvoHarness::ModelVendor vendor = "Anthropic") {
    return APIMessageRequest{RuvoHarness::Model(std::move(vendor), RuvoHarness::WireModelID("m"), 1000),
                             {ConversationMessage(ConversationMessage::Role::user, {RuvoHarness::TextBlock{"Hi"}})},
                             "System",
                             64,
                             {},
                             RuvoHarness::ToolChoice::auto_()};
}

struct Outcome {
    std::vector<APIStreamEvent> events;
    std::string error;
};

Outcome drain(const EventStream& stream) {
    Outcome outcome;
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

/// Records every request and answers with an empty event stream.
class Recorder {
public:
    Recorder() {
        loopback_.server().Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            response.set_content("", "text/event-stream");
        });
        loopback_.start();
    }
    std::string url(const std::string& path) { return loopback_.url(path); }
    std::vector<httplib::Request> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::mutex mutex_;
    std::vector<httplib::Request> requests_;
    Platform::HTTP::Testing::LoopbackServer loopback_;
};

bool marked(const std::string& body) {
    return body.find("cache_control") != std::string::npos;
}

TEST(WireClients, ConvenienceInitialisersSpeakEachWire) {
    const AnthropicClient::Configuration anthropic;
    EXPECT_EQ(anthropic.http.baseURL.absoluteString(), "https://api.anthropic.com");
    EXPECT_EQ(anthropic.anthropicVersion, "2023-06-01");
    EXPECT_EQ(anthropic.promptCachingMode, PromptCachingMode::inferFromModel);
    EXPECT_EQ(anthropic.reasoning, ReasoningMode::auto_());
    EXPECT_EQ(anthropic.requestTimeout, 60);
    EXPECT_EQ(anthropic.http.retry.maxRetries, 3);
    const OpenAICompatibleClient::Configuration openAI;
    EXPECT_EQ(openAI.http.baseURL.absoluteString(), "https://api.openai.com/v1");
    EXPECT_EQ(openAI.promptCachingMode, PromptCachingMode::disabled);
    EXPECT_TRUE(openAI.includeUsageStreamOption);

    Recorder recorder;
    (void)drain(AnthropicClient("sk-a", webURL(recorder.url("/gw")), {{"X-Extra", "1"}}).streamMessage(request()));
    (void)drain(OpenAICompatibleClient("sk-o", webURL(recorder.url("/v1"))).streamMessage(request()));
    const auto sent = recorder.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, "/gw/v1/messages");
    EXPECT_EQ(sent[0].get_header_value("x-api-key"), "sk-a");
    EXPECT_EQ(sent[0].get_header_value("anthropic-version"), "2023-06-01");
    EXPECT_EQ(sent[0].get_header_value("X-Extra"), "1");
    EXPECT_TRUE(marked(sent[0].body));
    EXPECT_EQ(sent[1].path, "/v1/chat/completions");
    EXPECT_EQ(sent[1].get_header_value("Authorization"), "Bearer sk-o");
    EXPECT_NE(sent[1].body.find(R"("stream_options":{"include_usage":true})"), std::string::npos);
    EXPECT_FALSE(marked(sent[1].body));
}

TEST(WireClients, SwitchAndEffortViewsOverTheModes) {
    AnthropicClient::Configuration configuration;
    configuration.promptCachingMode = PromptCachingMode::enabled;
    EXPECT_TRUE(configuration.enablePromptCaching());
    configuration.setEnablePromptCaching(true);
    EXPECT_EQ(configuration.promptCachingMode, PromptCachingMode::inferFromModel);
    configuration.setEnablePromptCaching(false);
    EXPECT_EQ(configuration.promptCachingMode, PromptCachingMode::disabled);
    EXPECT_FALSE(configuration.enablePromptCaching());

    configuration.setReasoningEffort(ReasoningEffort::high);
    EXPECT_EQ(configuration.reasoning, ReasoningMode::effort(ReasoningEffort::high));
    EXPECT_EQ(configuration.reasoningEffort(), ReasoningEffort::high);
    configuration.setReasoningEffort(std::nullopt);
    EXPECT_EQ(configuration.reasoning, ReasoningMode::auto_());
    configuration.reasoning = ReasoningMode::off();
    configuration.setReasoningEffort(std::nullopt);
    EXPECT_EQ(configuration.reasoning, ReasoningMode::off());

    const OpenAICompatibleClient::Configuration built(webURL("https://x.test"), {}, RetryPolicy::standard(), false, 5,
                                                      true, ReasoningMode::off());
    EXPECT_EQ(built.promptCachingMode, PromptCachingMode::inferFromModel);
}

TEST(RoutingClient, StandardDispatchesByExactWireNameWithTheCachingSwitch) {
    const struct {
        std::optional<bool> switch_;
        bool anthropicMarks;
        bool completionsMark;
        bool responsesKey;
    } switches[] = {
        {std::nullopt, true, false, false},
        {false, false, false, false},
        {true, true, true, true},
    };
    for (const auto& s : switches) {
        Recorder recorder;
        std::mutex mutex;
        std::string shape;
        const auto router =
            RoutingAPIClient::standard({"sk-a", "sk-o"}, webURL(recorder.url("")), s.switch_, ReasoningMode::auto_(),
                                       nullptr, "key a/b", [&](const RuvoHarness::Model&) {
                                           std::lock_guard lock(mutex);
                                           return WireShape(shape);
                                       });
        for (const char* name : {"anthropic-messages", "openai-responses", "openai-completions", "",
                                 "Anthropic-Messages", "openai-Responses"}) {
            {
                std::lock_guard lock(mutex);
                shape = name;
            }
            EXPECT_EQ(drain(router->streamMessage(request())).error, "") << name;
        }
        const auto sent = recorder.requests();
        ASSERT_EQ(sent.size(), 6u);
        const std::vector<std::string> paths{"/v1/messages",      "/responses",        "/chat/completions",
                                             "/chat/completions", "/chat/completions", "/chat/completions"};
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].path, paths[i]) << i;
        }
        EXPECT_EQ(sent[0].get_header_value("x-api-key"), "sk-a");
        EXPECT_EQ(sent[1].get_header_value("Authorization"), "Bearer sk-o");
        EXPECT_EQ(sent[2].get_header_value("Authorization"), "Bearer sk-o");
        EXPECT_EQ(marked(sent[0].body), s.anthropicMarks);
        EXPECT_EQ(marked(sent[2].body), s.completionsMark);
        EXPECT_EQ(sent[1].body.find(R"("prompt_cache_key":"key a\/b")") != std::string::npos, s.responsesKey);
    }
}

TEST(RoutingClient, AVendorWithoutAKeyFailsBeforeAnyAttempt) {
    Recorder recorder;
    const auto onlyAnthropic = RoutingAPIClient::standard(
        {"sk-a", std::nullopt}, webURL(recorder.url("")), std::nullopt, ReasoningMode::auto_(), nullptr, std::nullopt,
        [](const RuvoHarness::Model&) { return WireShape::openAIResponses; });
    EXPECT_EQ(drain(onlyAnthropic->streamMessage(request())).error,
              "Authentication failed: No API key configured for OpenAI");
    const auto onlyOpenAI = RoutingAPIClient::standard(
        {std::nullopt, "sk-o"}, webURL(recorder.url("")), std::nullopt, ReasoningMode::auto_(), nullptr, std::nullopt,
        [](const RuvoHarness::Model&) { return WireShape::anthropicMessages; });
    EXPECT_EQ(drain(onlyOpenAI->streamMessage(request())).error,
              "Authentication failed: No API key configured for Anthropic");
    EXPECT_TRUE(recorder.requests().empty());
}

/// A client whose stream the test drives.
class ScriptedClient final : public RuvoHarness::APIClient {
public:
    explicit ScriptedClient(std::function<void(EventStream::Continuation)> script) : script_(std::move(script)) {}
    EventStream streamMessage(APIMessageRequest) override {
        auto [stream, continuation] = EventStream::makeStream();
        script_(continuation);
        return stream;
    }

private:
    std::function<void(EventStream::Continuation)> script_;
};

TEST(RoutingClient, ForwardsEventsThenTheSameErrorAndStopsWhenDropped) {
    const auto failure = std::make_exception_ptr(RuvoHarness::APIError::rateLimit("slow"));
    const auto failing = std::make_shared<ScriptedClient>([&](const EventStream::Continuation& continuation) {
        for (const char* text : {"a", "b", "c"}) {
            (void)continuation.yield(APIStreamEvent::textDelta(text));
        }
        continuation.finish(failure);
    });
    RoutingAPIClient router([&](const RuvoHarness::Model&) { return failing; });
    const Outcome outcome = drain(router.streamMessage(request()));
    EXPECT_EQ(outcome.events, (std::vector{APIStreamEvent::textDelta("a"), APIStreamEvent::textDelta("b"),
                                           APIStreamEvent::textDelta("c")}));
    EXPECT_EQ(outcome.error, "Rate limited: slow");

    std::mutex mutex;
    std::condition_variable changed;
    bool innerStarted = false;
    bool innerEnded = false;
    const auto endless = std::make_shared<ScriptedClient>([&](const EventStream::Continuation& continuation) {
        {
            std::lock_guard lock(mutex);
            innerStarted = true;
            changed.notify_all();
        }
        continuation.onTermination([&](Platform::Concurrency::StreamTermination) {
            std::lock_guard lock(mutex);
            innerEnded = true;
            changed.notify_all();
        });
    });
    RoutingAPIClient dropping([&](const RuvoHarness::Model&) { return endless; });
    std::optional<EventStream> dropped = dropping.streamMessage(request());
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return innerStarted; }));
    lock.unlock();
    dropped.reset();
    lock.lock();
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return innerEnded; }));
}

} // namespace
} // namespace RuvoHarnessGateway
