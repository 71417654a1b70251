/*
 * Checks the transport wrapper that puts the current attribution on each gateway request as its
 * stream is opened. A recording base takes the place of the network: it keeps the requests it
 * receives, then returns a stream that has already ended or throws what the test chose. Tests
 * compare those recorded requests with the request as built. They also check that errors pass
 * through unchanged, with a log line for a proxy refusal, and that feature and task stay paired
 * when many threads open at once.
 */
#include "GatewayFakes.hpp"

#include <RuvoModule/Gateway/GatewayAttributionTransport.hpp>

#include <Platform/Core/Error.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace RuvoModule {
namespace {

using Platform::HTTP::URLRequest;
using RuvoHarnessGateway::SSEStream;

// A type of its own, so that EXPECT_THROW can tell the base's error passing through from one
// wrapped or replaced on the way.
class OpenFailure final : public Platform::Core::Error {
public:
    [[nodiscard]] std::string description() const override { return "open failed"; }
};

/// Keeps every request it is asked to open; fails the opening when told to.
class RecordingTransport final : public RuvoHarnessGateway::SSETransport {
public:
    bool fails = false;
    std::exception_ptr failure; // thrown in place of the stream when set

    SSEStream openStream(const URLRequest& request) override {
        {
            // Held only while recording, because several threads may open at once. The request is
            // stored before any failure is thrown, so refused openings are recorded too.
            std::lock_guard lock(mutex_);
            opened_.push_back(request);
        }
        if (fails) {
            throw OpenFailure();
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
        // Finished at once, so the stream ends without an event; these tests look only at the
        // request.
        auto parts = Platform::Concurrency::AsyncThrowingStream<RuvoHarnessGateway::SSEEvent>::makeStream();
        parts.continuation.finish();
        return SSEStream{std::nullopt, std::move(parts.stream)};
    }
    // Returns a copy made under the lock, so the caller can walk through it without holding the
    // mutex.
    std::vector<URLRequest> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<URLRequest> opened_;
};

// Builds an equal request at each call, so a test can compare against a fresh one. It already has
// a feature but no task header, so tagging has to replace the one and add the other.
URLRequest builtRequest() {
    URLRequest request{"POST", "https://gw.example.test/ai/v1/spw/assistant", {}, "{}"};
    request.setValue("chat", "X-Ai-Feature");
    request.setValue("Bearer t", "Authorization");
    return request;
}

TEST(GatewayAttributionTransport, TagsEachOpeningWithTheAttributionAskedThen) {
    auto base = std::make_shared<RecordingTransport>();
    int asked = 0;
    // Asked once per opening, and only the second opening gets no answer. The counter in the task
    // id shows which answer each request carries.
    GatewayAttributionTransport transport(base, [&]() -> std::optional<GatewayAttribution> {
        ++asked;
        if (asked == 2) {
            return std::nullopt;
        }
        return GatewayAttribution{"chat.guided-cleanup.scan_junk", "task-" + std::to_string(asked)};
    });
    for (int i = 0; i < 3; ++i) {
        (void)transport.openStream(builtRequest());
    }
    EXPECT_EQ(asked, 3);
    const auto opened = base->opened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].value("x-ai-feature"), "chat.guided-cleanup.scan_junk");
    EXPECT_EQ(opened[0].value("X-Ai-Task-Id"), "task-1");
    // Without an answer the request goes as built: the configured feature, no task header at all.
    EXPECT_EQ(opened[1], builtRequest());
    EXPECT_EQ(opened[1].value("X-Ai-Task-Id"), std::nullopt);
    EXPECT_EQ(opened[2].value("X-Ai-Task-Id"), "task-3");
    // Everything else is the request as built.
    URLRequest untagged = opened[2];
    // Only the feature is put back; the task header is still there, so the remaining parts are
    // compared one by one.
    untagged.setValue("chat", "X-Ai-Feature");
    EXPECT_EQ(untagged.value("Authorization"), "Bearer t");
    EXPECT_EQ(untagged.body, "{}");
    EXPECT_EQ(untagged.url, builtRequest().url);
}

TEST(GatewayAttributionTransport, PassesErrorsOfTheBaseUnchanged) {
    auto base = std::make_shared<RecordingTransport>();
    base->fails = true;
    GatewayAttributionTransport transport(base, [] { return GatewayAttribution{"chat", "t"}; });
    EXPECT_THROW((void)transport.openStream(builtRequest()), OpenFailure);
}

TEST(GatewayAttributionTransport, LogsAProxysRefusalOnItsWayAndNoOtherFailure) {
    using Platform::HTTP::URLError;
    const auto lines = std::make_shared<Testing::LineCollector>();
    const auto mapper = std::make_shared<const GatewayErrorMapper>(RuvoLoggingCore::Logger("test", {lines}));
    const auto base = std::make_shared<RecordingTransport>();
    // No attribution source is given here, and the opening must still reach the base, whose error
    // is what this test is about.
    GatewayAttributionTransport transport(base, {}, mapper);
    // Only the third error carries a proxy refusal. All three must reach the caller unchanged, but
    // the log ends up with one line.
    for (const auto& error :
         {URLError(URLError::Code::cannotConnectToHost, "refused"), URLError(URLError::Code::timedOut),
          URLError::proxyRefused({"http://proxy.test:3128", 407})}) {
        base->failure = std::make_exception_ptr(error);
        try {
            (void)transport.openStream(builtRequest());
            ADD_FAILURE() << "opened";
        } catch (const URLError& passed) {
            EXPECT_EQ(passed.description(), error.description());
            EXPECT_EQ(passed.proxyRefusal(), error.proxyRefusal());
        }
    }
    const auto logged = lines->lines();
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_EQ(logged[0].level, RuvoLoggingCore::LogLevel::warning);
    EXPECT_EQ(logged[0].message, "gateway not reached: proxy http://proxy.test:3128 refused the request: HTTP 407");
}

TEST(GatewayAttributionTransport, OpensFromManyThreadsWhileTheTurnUpdatesTheAttribution) {
    auto base = std::make_shared<RecordingTransport>();
    std::mutex mutex;
    GatewayAttribution current{"chat", "task-0"};
    // Copies both fields under one lock. Reading them separately would let the other thread change
    // the task between the two reads.
    GatewayAttributionTransport transport(base, [&]() -> std::optional<GatewayAttribution> {
        std::lock_guard lock(mutex);
        return current;
    });
    std::atomic<bool> done = false;
    std::thread turn([&] {
        for (int i = 1; !done; ++i) {
            std::lock_guard lock(mutex);
            current = GatewayAttribution{"chat.step" + std::to_string(i), "task-" + std::to_string(i)};
        }
    });
    std::vector<std::thread> openers;
    for (int t = 0; t < 4; ++t) {
        openers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                (void)transport.openStream(builtRequest());
            }
        });
    }
    for (auto& opener : openers) {
        opener.join();
    }
    // Set only after all openers have finished, so the attribution keeps changing through all 200
    // openings. The thread must then be joined, since destroying a joinable one ends the program.
    done = true;
    turn.join();
    for (const URLRequest& request : base->opened()) {
        // Both headers end in the same counter: "chat.step12" from position 9 and "task-12" from
        // position 5 both give "12". The plain "chat" belongs to task-0. A missing header becomes
        // an empty string, on which substr throws, so that fails the test too.
        const std::string feature = request.value("X-Ai-Feature").value_or("");
        const std::string task = request.value("X-Ai-Task-Id").value_or("");
        // Feature and task come from one reading.
        EXPECT_EQ(feature == "chat" ? "0" : feature.substr(9), task.substr(5));
    }
}

} // namespace
} // namespace RuvoModule
