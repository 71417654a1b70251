#include <Platform/MCP/StdioTransport.hpp>

#include <Platform/MCP/MCPError.hpp>

#include <Platform/Concurrency/TaskContext.hpp>

#include <array>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <stop_token>
#include <string_view>
#include <utility>

namespace Platform::MCP {

namespace {

constexpr std::size_t chunkSize = 64 * 1024;

} // namespace

/// The input side: lines cut from what was read, handed out one per call on the consumer's thread.
class StdioTransport::Reader {
public:
    explicit Reader(int input) : input_(input), buffer_(std::make_unique<char[]>(chunkSize)) {
        if (::pipe2(wake_, O_CLOEXEC) != 0) {
            throw MCPError(MCPError::internalError, "Cannot create the wake-up pipe");
        }
    }
    ~Reader() {
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    /// Makes a waiting `next` return, and every later one; from any thread.
    void wake() noexcept {
        woken_.store(true, std::memory_order_release);
        const char byte = 0;
        (void)!::write(wake_[1], &byte, 1);
    }

    /// The next line; none at the end of the input, once woken, or when the calling task is cancelled while it
    /// waits. Throws `MCPError` when reading fails.
    std::optional<std::string> next() {
        for (;;) {
            if (woken_.load(std::memory_order_acquire)) {
                return std::nullopt;
            }
            if (auto line = takeLine()) {
                return line;
            }
            if (ended_) {
                return std::nullopt;
            }
            const std::stop_token token = Concurrency::TaskContext::current().cancellationToken();
            std::optional<std::stop_callback<WakeOnCancel>> onCancel;
            if (token.stop_possible()) {
                onCancel.emplace(token, WakeOnCancel{this});
            }
            std::array<pollfd, 2> watched{pollfd{input_, POLLIN, 0}, pollfd{wake_[0], POLLIN, 0}};
            if (::poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw MCPError(MCPError::connectionClosed, "Reading the input failed");
            }
            if (watched[1].revents != 0) {
                return std::nullopt;
            }
            const ssize_t count = ::read(input_, buffer_.get(), chunkSize);
            if (count < 0) {
                if (errno == EINTR || errno == EAGAIN) {
                    continue;
                }
                throw MCPError(MCPError::connectionClosed, "Reading the input failed");
            }
            if (count == 0) {
                // The last line may come without a break.
                ended_ = true;
                pending_.push_back('\n');
            } else {
                pending_.append(buffer_.get(), static_cast<std::size_t>(count));
            }
        }
    }

private:
    struct WakeOnCancel {
        Reader* reader;
        void operator()() const noexcept { reader->wake(); }
    };

    /// The next whole line read, without its "\r", blank ones skipped. Only bytes not searched before are
    /// searched, so a long line costs linear time however it is split.
    std::optional<std::string> takeLine() {
        for (std::size_t end; (end = pending_.find('\n', searchFrom_)) != std::string::npos;) {
            std::string_view line = std::string_view(pending_).substr(lineStart_, end - lineStart_);
            lineStart_ = searchFrom_ = end + 1;
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (!line.empty()) {
                return std::string(line);
            }
        }
        pending_.erase(0, lineStart_);
        lineStart_ = 0;
        searchFrom_ = pending_.size();
        return std::nullopt;
    }

    const int input_;
    const std::unique_ptr<char[]> buffer_;
    /// Written to wake a waiting `next` for `close` or a cancellation.
    int wake_[2] = {-1, -1};
    std::atomic<bool> woken_ = false;
    // The consumer's alone:
    std::string pending_;
    std::size_t lineStart_ = 0;
    std::size_t searchFrom_ = 0;
    bool ended_ = false;
};

StdioTransport::StdioTransport(int input, int output)
    : output_(output), reader_(std::make_shared<Reader>(input)),
      stream_(Concurrency::AsyncThrowingStream<std::string>::unfolding(
          [reader = reader_] { return reader->next(); })) {}

StdioTransport::~StdioTransport() {
    close();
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
    return stream_;
}

void StdioTransport::close() {
    {
        std::lock_guard lock(mutex_);
        if (std::exchange(closed_, true)) {
            return;
        }
    }
    reader_->wake();
}

} // namespace Platform::MCP
