#pragma once

// A recording loopback stand-in for the account platform, and a log sink that keeps the lines.
#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <DravixPlatformService/PlatformAPI.hpp>

#include <Platform/OSLog/LogSink.hpp>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace DravixPlatformService::Testing {

struct Reply {
    int status = 200;
    std::string body;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string authorization; // empty when none was sent
    std::string body;
};

/// Answers each path with its queued replies in turn, the last one again once the queue is down to one.
class PlatformStub {
public:
    PlatformStub() {
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Reply reply{404, ""};
            std::shared_ptr<Platform::HTTP::Testing::Signal> held;
            {
                std::lock_guard lock(mutex_);
                if (request.path == heldPath_) {
                    held = release_;
                }
                requests_.push_back(
                    {request.method, request.path,
                     request.has_header("Authorization") ? request.get_header_value("Authorization") : "",
                     request.body});
                auto& queue = replies_[request.path];
                if (!queue.empty()) {
                    reply = queue.front();
                    if (queue.size() > 1) {
                        queue.pop_front();
                    }
                }
            }
            arrived_.notify_all();
            if (held) {
                (void)held->wait();
            }
            response.status = reply.status;
            if (!reply.body.empty()) {
                response.set_content(reply.body, "application/json");
            }
        };
        loopback_.server().Get(".*", handler);
        loopback_.server().Post(".*", handler);
        loopback_.start();
    }

    PlatformStub(const PlatformStub&) = delete;
    PlatformStub& operator=(const PlatformStub&) = delete;
    ~PlatformStub() { release(); }

    /// Queues replies for `path` (below the host, without leading slash).
    void on(const std::string& path, std::vector<Reply> replies) {
        std::lock_guard lock(mutex_);
        replies_["/api/" + path] = std::deque<Reply>(replies.begin(), replies.end());
    }

    /// Requests to `path` wait for `release()` before they are answered.
    void hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        heldPath_ = "/api/" + path;
        release_ = std::make_shared<Platform::HTTP::Testing::Signal>();
    }
    void release() {
        std::lock_guard lock(mutex_);
        heldPath_.clear();
        if (release_) {
            release_->fire();
        }
    }
    /// Waits until `count` requests to `path` have arrived.
    void waitForRequests(const std::string& path, std::size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] {
            return std::count_if(requests_.begin(), requests_.end(), [&](const RecordedRequest& r) {
                       return r.path == "/api/" + path;
                   }) >= static_cast<std::ptrdiff_t>(count);
        });
    }

    [[nodiscard]] std::vector<RecordedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    [[nodiscard]] std::size_t count(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : requests()) {
            n += request.path == "/api/" + path ? 1 : 0;
        }
        return n;
    }

    /// The platform host, with a base path and a trailing slash that the API must not double.
    [[nodiscard]] Platform::Foundation::URL host() const {
        return *Platform::Foundation::URL::parse(loopback_.url("/api/"));
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Reply>> replies_;         // guarded by mutex_
    std::vector<RecordedRequest> requests_;                    // guarded by mutex_
    std::string heldPath_;                                     // guarded by mutex_
    std::shared_ptr<Platform::HTTP::Testing::Signal> release_; // guarded by mutex_
    std::condition_variable arrived_;
    Platform::HTTP::Testing::LoopbackServer loopback_; // last, so it stops before what its handler uses goes
};

class RecordingLogSink final : public Platform::OSLog::LogSink {
public:
    [[nodiscard]] bool isEnabled(std::string_view, std::string_view, Platform::OSLog::LogType) const override {
        return true;
    }
    void write(const Platform::OSLog::LogEntry& entry) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::string(entry.category) + "|" +
                         (entry.type == Platform::OSLog::LogType::error ? "error" : "other") + "|" +
                         std::string(entry.message));
    }
    [[nodiscard]] std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_; // guarded by mutex_
};

/// A wall clock the test sets; readable from any thread.
class FixedDate {
public:
    explicit FixedDate(double since1970) : seconds_(since1970) {}
    void set(double since1970) {
        std::lock_guard lock(mutex_);
        seconds_ = since1970;
    }
    [[nodiscard]] Platform::Foundation::Date now() const {
        std::lock_guard lock(mutex_);
        return Platform::Foundation::Date::fromTimeIntervalSince1970(seconds_);
    }

private:
    mutable std::mutex mutex_;
    double seconds_; // guarded by mutex_
};

inline PlatformAPI makeAPI(const Platform::Foundation::URL& host, const std::shared_ptr<FixedDate>& date,
                           const std::shared_ptr<RecordingLogSink>& sink) {
    return PlatformAPI(
        Configuration{host, "app-1"},
        std::make_shared<Platform::NetLink::URLSessionNetLinkService>(Platform::HTTP::URLSessionConfiguration{}),
        [date] { return date->now(); }, std::make_shared<Platform::OSLog::Logger>("test", "DravixPlatform", sink));
}

} // namespace DravixPlatformService::Testing
