#include <Platform/MCP/StdioTransport.hpp>

#include <Platform/MCP/MCPError.hpp>

#include <Platform/Concurrency/TaskContext.hpp>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string_view>

namespace Platform::MCP {

namespace {

constexpr std::size_t chunkSize = 64 * 1024;

/// False when the consumer is gone.
bool deliver(const Concurrency::AsyncThrowingStream<std::string>::Continuation& continuation, std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.empty()) {
        return true;
    }
    using Kind = Concurrency::YieldResult<std::string>::Kind;
    return continuation.yield(std::string(line)).kind != Kind::terminated;
}

} // namespace

StdioTransport::StdioTransport(int input, int output)
    : input_(input), output_(output), parts_(Concurrency::AsyncThrowingStream<std::string>::makeStream()) {
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        throw MCPError(MCPError::internalError, "Cannot create the wake-up pipe");
    }
}

StdioTransport::~StdioTransport() {
    close();
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void StdioTransport::send(std::string message) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            throw MCPError::closed();
        }
    }
    message.push_back('\n');
    std::string_view rest = message;
    while (!rest.empty()) {
        const ssize_t written = ::write(output_, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw MCPError::closed();
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

Concurrency::AsyncThrowingStream<std::string> StdioTransport::messages() {
    std::lock_guard lock(mutex_);
    if (!reader_ && !closed_) {
        reader_.emplace(
            Concurrency::Task<void>::detached([this, continuation = parts_.continuation] { read(continuation); }));
    }
    return parts_.stream;
}

void StdioTransport::read(const Concurrency::AsyncThrowingStream<std::string>::Continuation& continuation) const {
    std::string pending;
    std::array<char, chunkSize> buffer{};
    std::array<pollfd, 2> watched{pollfd{input_, POLLIN, 0}, pollfd{wake_[0], POLLIN, 0}};
    while (true) {
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            continuation.finish(MCPError(MCPError::connectionClosed, "Reading the input failed"));
            return;
        }
        if (watched[1].revents != 0) {
            continuation.finish();
            return;
        }
        const ssize_t count = ::read(input_, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            continuation.finish(MCPError(MCPError::connectionClosed, "Reading the input failed"));
            return;
        }
        if (count == 0) {
            (void)deliver(continuation, pending);
            continuation.finish();
            return;
        }
        // Only the new bytes are searched, so a long line costs linear time however it is split.
        std::size_t searchFrom = pending.size();
        pending.append(buffer.data(), static_cast<std::size_t>(count));
        std::size_t lineStart = 0;
        for (std::size_t end; (end = pending.find('\n', searchFrom)) != std::string::npos; searchFrom = end + 1) {
            if (!deliver(continuation, std::string_view(pending).substr(lineStart, end - lineStart))) {
                return;
            }
            lineStart = end + 1;
        }
        pending.erase(0, lineStart);
    }
}

void StdioTransport::close() {
    std::optional<Concurrency::Task<void>> reader;
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return;
        }
        closed_ = true;
        reader = std::move(reader_);
    }
    const char byte = 0;
    (void)!::write(wake_[1], &byte, 1);
    if (reader) {
        const Concurrency::TaskContext::Scope uncancellable(Concurrency::TaskContext::detached());
        (void)reader->result();
    }
    parts_.continuation.finish();
}

} // namespace Platform::MCP
