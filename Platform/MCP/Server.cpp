#include <Platform/MCP/Server.hpp>

#include <Platform/MCP/JSONRPCMessage.hpp>
#include <Platform/MCP/MCPError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <vector>

namespace Platform::MCP {

using Foundation::JSONObject;
using Foundation::JSONValue;

namespace detail {

/// One run of a server on one transport: the handlers it was started with and the write lock.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(std::shared_ptr<Transport> transport, std::map<std::string, Server::RequestHandler, std::less<>> handlers,
            std::size_t maximumRunning)
        : transport_(std::move(transport)), handlers_(std::move(handlers)),
          maximumRunning_(std::max<std::size_t>(maximumRunning, 1)) {}

    /// Encodes outside the lock, then writes the whole message under it.
    void send(JSONRPCMessage message) {
        std::string text = std::move(message).encode();
        std::lock_guard lock(writeMutex_);
        transport_->send(std::move(text));
    }

    void trySend(JSONRPCMessage message) {
        try {
            send(std::move(message));
        } catch (...) {
            // The peer is gone, or the message cannot be encoded; nobody waits for it.
        }
    }

    void answer(const JSONRPCRequest& request) {
        std::optional<JSONRPCMessage> reply;
        try {
            const auto handler = handlers_.find(request.method);
            if (handler == handlers_.end()) {
                throw MCPError(MCPError::methodNotFound, "Method not found");
            }
            reply.emplace(JSONRPCResponse{
                request.id, handler->second(request.params, RequestContext(request.id, shared_from_this()))});
        } catch (const Concurrency::CancellationError&) {
            return;
        } catch (const MCPError& error) {
            reply.emplace(JSONRPCErrorResponse{request.id, {error.code(), error.message(), error.data()}});
        } catch (...) {
            reply.emplace(JSONRPCErrorResponse{request.id, {MCPError::internalError, "Internal error", std::nullopt}});
        }
        if (Concurrency::TaskContext::current().isCancelled()) {
            return;
        }
        try {
            send(std::move(*reply));
        } catch (const Foundation::EncodingError&) {
            // A result that cannot be written (a NaN) still gets an answer.
            trySend(JSONRPCErrorResponse{request.id, {MCPError::internalError, "Internal error", std::nullopt}});
        } catch (...) {
        }
    }

    JSONValue request(std::string_view method, JSONValue params) {
        std::int64_t id = 0;
        auto result = [&] {
            try {
                return Concurrency::withCheckedThrowingContinuation<JSONValue>(
                    [&](Concurrency::CheckedContinuation<JSONValue> continuation) {
                        {
                            std::lock_guard lock(stateMutex_);
                            if (closed_) {
                                continuation.resumeThrowing(MCPError::closed());
                                return;
                            }
                            id = nextRequestID_++;
                            pending_.insert_or_assign(id, continuation);
                        }
                        try {
                            send(JSONRPCRequest{id, std::string(method), std::move(params)});
                        } catch (...) {
                            if (settle(id)) {
                                continuation.resumeThrowing(std::current_exception());
                            }
                        }
                    });
            } catch (const Concurrency::CancellationError&) {
                // The client is still working on it (asking its user, say): it is told to stop, before the call
                // ends, and its late answer goes nowhere. An answer already taken, or a closed connection, leaves
                // nothing to withdraw.
                if (settle(id)) {
                    trySend(JSONRPCNotification{
                        "notifications/cancelled",
                        JSONObject{{"requestId", id}, {"reason", "The request that needed this answer has ended."}}});
                }
                throw;
            }
        };
        return result();
    }

    [[nodiscard]] std::optional<JSONValue> clientCapabilities() const {
        std::lock_guard lock(stateMutex_);
        return clientCapabilities_;
    }

    /// Serves the connection on the calling task (the loop) and on agents that are its children, until the input
    /// ends and every call read before has been answered, or the loop is cancelled.
    void run(const Concurrency::AsyncThrowingStream<std::string>& stream) {
        {
            std::lock_guard lock(stateMutex_);
            loop_ = Concurrency::TaskContext::current();
            messages_.emplace(stream.makeIterator());
        }
        agent(true);
        // At the end of the input the requests already read still get their answers, as when a client pipes in its
        // requests and closes; a stop cancels them, with this task, and these waits end as they do.
        for (;;) {
            std::vector<Concurrency::Task<void>> agents;
            {
                std::lock_guard lock(stateMutex_);
                if (agents_.empty()) {
                    break;
                }
                agents.swap(agents_);
            }
            for (const auto& agent : agents) {
                (void)agent.result();
            }
        }
    }

private:
    /// A request read and not yet answered: waiting in the queue, or running under `context`.
    struct Call {
        std::uint64_t serial;
        RequestID id;
        Concurrency::TaskContext context;
    };

    /// Leaders and followers: one agent at a time reads the input (the leader). A leader that reads a call it may
    /// run hands the reading to an idle follower (or a new agent) and runs the call itself, so that no call waits
    /// for a sleeping thread to wake; once its call and the queued ones it takes after it are answered, it follows
    /// again. The loop's own agent (`permanent`) stays to the end; another one ends when a follower already waits.
    /// At most `maximumRunning_` agents run calls, beside the leader.
    void agent(bool permanent) {
        std::unique_lock lock(stateMutex_);
        for (;;) {
            while (leading_ && !ended_) {
                if (!permanent && idleFollowers_ > 0) {
                    return;
                }
                ++idleFollowers_;
                promoted_.wait(lock);
                --idleFollowers_;
            }
            if (ended_) {
                return;
            }
            leading_ = true;
            lock.unlock();
            std::optional<Taken> taken = lead();
            lock.lock();
            if (!taken) {
                ended_ = true;
                leading_ = false;
                promoted_.notify_all();
                continue;
            }
            serve(std::move(taken->request), taken->serial, taken->context, lock);
        }
    }

    /// A call that a leader took to run itself, registered as running.
    struct Taken {
        JSONRPCRequest request;
        std::uint64_t serial;
        Concurrency::TaskContext context;
    };

    /// Reads messages as the leader until it takes a call to run, having handed the reading on; none once the input
    /// has ended (or failed, or the reading was cancelled), after which every waiter for an answer is released.
    std::optional<Taken> lead() {
        try {
            for (;;) {
                auto text = messages_->next();
                if (!text) {
                    break;
                }
                auto message = JSONRPCMessage::decode(*text);
                if (!message) {
                    trySend(std::move(message.error()));
                    continue;
                }
                if (auto* request = std::get_if<JSONRPCRequest>(&message->value())) {
                    if (request->method == "initialize" || request->method == "ping") {
                        // Answered at once by the server itself, never behind the calls.
                        if (request->method == "initialize") {
                            noteInitialize(request->params);
                        }
                        answer(*request);
                    } else if (auto taken = take(std::move(*request))) {
                        return taken;
                    }
                } else if (const auto* notification = std::get_if<JSONRPCNotification>(&message->value())) {
                    if (notification->method == "notifications/cancelled") {
                        cancel(notification->params);
                    }
                } else if (const auto* response = std::get_if<JSONRPCResponse>(&message->value())) {
                    resolve(response->id, response->result);
                } else if (const auto* failure = std::get_if<JSONRPCErrorResponse>(&message->value())) {
                    if (failure->id) {
                        resolve(*failure->id, std::unexpected(std::make_exception_ptr(MCPError(
                                                  failure->error.code, failure->error.message, failure->error.data))));
                    }
                }
            }
        } catch (...) {
            // The transport failed; the connection is over.
        }
        std::map<std::int64_t, Concurrency::CheckedContinuation<JSONValue>> waiting;
        {
            std::lock_guard lock(stateMutex_);
            closed_ = true;
            waiting.swap(pending_);
        }
        for (const auto& [id, continuation] : waiting) {
            continuation.resumeThrowing(MCPError::closed());
        }
        return std::nullopt;
    }

    /// The leader's call: taken to run here, with the reading handed on, while fewer than the bound run; queued
    /// otherwise (none), for the first agent whose call ends.
    std::optional<Taken> take(JSONRPCRequest request) {
        const auto context = Concurrency::TaskContext::current().child();
        std::unique_lock lock(stateMutex_);
        if (running_.size() >= maximumRunning_) {
            queue_.push_back(std::move(request));
            return std::nullopt;
        }
        const std::uint64_t serial = nextCall_++;
        running_.push_back({serial, request.id, context});
        leading_ = false;
        if (idleFollowers_ > 0) {
            // Notified once the lock is free: a follower woken under it would at once sleep again on the lock,
            // and its release would cost this call a second wake-up.
            lock.unlock();
            promoted_.notify_one();
        } else {
            std::erase_if(agents_, [](const auto& agent) { return agent.isFinished(); });
            // A child of the loop, not of this agent, so that a stop reaches it and no chain of agents builds up.
            const Concurrency::TaskContext::Scope scope(loop_);
            agents_.push_back(
                Concurrency::Task<void>::child([session = shared_from_this()] { session->agent(false); }));
        }
        return Taken{std::move(request), serial, context};
    }

    /// Answers `request`, registered under `serial` and `context`, then queued requests one at a time, each in a
    /// child context of its own that its cancellation cancels, until the queue is empty or the session is stopped.
    /// Called and returns with `lock` held.
    void serve(JSONRPCRequest request, std::uint64_t serial, Concurrency::TaskContext context,
               std::unique_lock<std::mutex>& lock) {
        const auto agent = Concurrency::TaskContext::current();
        for (;;) {
            lock.unlock();
            {
                const Concurrency::TaskContext::Scope scope(context);
                answer(request);
            }
            lock.lock();
            std::erase_if(running_, [&](const Call& call) { return call.serial == serial; });
            if (queue_.empty() || agent.isCancelled()) {
                return;
            }
            context = agent.child();
            request = std::move(queue_.front());
            queue_.pop_front();
            serial = nextCall_++;
            running_.push_back({serial, request.id, context});
        }
    }

    /// Takes the waiter of `id` out; false when nobody waits for it any more.
    bool settle(std::int64_t id) {
        std::lock_guard lock(stateMutex_);
        return pending_.erase(id) > 0;
    }

    void resolve(const RequestID& id, Concurrency::CheckedContinuation<JSONValue>::Result result) {
        const auto* number = std::get_if<std::int64_t>(&id.value());
        if (!number) {
            return;
        }
        std::optional<Concurrency::CheckedContinuation<JSONValue>> continuation;
        {
            std::lock_guard lock(stateMutex_);
            const auto found = pending_.find(*number);
            if (found == pending_.end()) {
                return;
            }
            continuation.emplace(found->second);
            pending_.erase(found);
        }
        continuation->resumeWith(std::move(result));
    }

    void noteInitialize(const std::optional<JSONValue>& params) {
        const JSONObject* object = params ? params->objectValue() : nullptr;
        const JSONValue* capabilities = object ? object->find("capabilities") : nullptr;
        if (capabilities && capabilities->objectValue()) {
            std::lock_guard lock(stateMutex_);
            clientCapabilities_ = *capabilities;
        }
    }

    /// A queued call leaves the queue without running; a running one is cancelled.
    void cancel(const std::optional<JSONValue>& params) {
        const JSONObject* object = params ? params->objectValue() : nullptr;
        const JSONValue* requestID = object ? object->find("requestId") : nullptr;
        const auto id = requestID ? RequestID::from(*requestID) : std::nullopt;
        if (!id) {
            return;
        }
        std::vector<Concurrency::TaskContext> cancelled;
        {
            std::lock_guard lock(stateMutex_);
            std::erase_if(queue_, [&](const JSONRPCRequest& request) { return request.id == *id; });
            for (const auto& call : running_) {
                if (call.id == *id) {
                    cancelled.push_back(call.context);
                }
            }
        }
        for (const auto& context : cancelled) {
            context.cancel();
        }
    }

    const std::shared_ptr<Transport> transport_;
    const std::map<std::string, Server::RequestHandler, std::less<>> handlers_;
    std::mutex writeMutex_;

    mutable std::mutex stateMutex_;
    std::optional<JSONValue> clientCapabilities_;                                 // guarded by stateMutex_
    std::map<std::int64_t, Concurrency::CheckedContinuation<JSONValue>> pending_; // guarded by stateMutex_
    std::int64_t nextRequestID_ = 1;                                              // guarded by stateMutex_
    bool closed_ = false;                                                         // guarded by stateMutex_
    const std::size_t maximumRunning_;
    std::deque<JSONRPCRequest> queue_; // guarded by stateMutex_
    std::vector<Call> running_;        // guarded by stateMutex_
    Concurrency::TaskContext loop_;    // set once by `run`, before any agent starts
    /// Read by the leader only; leadership passes under stateMutex_.
    std::optional<Concurrency::AsyncThrowingStream<std::string>::Iterator> messages_;
    std::vector<Concurrency::Task<void>> agents_; // guarded by stateMutex_; the agents the loop started
    std::condition_variable promoted_;            // an idle follower waits here to lead
    std::size_t idleFollowers_ = 0;               // guarded by stateMutex_
    bool leading_ = false;                        // guarded by stateMutex_; an agent reads the input
    bool ended_ = false;                          // guarded by stateMutex_; the input is over
    std::uint64_t nextCall_ = 0;                  // guarded by stateMutex_
};

} // namespace detail

void RequestContext::sendNotification(std::string_view method, JSONValue params) const {
    session_->send(JSONRPCNotification{std::string(method), std::move(params)});
}

JSONValue RequestContext::sendRequest(std::string_view method, JSONValue params) const {
    return session_->request(method, std::move(params));
}

std::optional<JSONValue> RequestContext::clientCapabilities() const {
    return session_->clientCapabilities();
}

Server::Server(Implementation info, std::optional<std::string> instructions, ServerCapabilities capabilities)
    : info_(std::move(info)), instructions_(std::move(instructions)), capabilities_(capabilities) {}

Server::~Server() {
    stop();
}

void Server::setRequestHandler(std::string method, RequestHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_.insert_or_assign(std::move(method), std::move(handler));
}

void Server::setMaximumRunningRequests(std::size_t count) {
    std::lock_guard lock(mutex_);
    maximumRunningRequests_ = count;
}

void Server::setListToolsHandler(ListToolsHandler handler) {
    setRequestHandler("tools/list",
                      [handler = std::move(handler)](const std::optional<JSONValue>& params, const RequestContext&) {
                          return handler(ListToolsRequest::from(params)).json();
                      });
}

void Server::setCallToolHandler(CallToolHandler handler) {
    setRequestHandler("tools/call", [handler = std::move(handler)](const std::optional<JSONValue>& params,
                                                                   const RequestContext& context) {
        return handler(CallToolRequest::from(params), context).json();
    });
}

void Server::start(std::shared_ptr<Transport> transport) {
    std::lock_guard lock(mutex_);
    if (loop_) {
        throw MCPError(MCPError::internalError, "The server is already running");
    }
    Handlers handlers = handlers_;
    handlers.insert_or_assign("initialize", [this](const std::optional<JSONValue>& params, const RequestContext&) {
        std::string_view version = supportedProtocolVersions.front();
        const JSONObject* object = params ? params->objectValue() : nullptr;
        const JSONValue* asked = object ? object->find("protocolVersion") : nullptr;
        if (asked && asked->stringValue() &&
            std::ranges::find(supportedProtocolVersions, std::string_view(*asked->stringValue())) !=
                supportedProtocolVersions.end()) {
            version = *asked->stringValue();
        }
        JSONObject offered;
        if (capabilities_.tools) {
            offered.insertOrAssign("tools", JSONObject{{"listChanged", capabilities_.tools->listChanged}});
        }
        JSONObject serverInfo{{"name", info_.name}, {"version", info_.version}};
        if (info_.title) {
            serverInfo.insertOrAssign("title", *info_.title);
        }
        JSONObject result{{"protocolVersion", version}, {"capabilities", offered}, {"serverInfo", serverInfo}};
        if (instructions_) {
            result.insertOrAssign("instructions", *instructions_);
        }
        return JSONValue(std::move(result));
    });
    handlers.insert_or_assign(
        "ping", [](const std::optional<JSONValue>&, const RequestContext&) { return JSONValue(JSONObject{}); });

    auto stream = transport->messages();
    auto session = std::make_shared<detail::Session>(transport, std::move(handlers), maximumRunningRequests_);
    transport_ = std::move(transport);
    loop_.emplace([session, stream] { session->run(stream); });
}

void Server::stop() {
    std::optional<Concurrency::Task<void>> loop;
    std::shared_ptr<Transport> transport;
    {
        std::lock_guard lock(mutex_);
        loop = std::move(loop_);
        loop_.reset();
        transport = std::move(transport_);
    }
    if (!loop) {
        return;
    }
    loop->cancel();
    {
        const Concurrency::TaskContext::Scope uncancellable(Concurrency::TaskContext::detached());
        (void)loop->result();
    }
    transport->close();
}

void Server::wait() {
    std::optional<Concurrency::Task<void>> loop;
    {
        std::lock_guard lock(mutex_);
        loop = loop_;
    }
    if (loop) {
        (void)loop->result();
    }
}

} // namespace Platform::MCP
