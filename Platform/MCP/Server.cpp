#include <Platform/MCP/Server.hpp>

#include <Platform/MCP/JSONRPCMessage.hpp>
#include <Platform/MCP/MCPError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <algorithm>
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
                (void)settle(id);
                throw;
            }
        };
        return result();
    }

    [[nodiscard]] std::optional<JSONValue> clientCapabilities() const {
        std::lock_guard lock(stateMutex_);
        return clientCapabilities_;
    }

    void run(const Concurrency::AsyncThrowingStream<std::string>& stream) {
        std::vector<Concurrency::Task<void>> workers;
        try {
            auto messages = stream.makeIterator();
            while (auto text = messages.next()) {
                std::erase_if(workers, [](const auto& worker) { return worker.isFinished(); });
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
                    } else if (enqueue(std::move(*request))) {
                        workers.emplace_back(
                            Concurrency::Task<void>::child([session = shared_from_this()] { session->work(); }));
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
        // At the end of the input the requests already read still get their answers, as when a client pipes in its
        // requests and closes; a stop cancels them, with this task, and these waits end as they do.
        for (const auto& worker : workers) {
            (void)worker.result();
        }
    }

private:
    /// A request read and not yet answered: waiting in the queue, or running under `context`.
    struct Call {
        std::uint64_t serial;
        RequestID id;
        Concurrency::TaskContext context;
    };

    /// Queues `request`; true when no worker is free for it and a new one is to start.
    bool enqueue(JSONRPCRequest request) {
        std::lock_guard lock(stateMutex_);
        queue_.push_back(std::move(request));
        if (workers_ >= maximumRunning_) {
            return false;
        }
        ++workers_;
        return true;
    }

    /// Answers queued requests one at a time, each in a child context of its own that its cancellation cancels,
    /// until the queue is empty or the session is stopped.
    void work() {
        const auto worker = Concurrency::TaskContext::current();
        for (;;) {
            std::optional<JSONRPCRequest> request;
            const auto context = worker.child();
            std::uint64_t serial = 0;
            {
                std::lock_guard lock(stateMutex_);
                if (queue_.empty() || worker.isCancelled()) {
                    --workers_;
                    return;
                }
                request.emplace(std::move(queue_.front()));
                queue_.pop_front();
                serial = nextCall_++;
                running_.push_back({serial, request->id, context});
            }
            {
                const Concurrency::TaskContext::Scope scope(context);
                answer(*request);
            }
            std::lock_guard lock(stateMutex_);
            std::erase_if(running_, [&](const Call& call) { return call.serial == serial; });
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
    std::size_t workers_ = 0;          // guarded by stateMutex_
    std::uint64_t nextCall_ = 0;       // guarded by stateMutex_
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
            std::ranges::find(supportedProtocolVersions, *asked->stringValue()) != supportedProtocolVersions.end()) {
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
