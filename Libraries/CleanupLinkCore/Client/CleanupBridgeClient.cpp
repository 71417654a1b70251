/*
 * Forwards calls to a worker over a transport, one at a time, and turns whatever happens into a
 * single outcome: served, unserved, lost or cancelled. `invoke` queues behind the previous call's
 * task, then a `Session` connects, exchanges hellos and relays messages until the result comes.
 * Transport callbacks and the hello timer feed one event stream, so the session handles messages,
 * a lost link and a timeout in the order they arrived. `workerAnswers` runs beside the calls and
 * shares the hello counters with them, which lets it tell a silent worker from one a call is still
 * waiting for.
 */
#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>

#include <CleanupLinkCore/Transport/FrameReading.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityHost.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Concurrency/HeldJobExecutor.hpp>
#include <Platform/Concurrency/SpinWait.hpp>
#include <Platform/Concurrency/Wait.hpp>
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace CleanupLinkCore {

using Platform::Concurrency::AsyncStream;
using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Task;
using Platform::Concurrency::TaskContext;
using Platform::Foundation::UUID;

// A known worker gets 2 seconds for its hello and a new one 45, with the waiting notice after 5
// and the worker discarded at the third counted miss.
HelloLimits::HelloLimits() : HelloLimits(2.0, 45.0, 5.0, 3, Platform::Concurrency::ContinuousClock::shared()) {}

HelloLimits::HelloLimits(double known, double started, double notice, int missesBeforeDiscard,
                         std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : known(known), started(started), notice(notice), missesBeforeDiscard(missesBeforeDiscard),
      sleep([clock = std::move(clock)](double seconds) {
          // The conversion drops any fraction of a nanosecond: 0.5 becomes 500,000,000.
          clock->sleepFor(Platform::Concurrency::Duration::nanoseconds(static_cast<std::int64_t>(seconds * 1e9)));
      }) {}

namespace {

// These two markers travel in the same stream as the decoded messages, so a single reader sees a
// loss or a timeout in its place among them.
struct ConnectionLost {};
struct HelloTimedOut {};
using Event = std::variant<CleanupBridgeMessage, ConnectionLost, HelloTimedOut>;
using Events = AsyncStream<Event>;

/// Shortest decimal that reads back as the same number, with ".0" for whole numbers.
std::string seconds(double value) {
    std::string text = fmt::format("{}", value);
    // A bare "2" becomes "2.0", while "0.5" and "1e+20" stay as they are. The "n" in the set keeps
    // "inf" and "nan" from getting a decimal.
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

/// Runs `wait` outside the current task's cancellation.
template <typename Wait> decltype(auto) uncancellable(Wait&& wait) {
    // The scope lasts until `wait` has returned, so a cancelled caller still waits to the end
    // instead of being sent off early.
    const TaskContext::Scope scope(TaskContext::detached());
    return wait();
}

// `failed` may lead to a retry with a new worker, but `refused`, a worker with another contract
// number, does not.
enum class HelloResult { ready, refused, failed, cancelled };

/// A call waiting for its worker's hello, counted in `Hellos` until `end` or its destruction.
class AwaitedHello {
public:
    explicit AwaitedHello(CleanupBridgeClient::Hellos& hellos) : hellos_(hellos) { hellos_.await(1); }
    ~AwaitedHello() { end(); }
    AwaitedHello(const AwaitedHello&) = delete;
    AwaitedHello& operator=(const AwaitedHello&) = delete;

    void end() {
        // The flag makes a second `end` do nothing, so the destructor after an explicit `end`
        // cannot take the count down twice.
        if (!std::exchange(ended_, true)) {
            hellos_.await(-1);
        }
    }

private:
    CleanupBridgeClient::Hellos& hellos_;
    bool ended_ = false;
};
// `reason` is set for `refused` and `failed` and empty for `ready` and `cancelled`; `run`
// dereferences it only in the first two cases.
struct HelloOutcome {
    HelloResult result;
    std::optional<BridgeUnservedReason> reason;
};

/// One call, run on its own task.
class Session {
public:
    Session(std::shared_ptr<BridgeClientTransport> transport, const HelloLimits& limits,
            std::shared_ptr<RuvoFoundationExtensions::Atomic<int>> missedFirstHellos,
            std::shared_ptr<CleanupBridgeClient::Hellos> hellos, CleanupBridgeClient::Log log)
        : transport_(std::move(transport)), limits_(limits), missedFirstHellos_(std::move(missedFirstHellos)),
          hellos_(std::move(hellos)), log_(std::move(log)) {}

    BridgeInvocationOutcome run(const CleanupBridgeCall& call, const CleanupBridgeClient::Progress& progress,
                                const CleanupBridgeClient::Ask& ask, const std::function<void()>& onWaitingForWorker) {
        const std::string kind(call.kindWord());
        // From the first connect until the hello wait ends, across a retry with a new worker.
        AwaitedHello awaited(*hellos_);
        // Limits a call to one retry, so a replacement worker that fails as well ends the call.
        bool retried = false;
        for (;;) {
            // Each attempt gets its own stream, so late events from a discarded worker cannot be
            // taken for those of its replacement.
            auto parts = Events::makeStream();
            const Events::Continuation events = parts.continuation;
            // Set before the hello or the loss of the link is yielded, for `exchangeHellos` to poll.
            const auto helloOrLoss = std::make_shared<std::atomic<bool>>(false);
            auto connected = transport_->connect(
                [events, helloOrLoss, hellos = hellos_, log = log_](std::string payload) {
                    // The callback holds copies and not `this`, so it touches nothing of the
                    // session if it runs after the call has ended.
                    try {
                        auto message = CleanupBridgeMessage::decode(payload);
                        if (message.as<CleanupBridgeMessage::Hello>() != nullptr) {
                            helloOrLoss->store(true, std::memory_order_release);
                            // Counted even when the session is past its own hello, because this
                            // may be the answer to a hello from `workerAnswers`.
                            hellos->note();
                        }
                        events.yield(std::move(message));
                    } catch (const Platform::Foundation::DecodingError& error) {
                        log("bridge: ignored a malformed message from the worker: " + error.description());
                    }
                },
                [events, helloOrLoss] {
                    helloOrLoss->store(true, std::memory_order_release);
                    events.yield(ConnectionLost{});
                });
            if (!connected) {
                // Cancellation is checked first, since it can be what made the connect fail; the
                // host then gets `cancelled` and not a start failure.
                if (Platform::Concurrency::isCancelled()) {
                    log_("bridge: " + kind + " cancelled by the host before it reached the worker");
                    return BridgeInvocationOutcome::cancelled();
                }
                log_(fmt::format("bridge: no worker to connect to ({})", caseName(connected.error())));
                return BridgeInvocationOutcome::unserved(BridgeUnservedReason::startFailed(connected.error()));
            }
            const ConnectedWorker worker = *connected;
            // The misses counted so far belong to an earlier worker, so a freshly started one
            // begins again at 0.
            if (worker == ConnectedWorker::started) {
                missedFirstHellos_->mutate([](int& count) { count = 0; });
            }
            auto iterator = parts.stream.makeIterator();
            const HelloOutcome hello =
                exchangeHellos(iterator, events, *helloOrLoss, isNew(worker), onWaitingForWorker);
            // Only a worker that answered before is worth replacing at once. If it fails its
            // hello, the next pass connects anew with `retried` set, and a second failure of any
            // kind falls through to an unserved outcome.
            const bool retries = hello.result == HelloResult::failed && worker == ConnectedWorker::answered && !retried;
            if (!retries) {
                // Ended before the relay, so that `workerAnswers` does not mistake a long-running
                // call for a hello wait. On a retry the count stays up, because the call is about
                // to wait for another hello.
                awaited.end();
            }
            std::optional<BridgeInvocationOutcome> outcome;
            switch (hello.result) {
            case HelloResult::ready:
                outcome = relay(call, iterator, progress, ask);
                transport_->disconnect();
                break;
            case HelloResult::cancelled:
                transport_->disconnect();
                log_("bridge: " + kind + " cancelled by the host before it reached the worker");
                outcome = BridgeInvocationOutcome::cancelled();
                break;
            case HelloResult::failed:
            case HelloResult::refused:
                if (retries) {
                    log_("bridge: the worker that answered before does not answer now; a new worker is started");
                    transport_->discardWorker();
                    // `continue` goes round the surrounding loop and skips the `finish` at its
                    // end, so this attempt's stream is finished here.
                    events.finish();
                    retried = true;
                    continue;
                }
                // Only timeouts count as misses; a lost link or an unsent hello does not. With a
                // limit of 3, a worker started by one call (reset to 0, then 1) is merely
                // disconnected from after that call and the next miss (2), which leaves a slow
                // starter more time, and is discarded at the third (3).
                if (*hello.reason == BridgeUnservedReason::helloTimedOut() && worker != ConnectedWorker::answered) {
                    const int count = missedFirstHellos_->mutate([](int& missed) { missed += 1; });
                    if (count >= limits_.missesBeforeDiscard) {
                        log_(fmt::format("bridge: the new worker sent no hello {} times; it is discarded", count));
                        transport_->discardWorker();
                    } else {
                        transport_->disconnect();
                    }
                } else {
                    transport_->disconnect();
                }
                outcome = BridgeInvocationOutcome::unserved(*hello.reason);
                break;
            }
            events.finish();
            // Each branch that leaves the switch without `continue` has set `outcome`.
            return std::move(*outcome);
        }
    }

private:
    HelloOutcome exchangeHellos(Events::Iterator& iterator, const Events::Continuation& events,
                                const std::atomic<bool>& helloOrLoss, bool newWorker,
                                const std::function<void()>& onWaitingForWorker) {
        // Our hello goes out before any waiting starts. A failed send is reported as cancelled
        // when the task was cancelled, so that `run` does not go on to replace the worker for it.
        if (auto sent = send(CleanupBridgeMessage::Hello{}); !sent.empty()) {
            log_("bridge: could not send hello: " + sent);
            if (Platform::Concurrency::isCancelled()) {
                return {HelloResult::cancelled, std::nullopt};
            }
            return {HelloResult::failed, BridgeUnservedReason::startFailed(WorkerStartFailure::helloNotSent)};
        }
        const double wait = newWorker ? limits_.started : limits_.known;
        // A worker that answered before usually answers within microseconds: polling for a moment first spares
        // the call the timer's thread, which would take a wake-up to start and another to cancel. The timer runs
        // from the end of the poll, which its seconds do not notice.
        if (!newWorker && Platform::Concurrency::spinUntil([&] {
                return helloOrLoss.load(std::memory_order_acquire) || Platform::Concurrency::isCancelled();
            })) {
            // No timer is needed here: the flag is set just before the hello or the loss is
            // yielded, and a cancellation ends the iteration, so the wait is over almost at once.
            return awaitHello(iterator, wait);
        }
        // The timer ends the wait by yielding an event and not by interrupting the reader, so a
        // hello already in the stream ahead of it still wins.
        Task<void> helloTimer([sleep = limits_.sleep, wait, events] {
            try {
                sleep(wait);
            } catch (const CancellationError&) {
                return;
            }
            events.yield(HelloTimedOut{});
        });
        std::optional<Task<void>> noticeTimer;
        // With the default limits the notice comes after 5 of the 45 seconds. A known worker has
        // only 2 seconds in all, so it gets none.
        if (newWorker) {
            noticeTimer.emplace([sleep = limits_.sleep, notice = limits_.notice, onWaitingForWorker] {
                try {
                    sleep(notice);
                } catch (const CancellationError&) {
                    return;
                }
                // Checked again because the sleep may run out just as the hello arrives and the
                // timer is cancelled.
                if (!Platform::Concurrency::isCancelled() && onWaitingForWorker) {
                    onWaitingForWorker();
                }
            });
        }
        const HelloOutcome outcome = awaitHello(iterator, wait);
        // Both timers captured copies of what they use, so one that is slow to notice the
        // cancellation does not reach into this frame.
        helloTimer.cancel();
        if (noticeTimer) {
            noticeTimer->cancel();
        }
        return outcome;
    }

    // Reads until the first event that settles the hello and skips other messages that come before
    // it. `wait` is used only in the log line; the time limit itself comes from the timer's event.
    HelloOutcome awaitHello(Events::Iterator& iterator, double wait) {
        for (;;) {
            auto event = iterator.next();
            if (!event) {
                return {HelloResult::cancelled, std::nullopt};
            }
            if (std::holds_alternative<ConnectionLost>(*event)) {
                log_("bridge: the connection was lost before hello");
                return {HelloResult::failed, BridgeUnservedReason::startFailed(WorkerStartFailure::lostBeforeHello)};
            }
            if (std::holds_alternative<HelloTimedOut>(*event)) {
                log_("bridge: the worker did not answer hello within " + seconds(wait) + " s");
                return {HelloResult::failed, BridgeUnservedReason::helloTimedOut()};
            }
            // The other two alternatives have been ruled out above, so this `std::get` cannot
            // throw.
            if (const auto* hello = std::get<CleanupBridgeMessage>(*event).as<CleanupBridgeMessage::Hello>()) {
                // The numbers must be equal: a worker with a higher contract is refused just like
                // one with a lower.
                if (hello->contract == CleanupBridgeMessage::contract) {
                    return {HelloResult::ready, std::nullopt};
                }
                log_(fmt::format("bridge: the worker speaks bridge contract {}, this build speaks {}", hello->contract,
                                 CleanupBridgeMessage::contract));
                return {HelloResult::refused,
                        BridgeUnservedReason::contractMismatch(hello->contract, CleanupBridgeMessage::contract)};
            }
        }
    }

    BridgeInvocationOutcome relay(const CleanupBridgeCall& call, Events::Iterator& iterator,
                                  const CleanupBridgeClient::Progress& progress, const CleanupBridgeClient::Ask& ask) {
        const std::string kind(call.kindWord());
        // A random id ties progress, questions and the result to this call, and is what a cancel
        // request names.
        const UUID id = UUID::random();
        const std::string idText = id.uuidString();
        std::string payload;
        // Holds the text of the error that kept the request from going out. Empty means no error
        // so far, which is what the checks below test before each next step.
        std::string sent;
        try {
            payload = CleanupBridgeMessage(CleanupBridgeMessage::Request{id, call}).encode();
        } catch (const Platform::Foundation::EncodingError& error) {
            sent = error.description();
        }
        // The encoded size counts, not that of the arguments alone: 1,048,576 bytes are still sent
        // and 1,048,577 are refused.
        if (sent.empty() && payload.size() > CleanupBridgeClient::maximumRequestSize) {
            // The channel would refuse the frame before writing a byte: the link and the worker's scans are as
            // they were, so this is the caller's input at fault and not a lost worker.
            auto refused = oversizeRefusal(payload.size());
            log_("bridge: " + kind + " " + idText + " not sent: its request of " + std::to_string(payload.size()) +
                 " bytes is too large");
            // Returned as served, since the refusal is a complete answer with its own error flag
            // and the worker was not at fault.
            return BridgeInvocationOutcome::served(std::move(refused));
        }
        if (sent.empty()) {
            const auto delivered = transport_->send(payload);
            sent = delivered ? std::string() : delivered.error().description();
        }
        if (!sent.empty()) {
            log_("bridge: could not send the request: " + sent);
            log_("bridge: the worker terminated mid-call (before the request was sent)");
            // `false` records that the request never went out, unlike the `true` below, where the
            // worker may already have acted on it.
            return BridgeInvocationOutcome::lost(false);
        }
        log_("bridge: " + kind + " " + idText + " forwarded to the worker");
        // Each question is asked on a task of its own, so the loop goes on reading progress, a
        // lost link or the result while the user decides.
        std::vector<Task<void>> questions;
        const auto cancelQuestions = [&] {
            for (const auto& question : questions) {
                question.cancel();
            }
        };
        for (;;) {
            auto event = iterator.next();
            if (!event) {
                // The stream ends without an event when the call's task is cancelled. The cancel
                // message is a request with its own new id that carries this call's id, and its
                // send result is ignored because the outcome is `cancelled` either way.
                log_("bridge: " + kind + " " + idText + " cancelled by the host");
                (void)send(CleanupBridgeMessage::Request{UUID::random(), CleanupBridgeCall::cancel(id)});
                cancelQuestions();
                return BridgeInvocationOutcome::cancelled();
            }
            if (std::holds_alternative<ConnectionLost>(*event)) {
                log_("bridge: the worker terminated mid-call (after the request was sent)");
                cancelQuestions();
                return BridgeInvocationOutcome::lost(true);
            }
            auto* message = std::get_if<CleanupBridgeMessage>(&*event);
            if (message == nullptr) {
                continue; // a hello timer that fired late
            }
            // A message that matches none of the three branches is ignored. That covers ids of
            // other calls and hellos, which the transport callback has already counted.
            if (const auto* update = message->as<CleanupBridgeMessage::Progress>(); update && update->id == id) {
                if (progress) {
                    progress(update->fraction, update->stage);
                }
            } else if (const auto* question = message->as<CleanupBridgeMessage::Question>();
                       question && question->id == id) {
                log_("bridge: " + kind + " " + idText + " asks the user");
                questions.emplace_back([ask, question = question->question, id, transport = transport_, log = log_] {
                    // Without an `ask` callback the question is answered with no.
                    const bool accepted = ask ? ask(question) : false;
                    // The call may have ended while the user was being asked; its answer is then
                    // dropped and not sent to a worker that no longer expects it.
                    if (Platform::Concurrency::isCancelled()) {
                        return;
                    }
                    std::string error;
                    try {
                        const auto sent =
                            transport->send(CleanupBridgeMessage(CleanupBridgeMessage::Answer{id, accepted}).encode());
                        if (!sent) {
                            error = sent.error().description();
                        }
                    } catch (const Platform::Foundation::EncodingError& failure) {
                        error = failure.description();
                    }
                    if (!error.empty()) {
                        log("bridge: could not send the answer: " + error);
                    }
                });
            } else if (auto* result = message->as<CleanupBridgeMessage::InvocationResult>();
                       result && result->id == id) {
                log_("bridge: " + kind + " " + idText + " answered by the worker");
                // Any question still open has no use once the result is here, and its task would
                // otherwise send an answer for a finished call.
                cancelQuestions();
                return BridgeInvocationOutcome::served(std::move(result->result));
            }
        }
    }

    /// The invalid-input answer for a request of `size` bytes, more than is sent.
    static BridgeInvocationResult oversizeRefusal(std::size_t size) {
        // Built through the same failure and response types as other answers, so the caller gets
        // text, document and error flag in the usual form.
        const auto failure = AgentAbilitiesCore::CapabilityFailure::invalidInput(
            "arguments", fmt::format("they are too large to send to Sparrowick ({} bytes encoded, at most {})", size,
                                     CleanupBridgeClient::maximumRequestSize));
        const AgentAbilitiesCore::CapabilityResponse response(failure, AgentAbilitiesCore::CapabilityHost::rSkill);
        return {response.text(), response.structured(), response.isError()};
    }

    /// Encodes and sends `message`; the error's description, or empty when it went out.
    std::string send(const CleanupBridgeMessage& message) {
        try {
            const auto sent = transport_->send(message.encode());
            return sent ? std::string() : sent.error().description();
        } catch (const Platform::Foundation::EncodingError& error) {
            return error.description();
        }
    }

    std::shared_ptr<BridgeClientTransport> transport_;
    // A reference, so the limits must outlive the session; `invoke` keeps its copy in the task
    // that runs it.
    const HelloLimits& limits_;
    std::shared_ptr<RuvoFoundationExtensions::Atomic<int>> missedFirstHellos_;
    std::shared_ptr<CleanupBridgeClient::Hellos> hellos_;
    CleanupBridgeClient::Log log_;
};

} // namespace

CleanupBridgeClient::CleanupBridgeClient(std::shared_ptr<BridgeClientTransport> transport, Log log)
    : CleanupBridgeClient(std::move(transport), HelloLimits(), std::move(log)) {}

CleanupBridgeClient::CleanupBridgeClient(std::shared_ptr<BridgeClientTransport> transport, HelloLimits limits, Log log)
    : transport_(std::move(transport)), limits_(std::move(limits)), log_(std::move(log)),
      missedFirstHellos_(std::make_shared<RuvoFoundationExtensions::Atomic<int>>(0)),
      hellos_(std::make_shared<Hellos>()) {
    // The answer to a hello sent between two calls.
    transport_->listenBetweenCalls([hellos = hellos_](std::string payload) {
        // The listener holds the shared counters and not the client, so it stays valid even if the
        // transport calls it after the client is gone.
        try {
            if (CleanupBridgeMessage::decode(payload).as<CleanupBridgeMessage::Hello>() != nullptr) {
                hellos->note();
            }
        } catch (const Platform::Foundation::DecodingError&) {
            // What no call waits for is not logged.
        }
    });
}

// The count changes under the mutex that waiters hold while testing it, so a hello cannot slip in
// between their test and their sleep.
void CleanupBridgeClient::Hellos::note() {
    {
        const std::lock_guard lock(mutex);
        ++count;
    }
    heard.notify_all();
}

void CleanupBridgeClient::Hellos::await(int change) {
    {
        const std::lock_guard lock(mutex);
        awaited += change;
    }
    // Waiters are woken for this change as well, because the second wait in `workerAnswers` ends
    // when the number of waiting calls falls to 0.
    heard.notify_all();
}

bool CleanupBridgeClient::workerAnswers(double seconds) {
    std::uint64_t before = 0;
    {
        // Read before the hello is sent, so that even an immediate reply counts as new: with 4
        // heard so far, the reply makes it 5. Any hello will do, including one that answers a
        // call.
        const std::lock_guard lock(hellos_->mutex);
        before = hellos_->count;
    }
    // Shared with the two tasks below, either of which may still be running when this function has
    // returned.
    const auto over = std::make_shared<std::atomic<bool>>(false);
    const auto end = [hellos = hellos_, over] {
        {
            // Without the lock the store could fall between the waiter's test and its sleep, and
            // the notification would be lost.
            const std::lock_guard lock(hellos->mutex);
            over->store(true);
        }
        hellos->heard.notify_all();
    };
    // On tasks of their own: a write to a worker that stopped reading may never return, and is left behind.
    (void)Task<void>([transport = transport_, end] {
        std::optional<BridgeTransportError> failure;
        try {
            if (auto sent = transport->send(CleanupBridgeMessage(CleanupBridgeMessage::Hello{}).encode()); !sent) {
                failure = sent.error();
            }
        } catch (const Platform::Foundation::EncodingError& error) {
            failure = BridgeTransportError::deliveryFailed(error.description());
        }
        // Without a worker yet, a call about to start one is waited for until the timer's end.
        if (failure && !failure->isNotConnected()) {
            end();
        }
    });
    // Sets the limit for the first wait. When cancelled, it returns without calling `end`.
    const Task<void> timer([sleep = limits_.sleep, seconds, end] {
        try {
            sleep(seconds);
        } catch (const CancellationError&) {
            return;
        }
        end();
    });
    bool answered = false;
    bool decided = false;
    {
        std::unique_lock lock(hellos_->mutex);
        const auto heard = [&] { return hellos_->count > before; };
        // Ends on a new hello, on `over` from the timer or a failed send, or on cancellation,
        // which leaves `decided` false.
        decided =
            Platform::Concurrency::waitUnlessCancelled(hellos_->heard, lock, [&] { return heard() || over->load(); });
        // Time is up, but a call is still in its own hello wait. A worker 10 seconds into a
        // 45-second start would otherwise be reported as dead.
        if (decided && !heard() && hellos_->awaited > 0) {
            // The log is the owner's function and is not run under the mutex. A change made in the
            // gap is not missed, because the wait tests its condition again once the lock is held.
            lock.unlock();
            log_("bridge: no answer yet while a call waits for the worker's hello; the worker is given that wait");
            lock.lock();
            // `over` no longer matters here. The wait has no timer of its own and ends with a
            // hello or when no call is left waiting, which the calls' hello limits bring about.
            decided = Platform::Concurrency::waitUnlessCancelled(hellos_->heard, lock,
                                                                 [&] { return heard() || hellos_->awaited == 0; });
        }
        answered = heard();
    }
    timer.cancel();
    // A cancelled check has decided nothing and logs no verdict.
    if (decided) {
        log_(answered ? "bridge: the worker still answers" : "bridge: the worker does not answer");
    }
    return answered;
}

void CleanupBridgeClient::endWorker(double seconds) {
    log_("bridge: the worker is ended");
    // Neither `actor_` nor the queue of calls is involved, so the worker can be ended under a
    // running call, which then sees the loss of its link.
    transport_->endWorker(seconds);
}

BridgeInvocationOutcome CleanupBridgeClient::invoke(std::string capability, RSkillContractCore::JSONValue arguments,
                                                    Progress progress, Ask ask,
                                                    std::function<void()> onWaitingForWorker) {
    CleanupBridgeCall call = CleanupBridgeCall::invoke(std::move(capability), std::move(arguments));
    // The call's task runs on this thread, which waits for it anyway (two thread hops fewer a call), and is still a
    // task of its own, which the caller's cancellation cancels and the next call waits for.
    Platform::Concurrency::HeldJobExecutor callerThread;
    // The task runs here, in `callerThread.run()`, and leaves its outcome in this slot: as the task's value, the
    // outcome would be copied out for the caller and again for the next call, which only waits for the task's end.
    std::optional<BridgeInvocationOutcome> outcome;
    std::optional<Task<void>> callTask;
    {
        // Reading the previous task and putting this one in its place happen under one lock, so
        // two callers cannot queue behind the same call: with A, B and C, B waits for A and C for
        // B. The job itself runs later, after the lock is released.
        auto guard = actor_.lock();
        std::optional<Task<void>> previous = previousCall_;
        // The caller's own cancellation counts too: it may come before the handler below forwards it.
        callTask = callerThread.submit([&outcome, previous, caller = TaskContext::current(), call = std::move(call),
                                        transport = transport_, limits = limits_, log = log_,
                                        missed = missedFirstHellos_, hellos = hellos_, progress = std::move(progress),
                                        ask = std::move(ask), onWaitingForWorker = std::move(onWaitingForWorker)] {
            // Waited for even when this call is already cancelled. If it ended early, the next
            // call, which waits only for this one, could start while the one before is still using
            // the transport.
            if (previous) {
                uncancellable([&] { (void)previous->result(); });
            }
            if (Platform::Concurrency::isCancelled() || caller.isCancelled()) {
                outcome = BridgeInvocationOutcome::cancelled();
                return;
            }
            Session session(transport, limits, missed, hellos, log);
            outcome = session.run(call, progress, ask, onWaitingForWorker);
        });
        previousCall_ = callTask;
    }
    return Platform::Concurrency::withTaskCancellationHandler(
        [&] {
            // Runs the submitted job on this thread, including its wait for the previous call.
            callerThread.run();
            // The task writes to `outcome` in this frame, so the frame must not be left before the
            // task has ended, even if the caller is cancelled. Both ways out of the task fill the
            // slot, so the dereference below finds a value.
            uncancellable([&] { callTask->value(); });
            return std::move(*outcome);
        },
        [&]() noexcept { callTask->cancel(); });
}

} // namespace CleanupLinkCore
