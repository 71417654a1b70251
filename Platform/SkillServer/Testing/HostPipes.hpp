#pragma once

#include <Platform/MCP/MCPError.hpp>
#include <Platform/MCP/Transport.hpp>

#include <Platform/Concurrency/AsyncThrowingStream.hpp>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::SkillServer::Testing {

/// An agent host's stdio for a skill server's run: lines go in until `endInput`, and what the server writes is
/// kept, also after that, until `closeOutput`, after which a write fails as one to a pipe whose reader has gone.
class HostPipes final : public MCP::Transport {
public:
    HostPipes() : parts_(Concurrency::AsyncThrowingStream<std::string>::makeStream()) {}

    void send(std::string message) override {
        const std::lock_guard lock(mutex_);
        if (outputClosed_) {
            throw MCP::MCPError::closed();
        }
        written_.push_back(std::move(message));
        changed_.notify_all();
    }
    Concurrency::AsyncThrowingStream<std::string> messages() override { return parts_.stream; }
    void close() override { endInput(); }

    void write(const std::string& line) { (void)parts_.continuation.yield(line); }
    void endInput() { parts_.continuation.finish(); }
    void closeOutput() {
        const std::lock_guard lock(mutex_);
        outputClosed_ = true;
    }
    /// Waits until `count` messages have been written, and gives them.
    std::vector<std::string> written(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return written_.size() >= count; });
        return written_;
    }
    std::vector<std::string> written() {
        const std::lock_guard lock(mutex_);
        return written_;
    }

private:
    Concurrency::AsyncThrowingStream<std::string>::Parts parts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> written_; // guarded by mutex_
    bool outputClosed_ = false;        // guarded by mutex_
};

} // namespace Platform::SkillServer::Testing
