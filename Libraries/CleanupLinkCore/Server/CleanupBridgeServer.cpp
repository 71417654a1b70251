#include <CleanupLinkCore/Server/CleanupBridgeServer.hpp>

#include <CleanupLinkCore/Transport/FrameReading.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <RSkillContractCore/CodedMessage.hpp>
#include <RSkillContractCore/RSkillErrorCode.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Concurrency/HeldJobExecutor.hpp>
#include <Platform/Concurrency/SpareThreads.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <fmt/format.h>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace CleanupLinkCore {

using Platform::Concurrency::CancellationError;
using Platform::Concurrency::CheckedContinuation;
using Platform::Concurrency::Task;
using Platform::Concurrency::TaskContext;
using Platform::Foundation::UUID;
using RSkillContractCore::RSkillErrorCode;

namespace {

/// The answer to a call whose result is larger than a frame: the call ran, so the model is told to look before
/// it repeats it, and to ask for less.
BridgeInvocationResult tooLargeResult(std::size_t size) {
    return BridgeInvocationResult::failure(
        std::string(CleanupBridgeServer::resultTooLargeCode),
        fmt::format("The call ran, but its answer is too large to send back from Sparrowick ({} bytes encoded, at "
                    "most {}). Check what it changed before calling again, then ask for less at a time: fewer "
                    "items, or narrower arguments.",
                    size, maximumFramePayloadSize));
}

/// The answer to a call whose result cannot be written at all (a number that is not finite).
BridgeInvocationResult unwritableResult() {
    return BridgeInvocationResult::failure("internal_error",
                                           "The answer of Sparrowick to this call could not be written.");
}

/// Ends the connection once everything posted before it has been sent.
struct CloseConnection {};
using Outbound = std::variant<CleanupBridgeMessage, CloseConnection>;

/// Sends what the server posts, in the order posted, on the posting thread itself: a post that finds another
/// write in progress queues behind it and that writer sends it too, so no post waits for another's write and no
/// message waits for a thread of its own to wake.
class Outbox {
public:
    Outbox(std::shared_ptr<BridgeServerTransport> transport, CleanupBridgeServer::Log log)
        : transport_(std::move(transport)), log_(std::move(log)) {}

    void post(Outbound message) {
        queue(std::move(message));
        flush();
    }

    /// Queues `message` without writing it: for callers that hold a lock no write may block, and call `flush`
    /// once they have released it. The order of the queue is the order of sending.
    void queue(Outbound message) {
        const std::lock_guard lock(mutex_);
        if (!closed_) {
            queue_.push_back(std::move(message));
        }
    }

    /// Writes what is queued, unless another thread is writing, which then writes it.
    void flush() {
        std::unique_lock lock(mutex_);
        if (writing_) {
            return;
        }
        writing_ = true;
        while (!queue_.empty() && !closed_) {
            Outbound next = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            write(next);
            lock.lock();
        }
        writing_ = false;
        idle_.notify_all();
    }

    /// Drops what is queued and every later post; a write in progress goes on.
    void close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        queue_.clear();
    }

    /// Waits for a write in progress.
    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !writing_; });
    }

private:
    void write(Outbound& outbound) {
        auto* message = std::get_if<CleanupBridgeMessage>(&outbound);
        if (message == nullptr) {
            transport_->stop();
            return;
        }
        std::string error;
        try {
            std::optional<UUID> resultOf;
            if (const auto* result = message->as<CleanupBridgeMessage::InvocationResult>()) {
                resultOf = result->id;
            }
            std::string payload;
            try {
                payload = std::move(*message).encode();
            } catch (const Platform::Foundation::EncodingError& failure) {
                if (!resultOf) {
                    throw;
                }
                payload = replacement(*resultOf, failure.description(), unwritableResult());
            }
            if (resultOf && payload.size() > maximumFramePayloadSize) {
                payload =
                    replacement(*resultOf, fmt::format("{} bytes", payload.size()), tooLargeResult(payload.size()));
            }
            const auto sent = transport_->send(payload);
            if (!sent) {
                error = sent.error().description();
            }
        } catch (const Platform::Foundation::EncodingError& failure) {
            error = failure.description();
        }
        if (!error.empty()) {
            log_("bridge: send failed: " + error);
        }
    }

    /// A call's answer that no frame can carry is answered with `failure` instead: the client waits for one
    /// answer per call, and nothing else would end its wait.
    std::string replacement(const UUID& id, const std::string& why, BridgeInvocationResult failure) {
        log_("bridge: the result of " + id.uuidString() + " cannot be sent (" + why + "); a failure goes instead");
        return CleanupBridgeMessage(CleanupBridgeMessage::InvocationResult{id, std::move(failure)}).encode();
    }

    const std::shared_ptr<BridgeServerTransport> transport_;
    const CleanupBridgeServer::Log log_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<Outbound> queue_; // guarded by mutex_
    bool writing_ = false;       // guarded by mutex_
    bool closed_ = false;        // guarded by mutex_
};
using OutboxRef = std::shared_ptr<Outbox>;

double clamped(double fraction) {
    if (!std::isfinite(fraction) || fraction <= 0) {
        return 0;
    }
    return fraction > 1 ? 1 : fraction;
}

BridgeInvocationResult refusal(const RSkillErrorCode& code) {
    const auto message = RSkillContractCore::CodedMessage<RSkillErrorCode>::standard(code);
    return BridgeInvocationResult::failure(code.rawValue(), message.message());
}

} // namespace

/// The table of running requests and pending questions: an actor whose state sits behind `mutex_`, released for
/// every wait (the enablement question, an answer) and every write: what it sends under the lock is queued there
/// and written once the lock is released.
class CleanupBridgeServer::Requests : public std::enable_shared_from_this<Requests> {
public:
    Requests(std::shared_ptr<CapabilityBridgePort> capabilities, std::shared_ptr<BridgeEnablementProviding> enablement,
             Log log, PeerCheck peerCheck, SenderCheck senderCheck,
             std::shared_ptr<const Platform::Concurrency::Clock> clock)
        : capabilities_(std::move(capabilities)), enablement_(std::move(enablement)), log_(std::move(log)),
          peerCheck_(std::move(peerCheck)), senderCheck_(std::move(senderCheck)), clock_(std::move(clock)) {}

    /// What is left to run of a frame's handling once the frame is handled: a call run on the delivering thread.
    using Deferred = std::move_only_function<void()>;

    /// Handles one frame; a call it starts may come back to be run by the caller, after the transport has handed
    /// delivering over to another thread.
    Deferred receive(const std::string& bytes, FrameSender sender, const OutboxRef& outbox,
                     const std::weak_ptr<BridgeServerTransport>& transport) {
        const bool fromStranger = refusesSender(sender);
        std::optional<CleanupBridgeMessage> decoded;
        try {
            decoded = CleanupBridgeMessage::decode(bytes);
        } catch (const Platform::Foundation::DecodingError& error) {
            log_("bridge: ignored a malformed message: " + error.description());
            if (fromStranger) {
                outbox->post(CloseConnection{});
            }
            return nullptr;
        }
        const CleanupBridgeMessage& message = *decoded;
        if (const auto* hello = message.as<CleanupBridgeMessage::Hello>()) {
            // Answered before the line is logged: the client waits for the answer.
            outbox->post(CleanupBridgeMessage::Hello{});
            log_("bridge: hello from a client speaking contract " + std::to_string(hello->contract));
        } else if (fromStranger) {
            // Neither a cancel nor an answer of a stranger reaches the checked client's calls.
            if (const auto* request = message.as<CleanupBridgeMessage::Request>();
                request != nullptr && std::holds_alternative<CleanupBridgeCall::Invoke>(request->call.value())) {
                log_("bridge: invoke refused, the client is not trusted");
                outbox->post(
                    CleanupBridgeMessage::InvocationResult{request->id, refusal(RSkillErrorCode::untrustedCaller)});
            }
            outbox->post(CloseConnection{});
        } else if (const auto* request = message.as<CleanupBridgeMessage::Request>()) {
            if (const auto* cancel = std::get_if<CleanupBridgeCall::Cancel>(&request->call.value())) {
                const std::lock_guard lock(mutex_);
                log_("bridge: cancel " + cancel->id.uuidString() + " requested by " + request->id.uuidString());
                if (const auto task = tasks_.find(cancel->id); task != tasks_.end()) {
                    task->second.cancel();
                }
            } else {
                const auto& invoke = std::get<CleanupBridgeCall::Invoke>(request->call.value());
                return start(request->id, invoke.capability, invoke.arguments, outbox, transport);
            }
        } else if (const auto* answer = message.as<CleanupBridgeMessage::Answer>()) {
            log_(std::string("bridge: answer ") + (answer->accepted ? "yes" : "no") + " for " +
                 answer->id.uuidString());
            resumePending(answer->id, answer->accepted);
        } else {
            log_("bridge: ignored a " + std::string(Platform::Foundation::rawValue(message.kind())) +
                 " message, which only the worker sends");
        }
        return nullptr;
    }

    /// A client connected: its check decides until it leaves.
    void checkPeer() {
        std::optional<std::string> reason = peerCheck_ ? peerCheck_() : std::optional<std::string>("no peer check");
        if (reason) {
            log_("bridge: the client is not trusted: " + *reason);
        }
        const std::lock_guard lock(mutex_);
        untrusted_ = std::move(reason);
    }

    /// Whether the frame comes from anyone but the checked client; such a frame leaves the connection untrusted.
    bool refusesSender(FrameSender sender) {
        if (!senderCheck_) {
            return false;
        }
        std::optional<std::string> reason = senderCheck_(sender);
        if (!reason) {
            return false;
        }
        log_("bridge: the client is not trusted: " + *reason);
        const std::lock_guard lock(mutex_);
        untrusted_ = std::move(reason);
        return true;
    }

    void clientLeft() {
        {
            const std::lock_guard lock(mutex_);
            untrusted_ = unchecked;
        }
        cancelAll();
    }

    void cancelAll() {
        std::vector<CheckedContinuation<bool>> pending;
        {
            const std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                return;
            }
            log_("bridge: cancelling " + std::to_string(tasks_.size()) + " running request(s)");
            for (const auto& [id, task] : tasks_) {
                task.cancel();
            }
            tasks_.clear();
            for (auto& [id, answer] : answers_) {
                pending.push_back(std::move(answer));
            }
            answers_.clear();
        }
        for (const auto& answer : pending) {
            answer.resume(false);
        }
    }

private:
    static constexpr const char* unchecked = "no client has been checked";

    /// Registers the call and hands it back to run on the delivering thread when the transport lets another
    /// thread deliver meanwhile, which spares the call the wake-up of a thread of its own; otherwise starts it on
    /// one.
    Deferred start(const UUID& id, const std::string& capability, const RSkillContractCore::JSONValue& arguments,
                   const OutboxRef& outbox, const std::weak_ptr<BridgeServerTransport>& transport) {
        std::unique_lock lock(mutex_);
        const std::string idText = id.uuidString();
        if (tasks_.contains(id)) {
            log_("bridge: ignored a repeated request id " + idText);
            return nullptr;
        }
        if (untrusted_) {
            log_("bridge: invoke refused, the client is not trusted");
            outbox->queue(CleanupBridgeMessage::InvocationResult{id, refusal(RSkillErrorCode::untrustedCaller)});
            lock.unlock();
            outbox->flush();
            return nullptr;
        }
        lock.unlock();
        const bool enabled = enablement_->isAccessEnabled();
        lock.lock();
        if (!enabled) {
            log_("bridge: invoke refused, access is disabled");
            outbox->queue(CleanupBridgeMessage::InvocationResult{id, refusal(RSkillErrorCode::disabled)});
            lock.unlock();
            outbox->flush();
            return nullptr;
        }
        const std::weak_ptr<Requests> weak = weak_from_this();
        CapabilityBridgePort::Progress progress = [id, outbox](double fraction,
                                                               const std::optional<std::string>& stage) {
            outbox->post(CleanupBridgeMessage::Progress{id, clamped(fraction), stage});
        };
        CapabilityBridgePort::Ask ask = [weak, id, outbox](const BridgeQuestion& question) {
            const auto requests = weak.lock();
            return requests ? requests->ask(id, question, outbox) : false;
        };
        // Registered while the lock is held, before the task can reach `finish` and before a cancel of it can be
        // read. The call runs on this reader thread, as a task of its own that a cancel reaches, once another
        // thread has taken over reading.
        auto inPlace = std::make_unique<Platform::Concurrency::HeldJobExecutor>();
        tasks_.emplace(id, inPlace->submit([weak, id, capability, arguments, progress = std::move(progress),
                                            ask = std::move(ask), outbox, port = capabilities_] {
            BridgeInvocationResult result = port->invoke(capability, arguments, progress, ask);
            if (const auto requests = weak.lock()) {
                requests->finish(id, CleanupBridgeMessage::InvocationResult{id, std::move(result)}, outbox);
            }
        }));
        log_("bridge: invoke " + idText + " started");
        lock.unlock();
        Deferred call = [inPlace = std::move(inPlace)] { inPlace->run(); };
        if (const auto delivering = transport.lock(); delivering && delivering->handOverDelivery()) {
            return call;
        }
        Platform::Concurrency::detail::runOnSpareThread(std::move(call));
        return nullptr;
    }

    void finish(const UUID& id, CleanupBridgeMessage message, const OutboxRef& outbox) {
        {
            // Queued under the lock, so that it goes out before anything a later request of the same id sends.
            const std::lock_guard lock(mutex_);
            if (tasks_.erase(id) == 0) {
                return;
            }
            outbox->queue(std::move(message));
        }
        outbox->flush();
        // Only once the result is on its way: a log that blocks or fails must not hold back or lose finished work.
        log_("bridge: invoke " + id.uuidString() + " served");
    }

    bool ask(const UUID& id, const BridgeQuestion& question, const OutboxRef& outbox) {
        std::unique_lock lock(mutex_);
        if (!tasks_.contains(id) || answers_.contains(id) || Platform::Concurrency::isCancelled()) {
            return false;
        }
        const std::weak_ptr<Requests> weak = weak_from_this();
        const Task<void> timeout([weak, id, clock = clock_] {
            try {
                clock->sleepFor(Platform::Concurrency::Duration::seconds(answerTimeout));
            } catch (const CancellationError&) {
                return;
            }
            if (const auto requests = weak.lock()) {
                requests->resumePending(id, false);
            }
        });
        bool answer = false;
        try {
            answer = Platform::Concurrency::withTaskCancellationHandler(
                [&] {
                    return Platform::Concurrency::withCheckedThrowingContinuation<bool>(
                        [&](CheckedContinuation<bool> continuation) {
                            answers_.emplace(id, std::move(continuation));
                            log_("bridge: question for " + id.uuidString());
                            outbox->queue(CleanupBridgeMessage::Question{id, question});
                            lock.unlock();
                            outbox->flush();
                        });
                },
                [weak, id]() noexcept {
                    Task<void>([weak, id] {
                        if (const auto requests = weak.lock()) {
                            requests->resumePending(id, false);
                        }
                    });
                });
        } catch (const CancellationError&) {
            answer = false;
        }
        timeout.cancel();
        return answer;
    }

    void resumePending(const UUID& id, bool accepted) {
        std::optional<CheckedContinuation<bool>> pending;
        {
            const std::lock_guard lock(mutex_);
            if (const auto answer = answers_.find(id); answer != answers_.end()) {
                pending = std::move(answer->second);
                answers_.erase(answer);
            }
        }
        if (pending) {
            pending->resume(accepted);
        }
    }

    const std::shared_ptr<CapabilityBridgePort> capabilities_;
    const std::shared_ptr<BridgeEnablementProviding> enablement_;
    const Log log_;
    const PeerCheck peerCheck_;
    const SenderCheck senderCheck_;
    const std::shared_ptr<const Platform::Concurrency::Clock> clock_;

    std::mutex mutex_;
    std::unordered_map<UUID, Task<void>> tasks_;                  // guarded by mutex_
    std::unordered_map<UUID, CheckedContinuation<bool>> answers_; // guarded by mutex_
    /// Why calls are refused now; none while a checked client is trusted.
    std::optional<std::string> untrusted_ = unchecked; // guarded by mutex_
};

/// One run of the server. The transport's callbacks handle each frame on the thread that delivers it (the
/// channel's reader, one frame at a time), which spares every frame a hand-over to a thread of the server's own
/// (and a call, too, when the transport hands delivering over to another thread);
/// once stopped they handle nothing more, and the server's end waits for one still running.
struct CleanupBridgeServer::Session {
    explicit Session(OutboxRef outbox) : outbox(std::move(outbox)) {}

    /// Runs `body` unless the session is stopped.
    template <typename Body> void handle(Body&& body) {
        {
            const std::lock_guard lock(mutex);
            if (stopped) {
                return;
            }
            ++handling;
        }
        struct Done {
            Session& session;
            ~Done() {
                const std::lock_guard lock(session.mutex);
                if (--session.handling == 0) {
                    session.idle.notify_all();
                }
            }
        } done{*this};
        body();
    }

    /// Stops handling; false when it was stopped already.
    bool stop() {
        {
            const std::lock_guard lock(mutex);
            if (std::exchange(stopped, true)) {
                return false;
            }
        }
        outbox->close();
        return true;
    }

    void waitUntilIdle() {
        {
            std::unique_lock lock(mutex);
            idle.wait(lock, [&] { return handling == 0; });
        }
        outbox->waitUntilIdle();
    }

    const OutboxRef outbox;
    std::mutex mutex;
    std::condition_variable idle;
    bool stopped = false; // guarded by mutex
    int handling = 0;     // guarded by mutex
};

/// A channel's reader reports its end on its own thread, also after the server is gone; the destructor closes this
/// log, waiting for a line being written, so that nothing logs once it has returned.
class CleanupBridgeServer::ConnectionLog {
public:
    explicit ConnectionLog(Log log) : log_(std::move(log)) {}

    void operator()(const std::string& line) {
        const std::lock_guard lock(mutex_);
        if (log_) {
            log_(line);
        }
    }

    void close() {
        const std::lock_guard lock(mutex_);
        log_ = nullptr;
    }

private:
    std::mutex mutex_;
    Log log_; // guarded by mutex_
};

CleanupBridgeServer::CleanupBridgeServer(std::shared_ptr<BridgeServerTransport> transport,
                                         std::shared_ptr<CapabilityBridgePort> capabilities,
                                         std::shared_ptr<BridgeEnablementProviding> enablement, Log log,
                                         PeerCheck peerCheck, SenderCheck senderCheck,
                                         std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : transport_(std::move(transport)),
      requests_(std::make_shared<Requests>(
          std::move(capabilities), std::move(enablement), log, std::move(peerCheck), std::move(senderCheck),
          clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared())),
      log_(std::move(log)), connectionLog_(std::make_shared<ConnectionLog>(log_)),
      session_(
          std::make_unique<RuvoFoundationExtensions::Atomic<std::optional<std::shared_ptr<Session>>>>(std::nullopt)) {}

CleanupBridgeServer::~CleanupBridgeServer() {
    // Nothing the server started may call its log or transport once it is gone.
    const TaskContext::Scope uncancellable(TaskContext::detached());
    for (const auto& task : stopSession()) {
        (void)task.result();
    }
    const std::lock_guard lock(endedMutex_);
    for (const auto& session : ended_) {
        session->waitUntilIdle();
    }
    connectionLog_->close();
}

void CleanupBridgeServer::start() {
    bool running = false;
    std::shared_ptr<Session> session;
    session_->mutate([&](std::optional<std::shared_ptr<Session>>& current) {
        if (current) {
            running = true;
            return;
        }
        session = std::make_shared<Session>(std::make_shared<Outbox>(transport_, log_));
        current = session;
    });
    if (running) {
        log_("bridge: start ignored, already running");
        return;
    }
    transport_->start(
        [session, requests = requests_, transport = std::weak_ptr(transport_)](std::string payload,
                                                                               FrameSender sender) {
            // A call handed back runs past the frame's handling, which the server's end waits for; the call, as
            // one on a thread of its own, is only cancelled.
            Requests::Deferred call;
            session->handle([&] { call = requests->receive(payload, sender, session->outbox, transport); });
            if (call) {
                call();
            }
        },
        [session, requests = requests_, log = connectionLog_](bool connected) {
            (*log)(std::string("bridge: client ") + (connected ? "connected" : "disconnected"));
            session->handle([&] {
                if (connected) {
                    requests->checkPeer();
                } else {
                    requests->clientLeft();
                }
            });
        });
    log_("bridge: listening");
}

void CleanupBridgeServer::stop() {
    (void)stopSession();
}

std::vector<Task<void>> CleanupBridgeServer::stopSession() {
    std::shared_ptr<Session> session;
    session_->mutate([&](std::optional<std::shared_ptr<Session>>& current) {
        if (current) {
            session = std::move(*current);
            current.reset();
        }
    });
    if (!session || !session->stop()) {
        return {};
    }
    transport_->stop();
    {
        const std::lock_guard lock(endedMutex_);
        ended_.push_back(session);
    }
    std::vector<Task<void>> tasks;
    tasks.emplace_back([requests = requests_] { requests->clientLeft(); });
    log_("bridge: stopped");
    return tasks;
}

} // namespace CleanupLinkCore
