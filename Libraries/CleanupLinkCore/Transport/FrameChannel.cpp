#include <CleanupLinkCore/Transport/FrameChannel.hpp>

#include <CleanupLinkCore/Transport/FrameReading.hpp>

#include <Platform/Concurrency/SpareThreads.hpp>

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace CleanupLinkCore {

std::shared_ptr<FrameChannel> FrameChannel::make(int descriptor) {
    return std::shared_ptr<FrameChannel>(new FrameChannel(descriptor));
}

// Linux has no per-socket option against SIGPIPE: every write passes MSG_NOSIGNAL instead. The result of asking for
// credentials is ignored: a receiver that requires them refuses frames without.
FrameChannel::FrameChannel(int descriptor) : descriptor_(descriptor), state_(State{}) {
    const int enabled = 1;
    (void)::setsockopt(descriptor_, SOL_SOCKET, SO_PASSCRED, &enabled, sizeof enabled);
}

FrameChannel::~FrameChannel() {
    if (!state_.value().isReleased) {
        ::close(descriptor_);
    }
}

bool FrameChannel::isClosed() const {
    return state_.value().isClosed;
}

void FrameChannel::startReading(std::function<void(std::string)> onFrame, std::function<void()> onClosed) {
    startReading(SentPayloadHandler(
                     [onFrame = std::move(onFrame)](std::string payload, FrameSender) { onFrame(std::move(payload)); }),
                 std::move(onClosed));
}

void FrameChannel::startReading(SentPayloadHandler onFrame, std::function<void()> onClosed) {
    bool start = false;
    state_.mutate([&](State& state) {
        if (!state.isClosed && !state.isReading) {
            state.isReading = true;
            start = true;
        }
    });
    if (!start) {
        return;
    }
    source_ = std::make_unique<DescriptorByteSource>(descriptor_);
    startReadingThread(std::make_shared<const Handlers>(Handlers{std::move(onFrame), std::move(onClosed)}));
}

/// The reading that the current thread does, for `handOverReading`.
struct FrameChannel::ReadingTurn {
    FrameChannel* channel;
    const std::shared_ptr<const Handlers>* handlers;
    bool handedOver = false;
};

thread_local FrameChannel::ReadingTurn* FrameChannel::currentTurn_ = nullptr;

void FrameChannel::startReadingThread(std::shared_ptr<const Handlers> handlers) {
    auto job = [self = shared_from_this(), handlers = std::move(handlers)] {
        // A spare thread goes back to its pool under the name it came with.
        char previous[16] = {};
        (void)pthread_getname_np(pthread_self(), previous, sizeof previous);
        const std::string name(readerThreadName.substr(0, 15));
        pthread_setname_np(pthread_self(), name.c_str());
        self->readLoop(handlers);
        pthread_setname_np(pthread_self(), previous);
    };
    // A job of the runtime's, which a program's end waits for: frame handlers run on it, and so may a call that a
    // handler kept once it handed the reading over. A later turn usually finds a thread that ended a turn of
    // reading a moment ago and is polling for work.
    Platform::Concurrency::detail::runOnSpareThread(std::move(job));
}

bool FrameChannel::handOverReading() {
    ReadingTurn* const turn = currentTurn_;
    if (turn == nullptr || turn->channel != this) {
        return false;
    }
    if (!turn->handedOver) {
        turn->handedOver = true;
        startReadingThread(*turn->handlers);
    }
    return true;
}

void FrameChannel::readLoop(const std::shared_ptr<const Handlers>& handlers) {
    ReadingTurn turn{this, &handlers};
    ReadingTurn* const outer = std::exchange(currentTurn_, &turn);
    struct Restore {
        ReadingTurn* outer;
        ~Restore() { currentTurn_ = outer; }
    } restore{outer};
    // A turn begins with a blocking read, since it starts when the previous reader took a call to run. After a
    // frame the next read polls while an answer may be on its way: for a moment, and on while frames sent since
    // that frame arrived (an answer to it, or the next request of an exchange) wait for theirs.
    source_->setPolling(nullptr);
    while (auto payload = readFrame(*source_)) {
        const std::uint64_t sendsBefore = sends_.load(std::memory_order_relaxed);
        handlers->onFrame(std::move(*payload), source_->takeSender());
        if (turn.handedOver) {
            return;
        }
        const auto graceEnd = std::chrono::steady_clock::now() + answerGrace;
        source_->setPolling([this, sendsBefore, graceEnd] {
            return sends_.load(std::memory_order_relaxed) != sendsBefore || std::chrono::steady_clock::now() < graceEnd;
        });
    }
    state_.mutate([](State& state) { state.isClosed = true; });
    {
        const std::lock_guard descriptorGuard(descriptorLock_);
        bool wasReleased = false;
        state_.mutate([&](State& state) { wasReleased = std::exchange(state.isReleased, true); });
        if (!wasReleased) {
            ::close(descriptor_);
        }
    }
    currentTurn_ = outer;
    handlers->onClosed();
}

std::expected<void, BridgeTransportError> FrameChannel::send(std::string_view payload) {
    if (payload.size() > maximumFramePayloadSize) {
        return std::unexpected(
            BridgeTransportError::deliveryFailed(fmt::format("frame of {} bytes is too large", payload.size())));
    }
    const std::string frame = makeFrame(payload);
    sends_.fetch_add(1, std::memory_order_relaxed);

    const std::lock_guard descriptorGuard(descriptorLock_);
    const State state = state_.value();
    if (state.isClosed || state.isReleased) {
        return std::unexpected(BridgeTransportError::notConnected());
    }
    std::size_t written = 0;
    while (written < frame.size()) {
        const ssize_t count = ::send(descriptor_, frame.data() + written, frame.size() - written, MSG_NOSIGNAL);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        const int error = count < 0 ? errno : EPIPE;
        if (written > 0) {
            closeHoldingDescriptorLock();
        }
        return std::unexpected(BridgeTransportError::deliveryFailed(std::strerror(error)));
    }
    return {};
}

void FrameChannel::close() {
    bool alreadyClosed = false;
    state_.mutate([&](State& state) { alreadyClosed = std::exchange(state.isClosed, true); });
    if (alreadyClosed) {
        return;
    }
    const std::lock_guard descriptorGuard(descriptorLock_);
    closeHoldingDescriptorLock();
}

void FrameChannel::shutDown() {
    // Under the state lock alone: the descriptor is closed only after `isReleased` is set under it, so it is still
    // this channel's here.
    state_.mutate([&](const State& state) {
        if (!state.isReleased) {
            ::shutdown(descriptor_, SHUT_RDWR);
        }
    });
}

void FrameChannel::closeHoldingDescriptorLock() {
    bool reading = false;
    bool wasReleased = false;
    state_.mutate([&](State& state) {
        state.isClosed = true;
        reading = state.isReading;
        wasReleased = state.isReleased;
        if (!reading) {
            state.isReleased = true;
        }
    });
    if (wasReleased) {
        return;
    }
    if (reading) {
        // The blocked read returns; the reader closes the descriptor and reports.
        ::shutdown(descriptor_, SHUT_RDWR);
    } else {
        ::close(descriptor_);
    }
}

} // namespace CleanupLinkCore
