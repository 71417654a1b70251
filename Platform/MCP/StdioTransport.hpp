#pragma once

#include <Platform/MCP/Transport.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <mutex>
#include <optional>
#include <unistd.h>

namespace Platform::MCP {

/// Messages as lines over two file descriptors: one compact message per line, lines of any length, a trailing
/// "\r" dropped and blank lines skipped. The descriptors stay the caller's. A process that writes to a pipe whose
/// reader may go away ignores SIGPIPE, so that the write fails instead of ending the process.
class StdioTransport final : public Transport {
public:
    explicit StdioTransport(int input = STDIN_FILENO, int output = STDOUT_FILENO);
    ~StdioTransport() override;
    StdioTransport(const StdioTransport&) = delete;
    StdioTransport& operator=(const StdioTransport&) = delete;

    /// Writes the message and a line break; throws `MCPError` (connection closed) when the write fails.
    void send(std::string message) override;
    /// Starts reading on the first call; the stream ends at the end of the input.
    [[nodiscard]] Concurrency::AsyncThrowingStream<std::string> messages() override;
    /// Stops the reader and waits for it.
    void close() override;

private:
    void read(const Concurrency::AsyncThrowingStream<std::string>::Continuation& continuation) const;

    const int input_;
    const int output_;
    /// Written once to wake the reader for `close`.
    int wake_[2] = {-1, -1};
    Concurrency::AsyncThrowingStream<std::string>::Parts parts_;

    std::mutex mutex_;
    bool closed_ = false;                           // guarded by mutex_
    std::optional<Concurrency::Task<void>> reader_; // guarded by mutex_
};

} // namespace Platform::MCP
