/*
 * Runs the Anthropic, OpenAI-compatible and routing clients against local servers and checks the
 * requests they send, the errors they give and what reaches logs and spans. A typical test passes
 * the stream from streamMessage to drain, which turns it into a list of events and an error text,
 * while Recorder keeps what arrived at the server. The key tests wrap a call in Recording, which
 * diverts standard error and the global tracer for the whole process, so such scopes must not
 * overlap. The plain HTTP test does its work in a child process, where possible in a network
 * namespace.
 */
#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarnessGateway/Clients/AnthropicClient.hpp>
#include <RuvoHarnessGateway/Clients/OpenAICompatibleClient.hpp>
#include <RuvoHarnessGateway/Clients/RoutingAPIClient.hpp>

#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>

#include <Platform/Tracing/RecordingTracerProvider.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace RuvoHarnessGateway {
namespace {

using RuvoHarness::APIMessageRequest;
using RuvoHarness::APIStreamEvent;
using RuvoHarness::ConversationMessage;
using EventStream = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>;

// The text must be a URL that parse accepts, because the result is dereferenced without a test.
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

// Reads to the end or to the first error. An exception of whatever type is turned into text by
// describe, and the events read before it are kept, so a test can check both; error stays empty
// when the stream ended normally.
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
    // Declared last, so it is destroyed first, while the mutex and the vector that its handler
    // uses still exist.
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
    // drain returns once a stream has ended, so the two requests were recorded in the order of the
    // calls and can be checked by index. Each temporary client lived until its own drain was over.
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
    // The switch is coarser than the mode: enabled reads as true, but setting true stores
    // inferFromModel, so writing back the value just read changes the mode.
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
    // Clearing the effort turns a set effort back into auto, as above, but must leave off alone;
    // otherwise a caller with no effort to set would undo off.
    configuration.reasoning = ReasoningMode::off();
    configuration.setReasoningEffort(std::nullopt);
    EXPECT_EQ(configuration.reasoning, ReasoningMode::off());

    const OpenAICompatibleClient::Configuration built(webURL("https://x.test"), {}, RetryPolicy::standard(), false, 5,
                                                      true, ReasoningMode::off());
    EXPECT_EQ(built.promptCachingMode, PromptCachingMode::inferFromModel);
}

TEST(RoutingClient, StandardDispatchesByExactWireNameWithTheCachingSwitch) {
    // One row for each state of the switch, with the mark or key expected on the three wires. Left
    // unset, the switch keeps differing defaults: marks for Anthropic messages, none for
    // completions and no cache key for responses. Set to false or true, it applies to all three
    // alike.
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
        // The first three names select their own wire. The other three, two of which differ from a
        // known name just in case, are not recognised and fall back to chat completions, as the
        // last three paths below show.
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
        // The JSON writer escapes the slash in the cache key, so the search text holds a backslash
        // before it; the plain form of the key would not be found even when it was sent.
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

/// The text of every span that ended while it was registered: names, status descriptions and string attributes.
class SpanTexts final : public Platform::Tracing::SpanProcessor {
public:
    SpanTexts() = default;
    bool isStartRequired() const override { return false; }
    bool isEndRequired() const override { return true; }
    void onStart(const Platform::Tracing::SpanData&) override {}
    // Takes the lock once for the whole span, so count_ and text_ change together even when spans
    // end on different threads. An attribute k with the string v adds the line k=v, for the span
    // as well as for its events; values of other types are passed over.
    void onEnd(const Platform::Tracing::SpanData& span) override {
        std::lock_guard lock(mutex_);
        ++count_;
        text_ += span.name + "\n" + span.status.description + "\n";
        const auto add = [&](const Platform::Tracing::Attributes& attributes) {
            for (const auto& [key, value] : attributes) {
                if (const auto* string = std::get_if<std::string>(&value)) {
                    text_ += key + "=" + *string + "\n";
                }
            }
        };
        add(span.attributes);
        for (const auto& event : span.events) {
            add(event.attributes);
        }
    }
    void shutdown() override {}
    void forceFlush() override {}
    std::string text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    int count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    mutable std::mutex mutex_;
    std::string text_; // guarded by mutex_
    int count_ = 0;    // guarded by mutex_
};

/// Registers `spans` as the tracer's destination and turns the transport's request and event logging on, writing
/// standard error into a file, for one scope.
class Recording {
public:
    Recording() {
        Platform::Tracing::TracerProvider::registerGlobal(
            std::make_shared<Platform::Tracing::RecordingTracerProvider>(spans));
        ::setenv("RUVO_DEBUG_REQUEST", "1", 1);
        ::setenv("RUVO_DEBUG_SSE", "1", 1);
        std::fflush(stderr);
        // Keeps a copy of the real standard error for restore. Switching the descriptor itself,
        // rather than the stdio stream, also diverts output that is written straight to the
        // descriptor.
        saved_ = ::dup(STDERR_FILENO);
        char name[] = "/tmp/wire-clients-log-XXXXXX";
        // mkstemp fills in the X characters, so name must be a writable array. The name is
        // unlinked right away: the file lives on through its descriptors and vanishes with the
        // last of them, even when the test fails.
        file_ = ::mkstemp(name);
        ::unlink(name);
        ::dup2(file_, STDERR_FILENO);
    }
    ~Recording() {
        restore();
        ::close(file_);
        Platform::Tracing::TracerProvider::registerGlobal(nullptr);
        ::unsetenv("RUVO_DEBUG_REQUEST");
        ::unsetenv("RUVO_DEBUG_SSE");
    }
    /// What was logged so far; standard error is the test's own again from here on.
    std::string log() {
        restore();
        std::string text;
        char buffer[4096];
        ssize_t count = 0;
        // pread takes its own offset and leaves alone the file position, which standard error
        // shared with this descriptor after dup2. Longer texts take several rounds: 5000 bytes
        // come as 4096 and then 904. A result of 0 at the end, or a negative one, stops the loop.
        for (off_t at = 0; (count = ::pread(file_, buffer, sizeof buffer, at)) > 0; at += count) {
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }

    std::shared_ptr<SpanTexts> spans = std::make_shared<SpanTexts>();

private:
    // Can be called twice: the first call sets saved_ to -1, so log() followed by the destructor
    // closes the copy once. The flush comes before the switch so that buffered text still goes to
    // the file.
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(std::exchange(saved_, -1));
        }
    }
    int saved_ = -1;
    int file_ = -1;
};

/// Runs `body` as the statement of a death test's child: 1 when the test has failed by then, each failure written
/// to standard error, which is all the parent shows of its child.
int failuresOf(const std::function<void()>& body) {
    body();
    // The test is still running, so this reads the parts recorded up to now. Failures from other
    // threads are among them, which matters because the checks may run on the namespace's thread.
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int index = 0; index < result.total_part_count(); ++index) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(index);
        if (part.failed()) {
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                         part.message());
        }
    }
    return result.Failed() ? 1 : 0;
}

constexpr const char* namespaceAddress = "10.11.12.13";

/// Runs `body` on a thread of its own in a new network namespace whose loopback interface is up and also answers
/// for `namespaceAddress`; threads it starts stay there. False, without running it, where no namespace can be made.
bool inNetworkNamespace(const std::function<void()>& body) {
    bool made = false;
    // unshare moves just the calling thread into the new namespace, so a thread is made for it and
    // the caller's stays where it was. The join comes before the return, so made and body can be
    // used by reference.
    std::thread([&] {
        // Fails without the needed privilege, as in many containers; made then stays false and the
        // caller takes its other path.
        if (::unshare(CLONE_NEWNET) != 0) {
            return;
        }
        const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strcpy(request.ifr_name, "lo");
        // The flags are read first so that the up flag is added to those already set instead of
        // replacing them.
        bool up = control >= 0 && ::ioctl(control, SIOCGIFFLAGS, &request) == 0;
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        up = up && ::ioctl(control, SIOCSIFFLAGS, &request) == 0;
        // The label lo:1 gives the same interface a second address, so the ordinary loopback
        // address is kept beside the new one.
        ifreq alias{};
        std::strcpy(alias.ifr_name, "lo:1");
        auto* address = reinterpret_cast<sockaddr_in*>(&alias.ifr_addr);
        address->sin_family = AF_INET;
        ::inet_pton(AF_INET, namespaceAddress, &address->sin_addr);
        up = up && ::ioctl(control, SIOCSIFADDR, &alias) == 0;
        if (control >= 0) {
            ::close(control);
        }
        // A failed assertion returns from this lambda, so body does not run and made stays false;
        // the failure is recorded in the test all the same.
        ASSERT_TRUE(up) << "the namespace's loopback interface could not be set up";
        made = true;
        body();
    }).join();
    return made;
}

// Keys never travel in the clear: a base URL over http to a host that is not loopback fails before any request,
// naming the scheme and host and never the key. Where a network namespace can be made, a server really listens on
// such an address; elsewhere only the URL is checked.
TEST(WireClients, KeysAreNeverSentOverPlainHTTPToAnotherHost) {
    const std::string key = "sk-wire-secret-7Q2";
    const auto check = [&](const std::string& baseURL, const std::function<std::size_t()>& received) {
        // Pins the router to one wire whatever the model, so that both ways of sending a key,
        // x-api-key and Authorization, are tried through the router as well.
        const auto routed = [](WireShape shape) { return [shape](const RuvoHarness::Model&) { return shape; }; };
        struct Case {
            const char* name;
            std::shared_ptr<RuvoHarness::APIClient> client;
        };
        const Case cases[] = {
            {"anthropic", std::make_shared<AnthropicClient>(key, webURL(baseURL))},
            {"openai", std::make_shared<OpenAICompatibleClient>(key, webURL(baseURL))},
            {"routed responses",
             RoutingAPIClient::standard({key, key}, webURL(baseURL), std::nullopt, ReasoningMode::auto_(), nullptr,
                                        std::nullopt, routed(WireShape::openAIResponses))},
            {"routed messages",
             RoutingAPIClient::standard({key, key}, webURL(baseURL), std::nullopt, ReasoningMode::auto_(), nullptr,
                                        std::nullopt, routed(WireShape::anthropicMessages))},
        };
        for (const auto& testCase : cases) {
            SCOPED_TRACE(testCase.name);
            Recording recording;
            const Outcome outcome = drain(testCase.client->streamMessage(request()));
            // Taken before the expectations, so that their failure messages go to the real
            // standard error and not into the file.
            const std::string log = recording.log();
            EXPECT_EQ(outcome.error, "Request failed: credentials are sent only over https or to a loopback host, "
                                     "not over http to " +
                                         std::string(webURL(baseURL).host().value_or("?")));
            EXPECT_TRUE(outcome.events.empty());
            // At least one span must have ended; otherwise the search for the key below would pass
            // with nothing to search.
            EXPECT_GT(recording.spans->count(), 0);
            EXPECT_EQ(recording.spans->text().find(key), std::string::npos) << recording.spans->text();
            EXPECT_EQ(log.find(key), std::string::npos) << log;
            EXPECT_EQ(log.find("[request]"), std::string::npos) << "nothing was sent: " << log;
        }
        EXPECT_EQ(received(), 0u);
    };

    const auto checkBoth = [&] {
        const bool inNamespace = inNetworkNamespace([&] {
            httplib::Server server;
            std::atomic<std::size_t> posts = 0;
            server.Post(".*", [&](const httplib::Request&, httplib::Response& response) {
                ++posts;
                response.set_content("", "text/event-stream");
            });
            server.Get("/", [](const httplib::Request&, httplib::Response& response) {
                response.set_content("up", "text/plain");
            });
            const int port = server.bind_to_any_port(namespaceAddress);
            ASSERT_GT(port, 0);
            std::thread listening([&] { server.listen_after_bind(); });
            // The address serves: what the clients refuse is the scheme, not an unreachable host.
            httplib::Client probe(namespaceAddress, port);
            const auto answer = probe.Get("/");
            EXPECT_TRUE(answer && answer->status == 200 && answer->body == "up");
            check("http://" + std::string(namespaceAddress) + ":" + std::to_string(port) + "/gw",
                  [&] { return posts.load(); });
            // stop takes effect on a server that is already running; without this wait an early
            // stop could be lost, and join would then not return.
            while (!server.is_running()) {
                std::this_thread::yield();
            }
            server.stop();
            listening.join();
        });
        // No server exists on this path, so the count of received requests is fixed at 0, and the
        // error, events, spans and log are what is checked.
        if (!inNamespace) {
            check("http://192.0.2.1:9/gw", [] { return std::size_t{0}; });
        }
    };
    // Every thread that the namespace's thread starts stays in the namespace, the process's spare threads among
    // them, and those would then make the later tests' connections to their loopback servers, where nothing listens
    // in the namespace: the namespace lives and ends in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child starts the program anew and runs this test up to here, so
    // checkBoth is carried out in the child alone. failuresOf turns failed expectations into exit
    // code 1, which the parent, expecting 0, reports as a failure.
    EXPECT_EXIT(std::exit(failuresOf(checkBoth)), ::testing::ExitedWithCode(0), "");
}

// A provider that echoes the key in its refusal: the error, the log lines and the spans show "[redacted]" in its
// place and the rest of the text as it was.
TEST(WireClients, AnEchoedKeyIsRedacted) {
    const std::string key = "sk-echo-secret-91";
    Platform::HTTP::Testing::LoopbackServer loopback;
    loopback.server().Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
        // The two wires carry the key in different headers: x-api-key is tried first, and
        // otherwise the 7 characters of the Bearer prefix, space included, are cut from
        // Authorization.
        std::string sent = request.get_header_value("x-api-key");
        if (sent.empty()) {
            sent = request.get_header_value("Authorization").substr(std::strlen("Bearer "));
        }
        response.status = 401;
        // The key is echoed twice, so that masking just the first occurrence would show up.
        response.set_content(R"({"error":{"message":"Incorrect API key provided: )" + sent + R"(. Check )" + sent +
                                 R"(."}})",
                             "application/json");
    });
    loopback.start();
    struct Case {
        const char* name;
        std::shared_ptr<RuvoHarness::APIClient> client;
    };
    const Case cases[] = {
        {"anthropic", std::make_shared<AnthropicClient>(key, webURL(loopback.url("")))},
        {"openai", std::make_shared<OpenAICompatibleClient>(key, webURL(loopback.url("/v1")))},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Recording recording;
        const Outcome outcome = drain(testCase.client->streamMessage(request()));
        const std::string log = recording.log();
        EXPECT_EQ(outcome.error, "Authentication failed: Incorrect API key provided: [redacted]. Check [redacted].");
        // The marker has to be in the spans: it shows that the refusal's text got there, so the
        // next check has something to search.
        EXPECT_NE(recording.spans->text().find("[redacted]"), std::string::npos) << recording.spans->text();
        EXPECT_EQ(recording.spans->text().find(key), std::string::npos) << recording.spans->text();
        EXPECT_EQ(log.find(key), std::string::npos) << log;
    }
}

/// A client whose stream the test drives.
class ScriptedClient final : public RuvoHarness::APIClient {
public:
    explicit ScriptedClient(std::function<void(EventStream::Continuation)> script) : script_(std::move(script)) {}
    // The script runs to its end before the stream is returned, so what it yields has to wait in
    // the stream until someone reads it. A script may also yield nothing and leave the stream
    // open.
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
    // Held in an optional so that the test can destroy it at a chosen moment. lock is declared
    // after it and is thus released first if the assertion below leaves the test, which matters
    // because the termination handler needs the same mutex.
    std::optional<EventStream> dropped = dropping.streamMessage(request());
    std::unique_lock lock(mutex);
    // Waits until the inner stream exists, so that the drop has something to end. The limit of 120
    // seconds turns a hang into a failure.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(120), [&] { return innerStarted; }));
    // The mutex must be free while the stream is dropped: the termination handler locks it, and
    // would block for good if it ran on this thread or if reset waited for it.
    lock.unlock();
    dropped.reset();
    lock.lock();
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(120), [&] { return innerEnded; }));
}

} // namespace
} // namespace RuvoHarnessGateway
