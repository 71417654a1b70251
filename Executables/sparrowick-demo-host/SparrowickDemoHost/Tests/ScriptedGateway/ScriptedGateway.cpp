/*
 * Plays a scripted model server: queued event streams go out one per POST, in order, and what
 * arrived is kept for the test to read. The loopback server calls answer while a test calls the
 * public methods, so both sides meet in streams_, bodyLimit_ and requests_ under mutex_. Each
 * recorded request wakes the waiters on arrived_.
 */
#include "ScriptedGateway.hpp"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace SparrowickDemoHost::Testing {

std::string ScriptedGateway::Request::header(const std::string& name) const {
    const auto count = headers.count(name);
    return count == 1 ? headers.find(name)->second : "(" + std::to_string(count) + " values)";
}

ScriptedGateway::ScriptedGateway(std::vector<std::string> streams) : streams_(streams.begin(), streams.end()) {
    // The handler is registered before the server starts, so the first request already finds it;
    // ".*" lets answer handle wrong paths itself.
    loopback_.server().Post(
        ".*", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
    loopback_.start();
}

std::string ScriptedGateway::stream(const std::string& name) {
    const std::string path = std::string(SCRIPTED_GATEWAY_DIR) + "/" + name + ".sse";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("no stream file " + path);
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void ScriptedGateway::answer(const httplib::Request& request, httplib::Response& response) {
    if (request.path != endpoint) {
        response.status = 404;
        response.set_content("The scripted gateway serves only " + std::string(endpoint), "text/plain");
        return;
    }
    std::string next;
    bool exhausted = false;
    bool tooLarge = false;
    {
        std::lock_guard lock(mutex_);
        // With exceptions turned off, a malformed body parses to a discarded value, which is then
        // stored as null, so bad input is recorded like any other.
        requests_.push_back({request.headers, request.body, nlohmann::json::parse(request.body, nullptr, false)});
        if (requests_.back().json.is_discarded()) {
            requests_.back().json = nullptr;
        }
        tooLarge = bodyLimit_ && request.body.size() > *bodyLimit_;
        exhausted = streams_.empty();
        // A refused request leaves its stream in the queue. With a limit of 10, a body of 10 bytes
        // is served, while one of 11 gets 413 and the next request receives that stream.
        if (!exhausted && !tooLarge) {
            next = std::move(streams_.front());
            streams_.pop_front();
        }
    }
    arrived_.notify_all();
    // Tested before exhausted, so an oversized body gets 413 even when the script is used up.
    if (tooLarge) {
        response.status = 413;
        response.set_content(R"({"type":"error","error":{"type":"request_too_large","message":)"
                             R"("Request exceeds the maximum allowed number of bytes."}})",
                             "application/json");
        return;
    }
    if (exhausted) {
        response.status = 500;
        response.set_content(R"({"type":"error","error":{"type":"api_error","message":)"
                             R"("The scripted gateway has no stream left for this request"}})",
                             "application/json");
        return;
    }
    response.status = 200;
    response.set_content(next, "text/event-stream");
}

void ScriptedGateway::refuseBodiesOver(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    bodyLimit_ = bytes;
}

std::vector<ScriptedGateway::Request> ScriptedGateway::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool ScriptedGateway::waitForRequests(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(120), [&] { return requests_.size() >= count; });
}

} // namespace SparrowickDemoHost::Testing
