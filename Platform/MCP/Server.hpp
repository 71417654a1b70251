#pragma once

#include <Platform/MCP/CallTool.hpp>
#include <Platform/MCP/RequestID.hpp>
#include <Platform/MCP/Tool.hpp>
#include <Platform/MCP/Transport.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::MCP {

/// How a server names itself in the answer to "initialize".
struct Implementation {
    std::string name;
    std::string version;
    std::optional<std::string> title;
};

/// What a server offers; only tools here.
struct ServerCapabilities {
    struct Tools {
        bool listChanged = false;
    };
    std::optional<Tools> tools;
};

namespace detail {
class Session;
}

/// What a request handler may do besides answering: send notifications on the same connection.
class RequestContext {
public:
    [[nodiscard]] const RequestID& requestID() const noexcept { return id_; }

    /// Sends one notification and returns once it is written. Throws `EncodingError` when it cannot be encoded
    /// (a NaN) and `MCPError` when the connection is closed.
    void sendNotification(std::string_view method, Foundation::JSONValue params) const;

    /// Sends a request to the client and waits for its answer: the result, or `MCPError` with the client's error,
    /// or the closed-connection error when the connection ends first. A cancellation of the calling task ends the
    /// wait with `CancellationError`, having withdrawn the request with "notifications/cancelled" unless its answer
    /// was already taken; a late answer is dropped.
    [[nodiscard]] Foundation::JSONValue sendRequest(std::string_view method, Foundation::JSONValue params) const;

    /// The "capabilities" the client sent with "initialize"; none before it.
    [[nodiscard]] std::optional<Foundation::JSONValue> clientCapabilities() const;

private:
    friend class detail::Session;
    RequestContext(RequestID id, std::shared_ptr<detail::Session> session)
        : id_(std::move(id)), session_(std::move(session)) {}

    RequestID id_;
    std::shared_ptr<detail::Session> session_;
};

/// A JSON-RPC 2.0 MCP server on one transport. It answers "initialize" and "ping" itself, and every other request
/// through the handler registered for its method: "Method not found" (-32601) without one. "notifications/cancelled"
/// cancels the running request it names, which then goes unanswered; other notifications are accepted without a
/// reply. Answers to the server's own requests go to their waiting callers. Text that is no JSON gets a parse error
/// (-32700) with a null identifier.
///
/// Threads: one loop task per start, and agents that are its child tasks; one agent at a time reads, and answers
/// "initialize" and "ping" itself so that they never wait behind calls. An agent that reads any other request while
/// fewer than `maximumRunningRequests` run hands the reading to another agent and runs the request itself, so that
/// a call never waits for a sleeping thread to take it; otherwise the request joins a queue in arrival order, which
/// agents whose calls end work through. Calls overlap and answer in the order they finish. A cancelled request that
/// is still queued leaves the queue without running. Whole messages are written under one mutex, which no handler
/// runs under. The handlers and the bound are taken when the server starts and read-only while it runs.
class Server {
public:
    using RequestHandler = std::function<Foundation::JSONValue(const std::optional<Foundation::JSONValue>& params,
                                                               const RequestContext& context)>;
    using ListToolsHandler = std::function<ListToolsResult(const ListToolsRequest& request)>;
    using CallToolHandler =
        std::function<CallToolResult(const CallToolRequest& request, const RequestContext& context)>;

    /// The protocol versions a client may ask for; any other gets the first.
    static constexpr std::array<std::string_view, 4> supportedProtocolVersions{"2025-11-25", "2025-06-18", "2025-03-26",
                                                                               "2024-11-05"};

    /// How many requests run at once unless set otherwise.
    static constexpr std::size_t defaultMaximumRunningRequests = 16;

    Server(Implementation info, std::optional<std::string> instructions, ServerCapabilities capabilities);
    /// Stops the server.
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Registers (or replaces) the handler of `method`; takes effect at the next start. A handler answers with the
    /// result, or throws `MCPError` to answer that error; any other error answers "Internal error" (-32603).
    void setRequestHandler(std::string method, RequestHandler handler);
    /// The bound on requests running at once (at least 1); takes effect at the next start.
    void setMaximumRunningRequests(std::size_t count);
    /// "tools/list"; its parameters are read for the handler.
    void setListToolsHandler(ListToolsHandler handler);
    /// "tools/call"; parameters without a string "name" answer "Invalid params" (-32602).
    void setCallToolHandler(CallToolHandler handler);

    /// Starts serving `transport` and returns once the read loop runs. Throws `MCPError` when the server already
    /// runs.
    void start(std::shared_ptr<Transport> transport);
    /// Cancels the read loop and the running calls, waits for them and closes the transport. Also when the
    /// calling task is cancelled; does nothing when the server does not run.
    void stop();
    /// Waits until the connection ends, by the peer or by `stop`; returns at once when the server does not run.
    void wait();

private:
    using Handlers = std::map<std::string, RequestHandler, std::less<>>;

    const Implementation info_;
    const std::optional<std::string> instructions_;
    const ServerCapabilities capabilities_;

    std::mutex mutex_;
    Handlers handlers_;                                                // guarded by mutex_
    std::size_t maximumRunningRequests_ = defaultMaximumRunningRequests; // guarded by mutex_
    std::shared_ptr<Transport> transport_;        // guarded by mutex_
    std::optional<Concurrency::Task<void>> loop_; // guarded by mutex_
};

} // namespace Platform::MCP
