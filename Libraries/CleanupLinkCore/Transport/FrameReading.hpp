#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace CleanupLinkCore {

/// Frames: a 4-byte big-endian payload length, then the payload.
inline constexpr std::size_t maximumFramePayloadSize = 4194304;

/// Where frames are read from: a socket, or memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    /// Reads up to `buffer.size()` bytes (at least one is asked for); 0 at the end of the stream or on an error.
    [[nodiscard]] virtual std::size_t readSome(std::span<std::uint8_t> buffer) = 0;
};

/// Reads a socket, repeating reads that a signal interrupts, and notes the sender that the kernel names in the
/// credentials of each read (attached once `SO_PASSCRED` is set on either end). The kernel never joins bytes of
/// different senders in one read. Small asks are served from a buffer that one read fills, so that a frame's
/// header and a short payload take one system call; each byte handed out counts for the sender of the read that
/// brought it.
class DescriptorByteSource final : public ByteSource {
public:
    explicit DescriptorByteSource(int descriptor) : descriptor_(descriptor) {}
    [[nodiscard]] std::size_t readSome(std::span<std::uint8_t> buffer) override;

    /// How a read that finds nothing waiting polls the socket before it blocks: while `keepPolling` answers true,
    /// for `Platform::Concurrency::spinLimit` at most; empty, it blocks at once. A peer often answers within
    /// microseconds what was just exchanged, and a reader still awake takes the answer without the wake-up that a
    /// blocked one costs.
    void setPolling(std::function<bool()> keepPolling) { keepPolling_ = std::move(keepPolling); }

    /// The one process that sent all that was read since the last call; none when nothing was read, a read came
    /// without credentials, or the reads name different processes. Starts over.
    [[nodiscard]] std::optional<pid_t> takeSender();

private:
    static constexpr std::size_t bufferSize = 16 * 1024;

    /// One read into `buffer`, with its sender noted in `sender`; 0 at the end of the stream or on an error.
    std::size_t receive(std::span<std::uint8_t> buffer, std::optional<pid_t>& sender);
    /// One `recvmsg` with `flags`: the byte count, 0 at the end of the stream, -1 with `errno` on an error.
    ssize_t receiveOnce(std::span<std::uint8_t> buffer, std::optional<pid_t>& sender, int flags);
    void note(std::optional<pid_t> sender);

    int descriptor_;
    std::function<bool()> keepPolling_;
    bool hasRead_ = false;
    std::optional<pid_t> sender_; // of every read since the last `takeSender`
    std::array<std::uint8_t, bufferSize> buffer_{};
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
    std::optional<pid_t> bufferSender_; // of the read that filled the buffer
};

/// Reads bytes held in memory, for fuzzing and tests.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
    [[nodiscard]] std::size_t readSome(std::span<std::uint8_t> buffer) override;

private:
    std::string_view bytes_;
};

/// The next frame's payload; none at the end of the stream, on a read error, part way through a frame, and for a
/// header announcing more than `maximumFramePayloadSize` bytes (checked before anything is allocated).
[[nodiscard]] std::optional<std::string> readFrame(ByteSource& source);

/// The frame of `payload` in one buffer; the caller has checked its size.
[[nodiscard]] std::string makeFrame(std::string_view payload);

} // namespace CleanupLinkCore
