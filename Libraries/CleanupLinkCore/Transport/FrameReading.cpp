/*
 * Turns a stream of bytes into length-prefixed payloads and payloads back into frames. Reading
 * goes through a source that may return less than asked, so a helper loops until the header, and
 * then the announced payload, is complete. The socket source reads ahead into one buffer and
 * remembers who sent it; each portion handed out is merged into one noted sender, which the caller
 * collects and clears with `takeSender`, once per frame if it wants the sender of a single frame.
 * Nothing here locks, so a source serves one reading thread at a time.
 */
#include <CleanupLinkCore/Transport/FrameReading.hpp>

#include <Platform/Concurrency/SpinWait.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace CleanupLinkCore {

namespace {

/// Fills `buffer` completely; false when the stream ends first.
bool readExactly(ByteSource& source, std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t count = source.readSome(buffer.subspan(filled));
        if (count == 0) {
            return false;
        }
        filled += count;
    }
    return true;
}

} // namespace

std::size_t DescriptorByteSource::readSome(std::span<std::uint8_t> buffer) {
    // Leftover bytes go out before anything new is read, which keeps the stream in order. For a
    // frame with a 10-byte payload, the ask for 4 header bytes can bring in all 14; the ask for 10
    // is then served from the buffer.
    if (bufferStart_ == bufferEnd_) {
        std::optional<pid_t> sender;
        // An ask at least as large as the buffer is read straight into the caller's memory, which
        // saves a copy.
        if (buffer.size() >= bufferSize) {
            const std::size_t count = receive(buffer, sender);
            if (count > 0) {
                note(sender);
            }
            return count;
        }
        // Both positions are 0 after a failed read, so the buffer counts as empty and the next
        // call reads again.
        bufferStart_ = 0;
        bufferEnd_ = receive(buffer_, sender);
        if (bufferEnd_ == 0) {
            return 0;
        }
        bufferSender_ = sender;
    }
    const std::size_t count = std::min(buffer.size(), bufferEnd_ - bufferStart_);
    std::memcpy(buffer.data(), buffer_.data() + bufferStart_, count);
    bufferStart_ += count;
    // Noted when bytes are handed out, not when they arrive: one read may bring the end of one
    // frame and the start of the next, and both must count for its sender.
    note(bufferSender_);
    return count;
}

std::size_t DescriptorByteSource::receive(std::span<std::uint8_t> buffer, std::optional<pid_t>& sender) {
    if (keepPolling_) {
        ssize_t polled = -1;
        bool settled = false;
        (void)Platform::Concurrency::spinUntil([&] {
            polled = receiveOnce(buffer, sender, MSG_DONTWAIT);
            // Nothing waiting and an interruption keep the polling going; data, the end of the
            // stream and other errors settle it. Unsettled polling falls through to the blocking
            // read below.
            settled = polled >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
            return settled || !keepPolling_();
        });
        if (settled) {
            return polled > 0 ? static_cast<std::size_t>(polled) : 0;
        }
    }
    for (;;) {
        const ssize_t count = receiveOnce(buffer, sender, 0);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            return 0;
        }
    }
}

ssize_t DescriptorByteSource::receiveOnce(std::span<std::uint8_t> buffer, std::optional<pid_t>& sender, int flags) {
    iovec vector{buffer.data(), buffer.size()};
    // Room for the credentials alone: descriptors passed along do not fit, and the kernel closes them.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t count = ::recvmsg(descriptor_, &message, MSG_CMSG_CLOEXEC | flags);
    if (count > 0) {
        // Cleared once bytes have arrived, so a read without credentials yields none.
        sender.reset();
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS &&
                header->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
                ucred credentials{};
                std::memcpy(&credentials, CMSG_DATA(header), sizeof credentials);
                // Bytes written before either end asked for credentials carry pid 0.
                if (credentials.pid > 0) {
                    sender = credentials.pid;
                }
            }
        }
    }
    return count;
}

void DescriptorByteSource::note(std::optional<pid_t> sender) {
    if (!hasRead_) {
        hasRead_ = true;
        sender_ = sender;
    } else if (sender_ != sender) {
        // Stays none until `takeSender`: after reads from 7, 9 and 9, the last 9 differs from none
        // and clears again.
        sender_.reset();
    }
}

// Leaves the buffer and its sender alone, so bytes read ahead still count for their sender later.
std::optional<pid_t> DescriptorByteSource::takeSender() {
    const auto sender = hasRead_ ? sender_ : std::nullopt;
    hasRead_ = false;
    sender_.reset();
    return sender;
}

std::size_t MemoryByteSource::readSome(std::span<std::uint8_t> buffer) {
    const std::size_t count = std::min(buffer.size(), bytes_.size());
    std::memcpy(buffer.data(), bytes_.data(), count);
    // Shortens only the view; the memory behind it must outlive the source.
    bytes_.remove_prefix(count);
    return count;
}

std::optional<std::string> readFrame(ByteSource& source) {
    std::uint8_t header[4];
    if (!readExactly(source, header)) {
        return std::nullopt;
    }
    // Each byte is widened before its shift, so a first byte of 128 or more does not reach a sign
    // bit. The bytes 0, 0, 1, 2 give 258.
    const std::uint32_t length = (std::uint32_t(header[0]) << 24) | (std::uint32_t(header[1]) << 16) |
                                 (std::uint32_t(header[2]) << 8) | std::uint32_t(header[3]);
    if (length > maximumFramePayloadSize) {
        return std::nullopt;
    }
    std::string payload(length, '\0');
    if (length > 0 &&
        !readExactly(source, std::span(reinterpret_cast<std::uint8_t*>(payload.data()), payload.size()))) {
        return std::nullopt;
    }
    return payload;
}

std::string makeFrame(std::string_view payload) {
    // The casts below each keep the low eight bits, so 258 is written as 0, 0, 1, 2.
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::string frame;
    frame.reserve(4 + payload.size());
    frame.push_back(static_cast<char>(length >> 24));
    frame.push_back(static_cast<char>(length >> 16));
    frame.push_back(static_cast<char>(length >> 8));
    frame.push_back(static_cast<char>(length));
    frame.append(payload);
    return frame;
}

} // namespace CleanupLinkCore
