#pragma once

#include <Platform/MCP/Transport.hpp>

#include <memory>
#include <mutex>
#include <unistd.h>

namespace Platform::MCP {

/// Messages as lines over two file descriptors: one compact message per line, lines of any length, a trailing
/// "\r" dropped and blank lines skipped. The descriptors stay the caller's. A process that writes to a pipe whose
/// reader may go away ignores SIGPIPE, so that the write fails instead of ending the process. The input is read on
/// the consumer's own thread, each line as it asks for the next, so no message waits for a reader thread to hand it
/// over.
class StdioTransport final : public Transport {
public:
    explicit StdioTransport(int input = STDIN_FILENO, int output = STDOUT_FILENO);
    ~StdioTransport() override;
    StdioTransport(const StdioTransport&) = delete;
    StdioTransport& operator=(const StdioTransport&) = delete;

    /// Writes the message and a line break; throws `MCPError` (connection closed) when the write fails.
    void send(std::string message) override;
    /// The stream ends at the end of the input, at `close`, or when the consuming task is cancelled while it waits.
    [[nodiscard]] Concurrency::AsyncThrowingStream<std::string> messages() override;
    /// Ends the stream: a consumer waiting for input returns at once. Later sends fail.
    void close() override;

private:
    class Reader;

    const int output_;
    /// Shared with the stream, which may outlive the transport.
    const std::shared_ptr<Reader> reader_;
    const Concurrency::AsyncThrowingStream<std::string> stream_;

    std::mutex mutex_;
    bool closed_ = false; // guarded by mutex_
};

} // namespace Platform::MCP
