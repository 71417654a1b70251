#include <Platform/MCP/Server.hpp>

#include <Platform/MCP/JSONRPCMessage.hpp>
#include <Platform/MCP/MCPError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <algorithm>
#include <vector>

namespace Platform::MCP {

using Foundation::JSONObject;
using Foundation::JSONValue;

namespace detail {

/// One run of a server on one transport: the handlers it was started with and the write lock.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(std::shared_ptr<Transport> transport, std::map<std::string, Server::RequestHandler, std::less<>> handlers)
        : transport_(std::move(transport)), handlers_(std::move(handlers)) {}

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

    void run(const Concurrency::AsyncThrowingStream<std::string>& stream) {
        std::vector<Concurrency::Task<void>> calls;
        try {
            auto messages = stream.makeIterator();
            while (auto text = messages.next()) {
                std::erase_if(calls, [](const Concurrency::Task<void>& call) { return call.isFinished(); });
                auto message = JSONRPCMessage::decode(*text);
                if (!message) {
                    trySend(std::move(message.error()));
                    continue;
                }
                if (const auto* request = std::get_if<JSONRPCRequest>(&message->value())) {
                    calls.push_back(Concurrency::Task<void>::child(
                        [session = shared_from_this(), request = *request] { session->answer(request); }));
                }
                // Notifications need no reply, and this server sends no requests whose responses it would read.
            }
        } catch (...) {
            // The transport failed; the connection is over.
        }
        // Dropping the handles cancels the calls still running and waits for them.
    }

private:
    const std::shared_ptr<Transport> transport_;
    const std::map<std::string, Server::RequestHandler, std::less<>> handlers_;
    std::mutex writeMutex_;
};

} // namespace detail

void RequestContext::sendNotification(std::string_view method, JSONValue params) const {
    session_->send(JSONRPCNotification{std::string(method), std::move(params)});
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
    auto session = std::make_shared<detail::Session>(transport, std::move(handlers));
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

} // namespace Platform::MCP
