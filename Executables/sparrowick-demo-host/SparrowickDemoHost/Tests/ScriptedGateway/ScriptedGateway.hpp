#pragma once

// A model server for the desktop tests: cpp-httplib on 127.0.0.1 answering the assistant's Messages endpoint from
// hand-typed event streams. Link the test with pkg-config's cpp-httplib.
#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace SparrowickDemoHost::Testing {

/// Answers each POST to "/ai/v1/spw/assistant" with the next stream of its script and records what was sent; once
/// the script is used up it answers 500 with a body that says so. It checks nothing: tests read what it recorded.
class ScriptedGateway {
public:
    struct Request {
        httplib::Headers headers;
        /// The body as sent, and as JSON when it parses (null otherwise).
        std::string body;
        nlohmann::json json;

        /// The one value of `name`, or "(n values)" when it was sent n ≠ 1 times.
        [[nodiscard]] std::string header(const std::string& name) const;
    };

    static constexpr const char* endpoint = "/ai/v1/spw/assistant";

    /// Starts at once on a free port.
    explicit ScriptedGateway(std::vector<std::string> streams);
    ScriptedGateway(const ScriptedGateway&) = delete;
    ScriptedGateway& operator=(const ScriptedGateway&) = delete;

    /// A stream file of this folder ("<name>.sse").
    [[nodiscard]] static std::string stream(const std::string& name);

    /// What the module's gateway address is set to: the server's "/ai".
    [[nodiscard]] std::string baseURL() const { return loopback_.url("/ai"); }
    /// From now on a body longer than `bytes` is answered 413 with the provider's request_too_large error, as a
    /// service that limits the size of what it takes does; the request is still recorded.
    void refuseBodiesOver(std::size_t bytes);
    [[nodiscard]] std::vector<Request> requests() const;
    /// Waits until `count` requests arrived; false after 30 s, an upper bound only.
    [[nodiscard]] bool waitForRequests(std::size_t count) const;

private:
    void answer(const httplib::Request& request, httplib::Response& response);

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::deque<std::string> streams_;      // guarded by mutex_
    std::optional<std::size_t> bodyLimit_; // guarded by mutex_
    std::vector<Request> requests_;        // guarded by mutex_
    Platform::HTTP::Testing::LoopbackServer loopback_;
};

} // namespace SparrowickDemoHost::Testing
