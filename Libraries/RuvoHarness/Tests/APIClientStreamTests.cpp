/*
 * Tests the contract between a streaming client and its reader: events arrive in order, a
 * producer's error follows them, and a reader that goes away stops the producer. A scripted client
 * plays steps from its own task into a stream, while the test reads the other end. A manual clock
 * lets a script block for as long as a test needs, and a log records how each stream was
 * terminated. The tests join the producers before they check that log, since producer and reader
 * run concurrently.
 */
#include <RuvoHarness/Model/APIClient.hpp>
#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Model/APIErrorSeal.hpp>
#include <RuvoHarness/Model/AutoModelInfoProvider.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace RuvoHarness {
namespace {

using Platform::Concurrency::AsyncThrowingStream;
using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::StreamTermination;
using Platform::Concurrency::Task;
using Stream = AsyncThrowingStream<APIStreamEvent>;

/// One step of a scripted reply: yield an event, fail, or wait on the clock until cancelled.
struct Step {
    // `event` is looked at before `failure`; a step with neither is a wait.
    std::optional<APIStreamEvent> event;
    std::exception_ptr failure;

    static Step yield(APIStreamEvent event) { return {std::move(event), nullptr}; }
    static Step fail(std::exception_ptr failure) { return {std::nullopt, std::move(failure)}; }
    static Step block() { return {std::nullopt, nullptr}; }
};

/// A provider client that plays a script from a task of its own and cancels that task when the stream is
/// terminated, as the gateway's clients do.
class ScriptedClient final : public APIClient {
public:
    /// `failureOnCancel` is what the producer ends the stream with when it is cancelled, as a transport that reports
    /// its aborted transfer would.
    explicit ScriptedClient(std::vector<Step> script, std::exception_ptr failureOnCancel = nullptr)
        : script_(std::move(script)), failureOnCancel_(std::move(failureOnCancel)) {}

    // The producer runs without waiting for a reader, so events can be yielded before anyone asks
    // for them. The returned stream is the reading end; the continuation held by the task is the
    // writing end.
    Stream streamMessage(APIMessageRequest request) override {
        auto parts = Stream::makeStream();
        // The lambda captures copies and shared pointers but not `this`, so a running producer
        // does not reach into the client object.
        Task<void> producer(
            [script = script_, continuation = parts.continuation, clock = clock_, failureOnCancel = failureOnCancel_] {
                try {
                    for (const Step& step : script) {
                        if (step.event) {
                            continuation.yield(*step.event);
                        } else if (step.failure) {
                            std::rethrow_exception(step.failure);
                        } else {
                            // The clock is manual and these tests do not advance it, so the hour
                            // does not pass by itself: cancelling the task is what ends the wait.
                            // The steps after it are then skipped by the exception.
                            clock->sleepFor(Duration::seconds(std::int64_t{3600}));
                        }
                    }
                    continuation.finish();
                } catch (const CancellationError&) {
                    // With `failureOnCancel` set, the reader's side is handed that error in place
                    // of the cancellation; otherwise the CancellationError itself ends the stream.
                    continuation.finish(failureOnCancel ? failureOnCancel : std::current_exception());
                } catch (...) {
                    continuation.finish(std::current_exception());
                }
            });
        // The producer may already have finished its script when this handler is set; the tests
        // expect exactly one logged termination either way. The handler also runs after a normal
        // finish, when the producer has no step left for the cancel to interrupt.
        parts.continuation.onTermination([producer, log = log_](StreamTermination termination) {
            log->record(termination);
            producer.cancel();
        });
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
            producers_.push_back(producer);
        }
        return parts.stream;
    }

    /// Waits for the producers' ends.
    void joinProducers() const {
        // Copied under the lock but awaited outside it, so a long wait does not block
        // streamMessage() or requests() on another thread.
        std::vector<Task<void>> producers;
        {
            std::lock_guard lock(mutex_);
            producers = producers_;
        }
        for (const auto& producer : producers) {
            (void)producer.result();
        }
    }
    [[nodiscard]] std::vector<StreamTermination> terminations() const { return log_->all(); }
    [[nodiscard]] const ManualClock& clock() const { return *clock_; }
    [[nodiscard]] std::vector<APIMessageRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Shared with the termination handlers, which may outlive a call to streamMessage() and run on
    // another thread than the test; hence the shared pointer and a mutex separate from the
    // client's.
    struct TerminationLog {
        void record(StreamTermination termination) {
            std::lock_guard lock(mutex);
            terminations.push_back(termination);
        }
        std::vector<StreamTermination> all() {
            std::lock_guard lock(mutex);
            return terminations;
        }
        std::mutex mutex;
        std::vector<StreamTermination> terminations; // guarded by mutex
    };

    // Copied into each producer, so every stream plays the script from its first step.
    const std::vector<Step> script_;
    const std::exception_ptr failureOnCancel_;
    // One clock serves all producers of this client, so its sleeper count covers all of their
    // waits together.
    const std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    const std::shared_ptr<TerminationLog> log_ = std::make_shared<TerminationLog>();
    mutable std::mutex mutex_;
    std::vector<APIMessageRequest> requests_; // guarded by mutex_
    std::vector<Task<void>> producers_;       // guarded by mutex_
};

// What a reader got out of a stream. A null `error` means the stream ended normally, and `events`
// keeps what came before an error.
struct Consumed {
    std::vector<APIStreamEvent> events;
    std::exception_ptr error;
};

// Reads until next() returns nothing or throws. The exception is caught here rather than passed
// on, so that a test can check the events and the error that followed them together.
Consumed drain(const Stream& stream) {
    Consumed consumed;
    auto iterator = stream.makeIterator();
    try {
        while (auto event = iterator.next()) {
            consumed.events.push_back(std::move(*event));
        }
    } catch (...) {
        consumed.error = std::current_exception();
    }
    return consumed;
}

// ScriptedClient records the request without acting on it, so its contents matter only where a
// test compares what was sent with what arrived.
APIMessageRequest request() {
    return APIMessageRequest{AutoModelInfoProvider().model("anthropic/claude-sonnet-5-5"),
                             {ConversationMessage(ConversationMessage::Role::user, {TextBlock{"hi"}})},
                             "Be brief.",
                             1024,
                             {},
                             ToolChoice::auto_()};
}

APIStreamEvent completeReply() {
    return APIStreamEvent::messageComplete(
        ConversationMessage(ConversationMessage::Role::assistant, {TextBlock{"Hello there"}}),
        UsageSnapshot{10, 5, 0, 0, 0}, "end_turn");
}

TEST(APIClientStreamTests, EventsArriveInOrderThenTheStreamFinishes) {
    const std::vector<APIStreamEvent> events = {
        APIStreamEvent::textDelta("Hello"),
        APIStreamEvent::retry("Rate limited: slow down", 1, 3, 2.5),
        APIStreamEvent::textDelta(" there"),
        completeReply(),
    };
    // The script is made from the expected list itself, so the order yielded and the order checked
    // cannot drift apart.
    std::vector<Step> script;
    for (const auto& event : events) {
        script.push_back(Step::yield(event));
    }
    ScriptedClient client(script);
    const APIMessageRequest sent = request();

    const Consumed consumed = drain(client.streamMessage(sent));
    // The producer calls finish() inside its task; joining lets that call return before the log is
    // read.
    client.joinProducers();

    EXPECT_EQ(consumed.events, events);
    EXPECT_EQ(consumed.error, nullptr);
    EXPECT_EQ(client.terminations(), std::vector{StreamTermination::finished});
    ASSERT_EQ(client.requests().size(), 1u);
    EXPECT_EQ(client.requests()[0], sent);
}

// Two events and then a throw: the reader must get both before the error. The termination is
// `finished`, not `cancelled`, because the producer ended the stream, even though it did so with
// an error.
TEST(APIClientStreamTests, AProducerErrorFollowsTheEventsBeforeIt) {
    ScriptedClient client({Step::yield(APIStreamEvent::textDelta("partial")),
                           Step::yield(APIStreamEvent::textDelta(" reply")),
                           Step::fail(std::make_exception_ptr(APIError::network("connection reset")))});

    const Consumed consumed = drain(client.streamMessage(request()));
    client.joinProducers();

    EXPECT_EQ(consumed.events,
              (std::vector{APIStreamEvent::textDelta("partial"), APIStreamEvent::textDelta(" reply")}));
    ASSERT_NE(consumed.error, nullptr);
    EXPECT_THROW(std::rethrow_exception(consumed.error), APIError);
    // The seal shows that the error kept its kind and message on the way through the stream, not
    // just its type.
    EXPECT_EQ(APIErrorSeal::forError(consumed.error), (APIErrorSeal{"network", "connection reset"}));
    EXPECT_EQ(client.terminations(), std::vector{StreamTermination::finished});
}

// The producer is blocked when the consumer goes, and it reports its abort as a provider error: neither may reach
// the consumer, and the producer must still be stopped.
TEST(APIClientStreamTests, EveryWayTheConsumerStopsEndsABlockedProducerOnce) {
    // `stopsReading` takes one event and then lets stream and iterator go out of scope;
    // `dropsUnread` drops the stream without reading; `isCancelled` cancels a task in the middle
    // of its reading loop; `startsCancelled` reads from a task that is cancelled before it asks
    // for the stream.
    enum class Stop { stopsReading, dropsUnread, isCancelled, startsCancelled };
    for (const Stop stop : {Stop::stopsReading, Stop::dropsUnread, Stop::isCancelled, Stop::startsCancelled}) {
        // The trace prints the enumerator's number, from 0 for `stopsReading` to 3 for
        // `startsCancelled`.
        SCOPED_TRACE(static_cast<int>(stop));
        ScriptedClient client({Step::yield(APIStreamEvent::textDelta("first")), Step::block(),
                               Step::yield(APIStreamEvent::textDelta("never"))},
                              std::make_exception_ptr(APIError::network("transfer aborted")));
        Consumed consumed;

        switch (stop) {
        case Stop::stopsReading: {
            Stream stream = client.streamMessage(request());
            auto iterator = stream.makeIterator();
            consumed.events.push_back(*iterator.next());
            // Makes sure the producer has reached its block before the end of the scope drops the
            // stream; otherwise the case might stop it while it was still yielding.
            client.clock().waitForSleepers(1);
            break;
        }
        case Stop::dropsUnread: {
            Stream stream = client.streamMessage(request());
            client.clock().waitForSleepers(1);
            break;
        }
        case Stop::isCancelled: {
            std::promise<void> firstEvent;
            Task<Consumed> consumer([&] {
                Consumed seen;
                Stream stream = client.streamMessage(request());
                auto iterator = stream.makeIterator();
                try {
                    while (auto event = iterator.next()) {
                        seen.events.push_back(std::move(*event));
                        // A promise accepts a value once and throws on a second attempt, so the
                        // signal is tied to the first event.
                        if (seen.events.size() == 1) {
                            firstEvent.set_value();
                        }
                    }
                } catch (...) {
                    seen.error = std::current_exception();
                }
                return seen;
            });
            firstEvent.get_future().wait();
            // The order counts: the first event has been read, then the producer is known to be
            // asleep, and only then is the consumer cancelled.
            client.clock().waitForSleepers(1);
            consumer.cancel();
            consumed = consumer.value();
            break;
        }
        case Stop::startsCancelled: {
            Task<Consumed> consumer([&] {
                // The task cancels itself first, so there is no wait for a sleeper here: the
                // producer may be stopped before it ever reaches its block.
                Platform::Concurrency::TaskContext::current().cancel();
                return drain(client.streamMessage(request()));
            });
            consumed = consumer.value();
            break;
        }
        }
        client.joinProducers();

        EXPECT_EQ(consumed.error, nullptr);
        // An upper bound, since the count differs by case: `dropsUnread` reads nothing,
        // `stopsReading` reads "first", and a reader cancelled from the start may get none.
        // "never" lies behind the block and would make it two.
        EXPECT_LE(consumed.events.size(), 1u);
        EXPECT_EQ(client.terminations(), std::vector{StreamTermination::cancelled});
        // No sleeper left means that the cancel really released the producer's hour-long wait.
        EXPECT_EQ(client.clock().sleeperCount(), 0u);
    }
}

} // namespace
} // namespace RuvoHarness
