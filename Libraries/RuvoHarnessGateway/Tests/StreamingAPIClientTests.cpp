/*
 * Runs a StreamingAPIClient against scripted fakes and checks the events, errors, requests and
 * trace spans that come out. A script of attempts feeds the fake transport, which plays one entry
 * for each stream the client opens; the fake adapter turns the server-sent events into API events,
 * and the fake authenticator supplies or renews the key. The fixture registers a tracer provider
 * that writes to a span log, and its run helper reads a call to the end, moves a manual clock past
 * announced waits and then waits for the call's span. Replacing the authenticator must happen
 * before the client is built, and replacing the span log must be followed by SetUp, because both
 * are handed over by pointer at that moment.
 */
#include <RuvoHarnessGateway/DefaultAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/HTTPResponseFailure.hpp>
#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/HTTP/URLError.hpp>
#include <Platform/Tracing/RecordingTracerProvider.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace RuvoHarnessGateway {
namespace {

using Platform::Concurrency::AsyncThrowingStream;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::HTTP::URLError;
using Platform::HTTP::URLRequest;
using Platform::Tracing::SpanData;
using Platform::Tracing::StatusCode;
using RuvoHarness::APIHTTPFailure;
using RuvoHarness::APIStreamEvent;

/// Keeps ended spans and lets a test wait for them.
class SpanLog final : public Platform::Tracing::SpanProcessor {
public:
    bool isStartRequired() const override { return false; }
    bool isEndRequired() const override { return true; }
    void onStart(const SpanData&) override {}
    // The call runs in its own task, so spans can end there while the test thread reads. The
    // append and the wake-up share the lock that named and waitFor take.
    void onEnd(const SpanData& span) override {
        std::lock_guard lock(mutex_);
        ended_.push_back(span);
        changed_.notify_all();
    }
    void shutdown() override {}
    void forceFlush() override {}

    // Copies the matching spans in the order they ended, not the order they started. Attempts
    // follow one another, so index i is the attempt opened at position i.
    std::vector<SpanData> named(std::string_view name) const {
        std::lock_guard lock(mutex_);
        std::vector<SpanData> result;
        for (const SpanData& span : ended_) {
            if (span.name == name) {
                result.push_back(span);
            }
        }
        return result;
    }
    /// The bounded wait only turns a hang into a failure.
    SpanData waitFor(std::string_view name) const {
        std::unique_lock lock(mutex_);
        // Searches again on each use instead of keeping an iterator, because onEnd may grow the
        // vector, and so move its elements, while the wait has released the lock.
        const auto found = [&] {
            return std::find_if(ended_.begin(), ended_.end(), [&](const SpanData& s) { return s.name == name; });
        };
        // The predicate is tested before sleeping, so a span that ended before this call is found
        // at once and no wake-up can be missed.
        EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(120), [&] { return found() != ended_.end(); }));
        // After a timeout an empty span is returned, so the test goes on to report failed checks
        // instead of reading past the end of the vector.
        return found() != ended_.end() ? *found() : SpanData();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<SpanData> ended_; // guarded by mutex_
};

/// One attempt as the transport plays it: thrown at opening, or events then an optional error while reading.
struct Attempt {
    // When this is set, the two fields below are ignored, as no stream opens. When it is null, the
    // events are played and then readingError ends the stream; a null readingError is a normal
    // end.
    std::exception_ptr openingError;
    std::vector<SSEEvent> events;
    std::exception_ptr readingError;

    // The failure is thrown at opening, which is how the client gets to see a status, body and
    // headers such as Retry-After.
    static Attempt http(int status, std::string body = "down", APIHTTPFailure::Headers headers = {}) {
        return {std::make_exception_ptr(HTTPResponseFailure({status, std::move(body), std::move(headers)})), {}, {}};
    }
    static Attempt loading(URLError::Code code) { return {std::make_exception_ptr(URLError(code)), {}, {}}; }
    // With FakeAdapter's decoding the default gives three API events: the deltas "Hel" and "lo",
    // then a completed message holding "Hello". Tests that count events rely on that three.
    static Attempt reply(std::vector<SSEEvent> events = {
                             {std::nullopt, "Hel"}, {std::nullopt, "lo"}, {"complete", "Hello"}}) {
        return {nullptr, std::move(events), nullptr};
    }
};

// Plays the script in order and records the requests it was given. The number of recorded requests
// is therefore the number of openings the client tried, failed ones included.
class ScriptedTransport final : public SSETransport {
public:
    explicit ScriptedTransport(std::vector<Attempt> script) : script_(std::move(script)) {}

    SSEStream openStream(const URLRequest& request) override {
        Attempt attempt;
        {
            // The lock covers the recording and the copy of the script entry; the stream is then
            // built from the local copy without holding it.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            // The request is recorded first, so request n takes entry n - 1. With a script of one
            // entry, a second opening makes the size 2, which is greater than 1, and throws rather
            // than reading past the end.
            if (requests_.size() > script_.size()) {
                throw std::logic_error("unscripted attempt");
            }
            attempt = script_[requests_.size() - 1];
        }
        if (attempt.openingError) {
            std::rethrow_exception(attempt.openingError);
        }
        // The whole reply is queued before the stream is returned, so the reader needs no second
        // thread to feed it.
        auto [events, continuation] = AsyncThrowingStream<SSEEvent>::makeStream();
        for (const SSEEvent& event : attempt.events) {
            (void)continuation.yield(event);
        }
        // A null error ends the stream normally. Otherwise the reader gets the queued events first
        // and the error after them, which is how a connection cut in mid-reply is played.
        continuation.finish(attempt.readingError);
        return SSEStream{"req", std::move(events)};
    }

    std::vector<URLRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::vector<Attempt> script_;
    mutable std::mutex mutex_;
    std::vector<URLRequest> requests_; // guarded by mutex_
};

/// Text deltas for unnamed events, a completed message for "complete"; rejects replayed reasoning on a 400 whose
/// body says so.
class FakeAdapter final : public APIProviderAdapter {
public:
    // Feeds telemetry alone: buildRequest uses its own fixed path, so a test can empty this
    // without changing the URL that is requested.
    std::string endpointPath = "/v1/messages";
    /// Decodes each event as it is asked for (text deltas only) instead of all of them at once.
    bool lazy = false;
    // Mutable because the check that counts is const, and atomic because the client's task may
    // count while the test reads.
    mutable std::atomic<int> replayChecks = 0;

    std::string telemetrySystemName() const override { return "anthropic"; }
    std::string telemetryEndpointPath() const override { return endpointPath; }
    URLRequest buildRequest(const RuvoHarness::APIMessageRequest& request, const Platform::Foundation::URL& baseURL,
                            const APICredentials& credentials) const override {
        URLRequest built{"POST", baseURL.absoluteString() + "/v1/messages", {}, std::nullopt};
        credentials.apply(built);
        // Set to a value the fixture's configuration also names, so a test can tell which of the
        // two reaches the transport.
        built.setValue("adapter", "X-Shared");
        // The body records whether any message still holds a reasoning block. Comparing the bodies
        // of two requests then shows whether the client stripped reasoning between them.
        bool reasoning = false;
        for (const auto& message : request.messages) {
            for (const auto& block : message.content) {
                reasoning = reasoning || block.isReasoning();
            }
        }
        built.body = reasoning ? "with reasoning" : "plain";
        return built;
    }
    AsyncThrowingStream<APIStreamEvent> decode(SSEStream stream, const RuvoHarness::Model&) const override {
        // Here one source event is pulled for one event asked for. The closure owns the source
        // iterator, so dropping the decoded stream drops the source as well, and an error from the
        // source passes through to the reader.
        if (lazy) {
            return AsyncThrowingStream<APIStreamEvent>::unfolding(
                [events = stream.events.makeIterator()]() mutable -> std::optional<APIStreamEvent> {
                    auto event = events.next();
                    return event ? std::optional(APIStreamEvent::textDelta(event->data)) : std::nullopt;
                });
        }
        // This path reads the source to its end before returning. A source that never ends would
        // block here, so such a test has to set lazy.
        auto [events, continuation] = AsyncThrowingStream<APIStreamEvent>::makeStream();
        try {
            for (const SSEEvent& event : stream.events) {
                // An event without a name compares unequal to "complete" and so becomes a text
                // delta.
                if (event.event == "complete") {
                    (void)continuation.yield(APIStreamEvent::messageComplete(
                        RuvoHarness::ConversationMessage(RuvoHarness::ConversationMessage::Role::assistant,
                                                         {RuvoHarness::TextBlock{event.data}}),
                        RuvoHarness::UsageSnapshot{10, 5, 2, 0, 0}, "end_turn"));
                } else {
                    (void)continuation.yield(APIStreamEvent::textDelta(event.data));
                }
            }
            continuation.finish();
        } catch (...) {
            // The error is put into the returned stream instead of being thrown from decode, so
            // deltas decoded before it still reach the client first.
            continuation.finish(std::current_exception());
        }
        return events;
    }
    bool isReasoningReplayRejection(const APIHTTPFailure& failure) const override {
        // Counted before the verdict, so a count of zero proves that the client did not ask at
        // all.
        ++replayChecks;
        return failure.status == 400 && failure.body.find("reasoning") != std::string::npos;
    }
};

/// Renews (to key "renewed") for the statuses given; counts the questions.
class FakeAuthenticator final : public APIAuthenticator {
public:
    // With the default empty set, refresh turns down whatever status it is asked about, and the
    // client goes on to its other ways of handling the failure.
    explicit FakeAuthenticator(std::set<int> renewing = {}, bool failing = false)
        : renewing_(std::move(renewing)), failing_(failing) {}

    // The failing variant throws before there is any key, which stands for a credential store that
    // cannot be read.
    APICredentials currentCredentials() override {
        if (failing_) {
            throw std::runtime_error("keychain locked");
        }
        return {"first", APICredentials::Bearer{}};
    }
    std::optional<APICredentials> refresh(const APIHTTPFailure& failure, const APICredentials&) override {
        ++refreshes;
        if (renewing_.contains(failure.status)) {
            return APICredentials{"renewed", APICredentials::Bearer{}};
        }
        return std::nullopt;
    }

    std::atomic<int> refreshes = 0;

private:
    std::set<int> renewing_;
    bool failing_;
};

// What one call gave its reader: the events in order, then the error that ended the stream, or
// null if it ended normally.
struct StreamOutcome {
    std::vector<APIStreamEvent> events;
    std::exception_ptr error;

    // Picks the retry announcements out of the mixed event list, keeping their order.
    std::vector<APIStreamEvent::Retry> retries() const {
        std::vector<APIStreamEvent::Retry> result;
        for (const auto& event : events) {
            if (const auto* retry = event.ifRetry()) {
                result.push_back(*retry);
            }
        }
        return result;
    }
    // Yields text even without an error, so a test that expects a failure prints a readable
    // mismatch.
    std::string errorText() const { return error ? Platform::Core::describe(error) : "no error"; }
};

class StreamingClient : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider is given the log that spans points to now. Assigning a new log has no
        // effect on tracing until SetUp runs again and registers a provider for it.
        Platform::Tracing::TracerProvider::registerGlobal(
            std::make_shared<Platform::Tracing::RecordingTracerProvider>(spans));
    }
    // The provider is global, so it is cleared to keep spans of later tests out of this test's
    // log.
    void TearDown() override { Platform::Tracing::TracerProvider::registerGlobal(nullptr); }

    // Makes a new transport per call, so recorded requests start from zero, and passes on the
    // adapter, authenticator and clock the fixture holds at this moment. X-Shared collides with
    // the adapter's header, while X-Extra does not.
    StreamingAPIClient client(std::vector<Attempt> script, RetryPolicy retry = RetryPolicy::standard()) {
        transport = std::make_shared<ScriptedTransport>(std::move(script));
        HTTPClientConfiguration configuration{*Platform::Foundation::URL::parse("https://gateway.test"),
                                              {{"X-Shared", "configured"}, {"X-Extra", "1"}},
                                              retry};
        return StreamingAPIClient(configuration, adapter, authenticator, transport,
                                  std::make_shared<DefaultAPIErrorMapper>(), clock);
    }

    static RuvoHarness::APIMessageRequest request() {
        RuvoHarness::APIMessageRequest request{RuvoHarness::Model("anthropic", "claude-test", 200000),
                                               {},
                                               "Be tidy",
                                               1024,
                                               {},
                                               RuvoHarness::ToolChoice::auto_()};
        request.messages.push_back(RuvoHarness::ConversationMessage(RuvoHarness::ConversationMessage::Role::user,
                                                                    {RuvoHarness::TextBlock{"hi"}}));
        // The reasoning block makes the first body read "with reasoning". The text block beside it
        // leaves the message with content once the reasoning is stripped.
        request.messages.push_back(RuvoHarness::ConversationMessage(
            RuvoHarness::ConversationMessage::Role::assistant,
            {RuvoHarness::ReasoningBlock{"thought", "anthropic.messages", std::nullopt}, RuvoHarness::TextBlock{"a"}}));
        return request;
    }

    /// Reads the whole stream, moving the clock by each announced wait once the client sleeps.
    StreamOutcome run(StreamingAPIClient& client) {
        StreamOutcome outcome;
        try {
            for (const APIStreamEvent& event : client.streamMessage(request())) {
                outcome.events.push_back(event);
                if (const auto* retry = event.ifRetry()) {
                    // Every attempt made so far has ended its span before the retry is announced.
                    EXPECT_EQ(spans->named("api.stream_attempt").size(), transport->requests().size());
                    // The announcement can be read before the client has begun to sleep. Advancing
                    // the clock too early would move time past nobody, and the sleep that starts
                    // afterwards would never end.
                    clock->waitForSleepers(1);
                    clock->advance(Duration::seconds(retry->delaySeconds));
                }
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
        // The call's span may end slightly after the stream does. Waiting for it means spans and
        // counters have settled when the test looks at them. The first span of that name satisfies
        // the wait, so a log reused from an earlier call would not wait at all.
        spans->waitFor("api.stream_message");
        return outcome;
    }

    std::vector<SpanData> attempts() const { return spans->named("api.stream_attempt"); }

    std::shared_ptr<SpanLog> spans = std::make_shared<SpanLog>();
    // Back-off runs on this clock, so waits of many seconds cost no real time and happen when a
    // test advances it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<FakeAdapter> adapter = std::make_shared<FakeAdapter>();
    std::shared_ptr<FakeAuthenticator> authenticator = std::make_shared<FakeAuthenticator>();
    std::shared_ptr<ScriptedTransport> transport;
};

// Gives nullopt when the key is missing or holds another type, so a wrong attribute shows up as a
// failed comparison and not as an exception.
std::optional<std::int64_t> integer(const SpanData& span, std::string_view key) {
    const auto* value = span.attributes.find(key);
    return value && std::holds_alternative<std::int64_t>(*value) ? std::optional(std::get<std::int64_t>(*value))
                                                                 : std::nullopt;
}

std::optional<std::string> spanText(const SpanData& span, std::string_view key) {
    const auto* value = span.attributes.find(key);
    return value && std::holds_alternative<std::string>(*value) ? std::optional(std::get<std::string>(*value))
                                                                : std::nullopt;
}

// A missing key, a value of another type and a stored false all give false. A test that has to
// prove the attribute is absent must look it up with find instead.
bool flag(const SpanData& span, std::string_view key) {
    const auto* value = span.attributes.find(key);
    return value && std::holds_alternative<bool>(*value) && std::get<bool>(*value);
}

TEST_F(StreamingClient, ForwardsTheAdapterEventsAndTracesTheCall) {
    auto streaming = client({Attempt::reply()});
    std::shared_ptr<const RuvoHarness::SpanHandle> caller = RuvoHarness::RHTracer::startSpan("caller", nullptr, "s1");
    StreamOutcome outcome;
    // Makes the caller's span current for the length of the call, from which the client's span
    // must take its parent and the conversation id "s1".
    RuvoHarness::RHTracer::currentSpan.withValue(caller, [&] { outcome = run(streaming); });
    caller->end();

    ASSERT_EQ(outcome.events.size(), 3u) << outcome.errorText();
    EXPECT_EQ(outcome.events[0], APIStreamEvent::textDelta("Hel"));
    EXPECT_EQ(outcome.events[1], APIStreamEvent::textDelta("lo"));
    EXPECT_TRUE(outcome.events[2].ifMessageComplete());
    EXPECT_FALSE(outcome.error);

    const SpanData message = spans->waitFor("api.stream_message");
    EXPECT_EQ(message.parentSpanID, caller->span()->context().spanID);
    EXPECT_EQ(message.status.code, StatusCode::ok);
    EXPECT_EQ(spanText(message, "gen_ai.conversation.id"), "s1");
    EXPECT_EQ(spanText(message, "gen_ai.system"), "anthropic");
    EXPECT_EQ(spanText(message, "gen_ai.request.model"), "claude-test");
    EXPECT_EQ(integer(message, "gen_ai.request.max_tokens"), 1024);
    EXPECT_EQ(spanText(message, "api.endpoint_path"), "/v1/messages");
    // The adapter's completed message reports usage of 10 input, 5 output and 2 cache-read tokens.
    // The first and last are checked on the call's span, the output count on the attempt's.
    EXPECT_EQ(integer(message, "gen_ai.usage.input_tokens"), 10);
    EXPECT_EQ(integer(message, "gen_ai.usage.cache_read_input_tokens"), 2);
    EXPECT_EQ(spanText(message, "gen_ai.response.finish_reasons"), "end_turn");
    ASSERT_EQ(message.events.size(), 1u);
    EXPECT_EQ(message.events[0].name, "gen_ai.client.inference.operation.details");
    EXPECT_EQ(message.events[0].attributes.size(), 3u); // input, output, system instructions

    ASSERT_EQ(attempts().size(), 1u);
    const SpanData attempt = attempts()[0];
    EXPECT_EQ(attempt.parentSpanID, message.context.spanID);
    EXPECT_EQ(integer(attempt, "api.attempt"), 1);
    // The standard policy allows three retries after the first attempt, which makes four.
    EXPECT_EQ(integer(attempt, "api.max_attempts"), 4);
    EXPECT_EQ(integer(attempt, "gen_ai.usage.output_tokens"), 5);
    // Without a renewal the attribute must be left out entirely, not recorded as false.
    EXPECT_EQ(attempt.attributes.find("api.auth_refreshed"), nullptr);
    EXPECT_EQ(attempt.status.code, StatusCode::ok);

    // Configured headers replace the adapter's; the credentials are applied.
    const URLRequest sent = transport->requests().at(0);
    EXPECT_EQ(sent.value("x-shared"), "configured");
    EXPECT_EQ(sent.value("X-Extra"), "1");
    EXPECT_EQ(sent.value("Authorization"), "Bearer first");
}

TEST_F(StreamingClient, RetriesAClassifiedFailureWithBackOffUntilTheAttemptsRunOut) {
    auto streaming = client({Attempt::http(503), Attempt::http(503), Attempt::http(503), Attempt::http(503)});
    const StreamOutcome outcome = run(streaming);
    const auto retries = outcome.retries();
    ASSERT_EQ(retries.size(), 3u);
    // The lower bounds double from one retry to the next, and the upper bounds leave room for up
    // to a quarter more: 1 to 1.25, 2 to 2.5, 4 to 5 seconds.
    const std::pair<double, double> ranges[] = {{1, 1.25}, {2, 2.5}, {4, 5}};
    for (std::size_t i = 0; i < retries.size(); ++i) {
        // An announcement carries the number of the attempt that has just failed, so the first one
        // says 1.
        EXPECT_EQ(retries[i].attempt, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(retries[i].maxAttempts, 4);
        EXPECT_EQ(retries[i].message, "Unhandled response: HTTP 503: down");
        EXPECT_GE(retries[i].delaySeconds, ranges[i].first);
        EXPECT_LE(retries[i].delaySeconds, ranges[i].second);
    }
    EXPECT_EQ(outcome.errorText(), "Unhandled response: HTTP 503: down");
    // Four attempts but three announcements: the last failure has no retry left and becomes the
    // error of the call.
    ASSERT_EQ(attempts().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(integer(attempts()[i], "http.status_code"), 503);
        EXPECT_EQ(integer(attempts()[i], "api.attempt"), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(attempts()[i].status, Platform::Tracing::SpanStatus::error("Unhandled response: HTTP 503: down"));
    }
    EXPECT_EQ(spans->waitFor("api.stream_message").status.code, StatusCode::error);
    // The authenticator was asked after every failure, as none was renewed.
    EXPECT_EQ(authenticator->refreshes, 4);
}

TEST_F(StreamingClient, AServerWaitIsTakenExactlyAndCapped) {
    // A server wait of 2 seconds is used as it stands, with nothing added, hence the exact
    // comparison. A wait of 120 is cut to the 30 second cap.
    for (const auto& [retryAfter, wait] : {std::pair{"2", 2.0}, std::pair{"120", 30.0}}) {
        auto streaming = client({Attempt::http(429, "slow", {{"Retry-After", retryAfter}}), Attempt::reply()});
        const StreamOutcome outcome = run(streaming);
        ASSERT_EQ(outcome.retries().size(), 1u) << retryAfter;
        EXPECT_EQ(outcome.retries()[0].delaySeconds, wait);
        EXPECT_EQ(outcome.retries()[0].message, "Rate limited: slow");
        // One retry announcement and the three events of the default reply.
        EXPECT_EQ(outcome.events.size(), 4u);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(integer(attempts().back(), "api.attempt"), 2);
        // The next case needs an empty log, or attempts would also count the spans of this one.
        // The new log must be in place before SetUp hands it to a provider.
        spans = std::make_shared<SpanLog>();
        SetUp();
    }
}

TEST_F(StreamingClient, RenewedCredentialsRepeatAtOnceAndOnlyOnce) {
    authenticator = std::make_shared<FakeAuthenticator>(std::set<int>{401});
    auto streaming = client({Attempt::http(401, "expired"), Attempt::http(401, "still expired")});
    const StreamOutcome outcome = run(streaming);
    // The repeat with the renewed key is neither announced nor delayed. The second 401 finds the
    // renewal already used, so the authenticator is not asked again and the call fails.
    EXPECT_TRUE(outcome.retries().empty());
    EXPECT_EQ(outcome.errorText(), "Authentication failed: still expired");
    EXPECT_EQ(authenticator->refreshes, 1);
    const auto sent = transport->requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].value("Authorization"), "Bearer first");
    EXPECT_EQ(sent[1].value("Authorization"), "Bearer renewed");
    ASSERT_EQ(attempts().size(), 2u);
    // Both spans say attempt 1, as a repeat after renewal does not use up one of the allowed
    // attempts.
    EXPECT_EQ(integer(attempts()[0], "api.attempt"), 1);
    EXPECT_EQ(integer(attempts()[1], "api.attempt"), 1);
    EXPECT_FALSE(flag(attempts()[0], "api.auth_refreshed"));
    EXPECT_TRUE(flag(attempts()[1], "api.auth_refreshed"));
}

// Every key the call sent, the first and the renewed one, is replaced wherever the provider echoes it: in the
// retry's message, in the error and in the spans; the rest of the text stays.
TEST_F(StreamingClient, EchoedCredentialsAreRedacted) {
    authenticator = std::make_shared<FakeAuthenticator>(std::set<int>{401});
    // The three entries take different paths: the 429 is announced and retried, the first 401
    // renews the key, and the second 401 ends the call after both keys have been sent.
    auto streaming = client({Attempt::http(429, "slow for first"), Attempt::http(401, "first expired"),
                             Attempt::http(401, "neither renewed nor first")});
    const StreamOutcome outcome = run(streaming);
    ASSERT_EQ(outcome.retries().size(), 1u);
    EXPECT_EQ(outcome.retries()[0].message, "Rate limited: slow for [redacted]");
    EXPECT_EQ(outcome.errorText(), "Authentication failed: neither [redacted] nor [redacted]");
    std::vector<std::string> statuses;
    for (const auto& span : attempts()) {
        statuses.push_back(span.status.description);
    }
    statuses.push_back(spans->named("api.stream_message").at(0).status.description);
    // Three attempt spans in order, then the call's span. The attempt that led to the renewal
    // carries the plain "HTTP 401" text, while the failures that were announced or thrown carry
    // the mapped message.
    EXPECT_EQ(statuses, (std::vector<std::string>{"Rate limited: slow for [redacted]", "HTTP 401: [redacted] expired",
                                                  "Authentication failed: neither [redacted] nor [redacted]",
                                                  "Authentication failed: neither [redacted] nor [redacted]"}));
}

// Only https, or http to a loopback host, carries credentials; any other base URL fails before the first attempt.
TEST_F(StreamingClient, CredentialsTravelOnlyOverHTTPSOrToALoopbackHost) {
    struct Case {
        const char* url;
        // The tail of the expected error message, or nullopt when the call must go through.
        std::optional<std::string> refusal;
    };
    // The accepted http hosts include an address elsewhere in the 127 range and the bracketed IPv6
    // loopback. Two refused names merely begin like a loopback host, so matching by prefix would
    // fail here, and the ftp case shows that a loopback host does not excuse another scheme.
    const Case cases[] = {
        {"https://gateway.test", std::nullopt},
        {"HTTPS://gateway.test", std::nullopt},
        {"http://127.0.0.1:8080/v1", std::nullopt},
        {"http://127.8.9.10", std::nullopt},
        {"http://localhost:9", std::nullopt},
        {"http://[::1]:9", std::nullopt},
        {"http://192.0.2.1:9", "not over http to 192.0.2.1"},
        {"http://localhost.example:9", "not over http to localhost.example"},
        {"http://127.0.0.1.example", "not over http to 127.0.0.1.example"},
        {"ftp://127.0.0.1", "not over ftp to 127.0.0.1"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.url);
        // The client is built by hand because the fixture's helper has a fixed base URL. The
        // transport still goes into the fixture's field, which run and the checks below read.
        transport = std::make_shared<ScriptedTransport>(std::vector<Attempt>{Attempt::reply()});
        StreamingAPIClient streaming(
            HTTPClientConfiguration{*Platform::Foundation::URL::parse(testCase.url), {}, RetryPolicy::standard()},
            adapter, authenticator, transport, std::make_shared<DefaultAPIErrorMapper>(), clock);
        const StreamOutcome outcome = run(streaming);
        if (testCase.refusal) {
            EXPECT_EQ(outcome.errorText(),
                      "Request failed: credentials are sent only over https or to a loopback host, " +
                          *testCase.refusal);
            // The refusal comes before any opening and before an attempt span, though the call's
            // own span still ends, as run waits for it.
            EXPECT_TRUE(transport->requests().empty());
            EXPECT_TRUE(attempts().empty());
        } else {
            EXPECT_FALSE(outcome.error) << outcome.errorText();
            EXPECT_EQ(transport->requests().size(), 1u);
        }
        spans = std::make_shared<SpanLog>();
        SetUp();
    }
}

TEST_F(StreamingClient, RenewalAndRetriesKeepTheRenewedFlagOnEveryLaterAttempt) {
    authenticator = std::make_shared<FakeAuthenticator>(std::set<int>{401});
    // Traced: the 500 is announced and retried, the 401 renews the key and repeats at once, the
    // next 500 is announced and retried with the renewed key, and the reply succeeds. That makes
    // four attempts with two announcements.
    auto streaming = client({Attempt::http(500), Attempt::http(401), Attempt::http(500), Attempt::reply()});
    const StreamOutcome outcome = run(streaming);
    EXPECT_FALSE(outcome.error) << outcome.errorText();
    EXPECT_EQ(authenticator->refreshes, 2); // asked after the 500 (nil), renewed after the 401, then never again
    ASSERT_EQ(attempts().size(), 4u);
    EXPECT_FALSE(flag(attempts()[0], "api.auth_refreshed"));
    EXPECT_FALSE(flag(attempts()[1], "api.auth_refreshed"));
    EXPECT_TRUE(flag(attempts()[2], "api.auth_refreshed"));
    EXPECT_TRUE(flag(attempts()[3], "api.auth_refreshed"));
    EXPECT_EQ(outcome.retries().size(), 2u);
}

TEST_F(StreamingClient, ReasoningIsStrippedOnceAfterARejection) {
    // The default authenticator turns the 400 down, so the adapter is asked about reasoning. The
    // first rejection leads to one unannounced repeat without the reasoning; the second, with
    // nothing left to strip, ends the call.
    auto streaming = client({Attempt::http(400, "bad reasoning"), Attempt::http(400, "bad reasoning")});
    const StreamOutcome outcome = run(streaming);
    EXPECT_TRUE(outcome.retries().empty());
    EXPECT_EQ(outcome.errorText(), "Unhandled response: HTTP 400: bad reasoning");
    const auto sent = transport->requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, "with reasoning");
    EXPECT_EQ(sent[1].body, "plain");
    // This flag sits on the attempt that was rejected and caused the repeat, unlike
    // api.auth_refreshed, which sits on the attempts made after the renewal.
    EXPECT_TRUE(flag(attempts()[0], "api.reasoning_stripped_retry"));
    EXPECT_FALSE(flag(attempts()[1], "api.reasoning_stripped_retry"));
    EXPECT_EQ(integer(attempts()[1], "api.attempt"), 1);
}

TEST_F(StreamingClient, AFailureThatGotRenewedCredentialsIsNotTestedForReasoning) {
    // Renewing on 400 makes the same failure fit both remedies. The renewal comes first, so the
    // adapter is not asked and the repeat still carries the reasoning.
    authenticator = std::make_shared<FakeAuthenticator>(std::set<int>{400});
    auto streaming = client({Attempt::http(400, "bad reasoning"), Attempt::reply()});
    const StreamOutcome outcome = run(streaming);
    EXPECT_FALSE(outcome.error) << outcome.errorText();
    EXPECT_EQ(adapter->replayChecks, 0);
    EXPECT_EQ(transport->requests().at(1).body, "with reasoning");
}

TEST_F(StreamingClient, FailuresThatEndTheCallAtOnce) {
    struct Case {
        std::string name;
        std::vector<Attempt> script;
        RetryPolicy retry;
        std::string error;
        std::size_t attempts;
    };
    // Built from the error's own description so that the expectation follows its wording.
    const std::string timedOut = "Network error: " + URLError(URLError::Code::timedOut).description();
    // A cancelled load keeps its own text, without the "Network error: " prefix of the other
    // loading errors. The policy with one retry gives two attempts before the time-out is final.
    // An APIError raised while reading ends the call even though a delta had already arrived.
    std::vector<Case> cases = {
        {"no retries allowed", {Attempt::http(503)}, RetryPolicy{0, 1, 30}, "Unhandled response: HTTP 503: down", 1},
        {"terminal status",
         {Attempt::http(404, "nope")},
         RetryPolicy::standard(),
         "Unhandled response: HTTP 404: nope",
         1},
        {"non-transient loading error",
         {Attempt::loading(URLError::Code::badURL)},
         RetryPolicy::standard(),
         "Network error: " + URLError(URLError::Code::badURL).description(),
         1},
        {"cancelled loading error",
         {Attempt::loading(URLError::Code::cancelled)},
         RetryPolicy::standard(),
         URLError(URLError::Code::cancelled).description(),
         1},
        {"transient loading error exhausted",
         {Attempt::loading(URLError::Code::timedOut), Attempt::loading(URLError::Code::timedOut)},
         RetryPolicy{1, 1, 30},
         timedOut,
         2},
        {"error inside the stream",
         {Attempt{
             nullptr, {{std::nullopt, "x"}}, std::make_exception_ptr(RuvoHarness::APIError::requestFailed("boom"))}},
         RetryPolicy::standard(),
         "Request failed: boom",
         1},
    };
    for (Case& c : cases) {
        auto streaming = client(c.script, c.retry);
        const StreamOutcome outcome = run(streaming);
        EXPECT_EQ(outcome.errorText(), c.error) << c.name;
        // Each expected attempt but the last is followed by an announcement. The counts are at
        // least 1, so the unsigned subtraction cannot wrap.
        EXPECT_EQ(outcome.retries().size(), c.attempts - 1) << c.name;
        EXPECT_EQ(attempts().size(), c.attempts) << c.name;
        spans = std::make_shared<SpanLog>();
        SetUp();
    }
}

TEST_F(StreamingClient, AStreamCutByATransientErrorIsRetriedAfterItsDeltas) {
    auto streaming = client({Attempt{nullptr,
                                     {{std::nullopt, "a"}, {std::nullopt, "b"}},
                                     std::make_exception_ptr(URLError(URLError::Code::networkConnectionLost))},
                             Attempt::reply()});
    const StreamOutcome outcome = run(streaming);
    EXPECT_FALSE(outcome.error) << outcome.errorText();
    // Deltas already delivered are not taken back: "a", "b", the retry announcement, then "Hel",
    // "lo" and the completed message from the new attempt. A reader must discard the partial text
    // itself when it sees the retry.
    ASSERT_EQ(outcome.events.size(), 6u);
    EXPECT_EQ(outcome.events[1], APIStreamEvent::textDelta("b"));
    EXPECT_TRUE(outcome.events[2].ifRetry());
    EXPECT_EQ(outcome.events[3], APIStreamEvent::textDelta("Hel"));
}

TEST_F(StreamingClient, FailingCredentialsOpenNoAttempt) {
    authenticator = std::make_shared<FakeAuthenticator>(std::set<int>{}, true);
    auto streaming = client({Attempt::reply()});
    const StreamOutcome outcome = run(streaming);
    // An exception from the authenticator reaches the reader with its text unchanged. The call's
    // span records it, but no attempt span is opened.
    EXPECT_EQ(outcome.errorText(), "keychain locked");
    EXPECT_TRUE(attempts().empty());
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_EQ(spans->waitFor("api.stream_message").status, Platform::Tracing::SpanStatus::error("keychain locked"));
}

TEST_F(StreamingClient, CancellationWhileWaitingEndsTheCallWithoutAnError) {
    auto streaming = client({Attempt::http(503), Attempt::reply()});
    // Reading happens in a child task so that the test thread is free to cancel it during the
    // client's back-off.
    auto reader = Platform::Concurrency::Task<std::vector<APIStreamEvent>>::child([&] {
        std::vector<APIStreamEvent> events;
        for (const APIStreamEvent& event : streaming.streamMessage(request())) {
            events.push_back(event);
        }
        return events;
    });
    // Cancelling before the client sleeps would test another moment. The clock is not advanced
    // here, so cancellation is what ends the sleep.
    clock->waitForSleepers(1);
    reader.cancel();
    // Returns normally, as a cancelled call ends its stream without throwing. The span status
    // stays unset, neither ok nor error.
    const auto events = reader.value();
    const SpanData message = spans->waitFor("api.stream_message");
    EXPECT_EQ(message.status.code, StatusCode::unset);
    EXPECT_EQ(transport->requests().size(), 1u);
    // Whether the reader got the retry announcement before the cancellation is a race, so both
    // zero and one event are accepted.
    EXPECT_LE(events.size(), 1u);
}

TEST_F(StreamingClient, AReaderThatStartsLateGetsWhatTheTaskMadeMeanwhile) {
    // Zero delays, because no reader is there to advance the manual clock and a real back-off
    // would never end.
    auto streaming = client({Attempt::http(500), Attempt::reply()}, RetryPolicy{3, 0.0, 0.0});
    // The stream is held while unread; the events made meanwhile must be buffered, none lost, and
    // come out in order.
    auto stream = streaming.streamMessage(request());
    // Nobody reads until the whole call has run in its task.
    const SpanData message = spans->waitFor("api.stream_message");
    EXPECT_EQ(message.status.code, StatusCode::ok);
    std::vector<APIStreamEvent> events;
    for (const APIStreamEvent& event : stream) {
        events.push_back(event);
    }
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0].ifRetry());
    EXPECT_EQ(events[1], APIStreamEvent::textDelta("Hel"));
    EXPECT_TRUE(events[3].ifMessageComplete());
    ASSERT_EQ(attempts().size(), 2u);
    EXPECT_EQ(attempts()[1].status.code, StatusCode::ok);
}

/// Opens one stream that hands out `events` and then never ends, until it is dropped.
class OpenEndedTransport final : public SSETransport {
public:
    explicit OpenEndedTransport(std::vector<SSEEvent> events) : events_(std::move(events)) {}
    SSEStream openStream(const URLRequest&) override {
        auto [events, continuation] = AsyncThrowingStream<SSEEvent>::makeStream();
        for (const SSEEvent& event : events_) {
            (void)continuation.yield(event);
        }
        // The callback keeps a bare pointer to this transport, so the transport has to outlive the
        // stream it opened. The test does this by holding it for its whole body.
        continuation.onTermination([this](Platform::Concurrency::StreamTermination) { dropped = true; });
        // The continuation is kept and not finished, so a reader that has taken the queued events
        // waits for more.
        held_.emplace(continuation);
        return SSEStream{"req", std::move(events)};
    }
    // Atomic because the stream may be ended on the client's task while the test thread reads the
    // flag.
    std::atomic<bool> dropped = false;

private:
    std::vector<SSEEvent> events_;
    std::optional<AsyncThrowingStream<SSEEvent>::Continuation> held_;
};

TEST_F(StreamingClient, AReaderThatStopsReadingEndsTheCallAsCancelled) {
    // Eager decoding would wait for the end of a stream that has none, and no delta would reach
    // the reader.
    adapter->lazy = true;
    auto open = std::make_shared<OpenEndedTransport>(std::vector<SSEEvent>{{std::nullopt, "a"}, {std::nullopt, "b"}});
    StreamingAPIClient streaming(
        HTTPClientConfiguration{*Platform::Foundation::URL::parse("https://gateway.test"), {}, RetryPolicy::standard()},
        adapter, authenticator, open, std::make_shared<DefaultAPIErrorMapper>(), clock);
    {
        // The iterator is the only thing keeping the API stream alive. Leaving this block destroys
        // it, and that is the signal that the reader has stopped. The run helper does not fit
        // here, as it reads to the end.
        auto iterator = streaming.streamMessage(request()).makeIterator();
        EXPECT_EQ(iterator.next(), APIStreamEvent::textDelta("a"));
        EXPECT_EQ(iterator.next(), APIStreamEvent::textDelta("b"));
    }
    const SpanData message = spans->waitFor("api.stream_message");
    EXPECT_EQ(message.status.code, StatusCode::unset);
    ASSERT_EQ(attempts().size(), 1u);
    // The attempt that was cut off is marked as an error with the cancellation text, while the
    // call as a whole has an unset status.
    EXPECT_EQ(attempts()[0].status, Platform::Tracing::SpanStatus::error("The operation was cancelled."));
    EXPECT_TRUE(open->dropped);
}

TEST_F(StreamingClient, AnEmptyEndpointPathIsNotRecorded) {
    adapter->endpointPath = "";
    auto streaming = client({Attempt::reply()});
    (void)run(streaming);
    // An empty path leaves the attribute out, rather than storing an empty string.
    EXPECT_EQ(spans->waitFor("api.stream_message").attributes.find("api.endpoint_path"), nullptr);
}

} // namespace
} // namespace RuvoHarnessGateway
