#pragma once

// A loopback stand-in for the AI gateway, shared by the gateway client's and the chat engine's tests.
#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace RuvoModule::Testing {

/// A file of Tests/Fixtures.
inline std::string fixture(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Fixtures/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Reply {
    int status = 200;
    std::string body;
    httplib::Headers headers;
};

/// The one value of `name`; "(n values)" when it was sent n times, n ≠ 1.
inline std::string single(const httplib::Request& request, const std::string& name) {
    const auto count = request.get_header_value_count(name);
    return count == 1 ? request.get_header_value(name) : "(" + std::to_string(count) + " values)";
}

/// A loopback stand-in for the AI gateway: records each request to its Messages endpoint and answers with the
/// scripted replies in turn, the last one again.
class FakeGateway {
public:
    explicit FakeGateway(std::vector<Reply> replies) : replies_(replies.begin(), replies.end()) {
        loopback_.server().Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Reply reply;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                reply = replies_.front();
                if (replies_.size() > 1) {
                    replies_.pop_front();
                }
            }
            if (request.path != "/ai/v1/spw/assistant") {
                response.status = 404;
                return;
            }
            response.status = reply.status;
            for (const auto& [name, value] : reply.headers) {
                response.set_header(name, value);
            }
            response.set_content(reply.body, reply.status == 200 ? "text/event-stream" : "application/json");
        });
        loopback_.start();
    }

    std::string baseURL() const { return loopback_.url("/ai"); }
    int port() const { return loopback_.port(); }
    std::vector<httplib::Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::deque<Reply> replies_;
    std::vector<httplib::Request> requests_;
    Platform::HTTP::Testing::LoopbackServer loopback_;
};

} // namespace RuvoModule::Testing
