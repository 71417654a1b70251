#pragma once

#include <CleanupLinkCore/Transport/BridgeTransportError.hpp>
#include <CleanupLinkCore/Transport/FrameReading.hpp>
#include <CleanupLinkCore/Transport/FrameSender.hpp>

#include <RuvoFoundationExtensions/Atomic.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace CleanupLinkCore {

/// Frames over one stream socket that the channel owns: a reader thread of its own delivers payloads, and any
/// thread may send whole frames. Held by `std::shared_ptr`; a reading channel stays alive until its reader ends.
/// One thread reads at a time; a frame handler may pass the reading on to another thread (`handOverReading`) and
/// go on with its own work. Each turn of reading, with the work a handler goes on with, is a job of the concurrency
/// runtime's threads, which a program's end waits for.
///
/// Lock order: `descriptorLock_`, then the state lock; no callback runs under either.
class FrameChannel final : public std::enable_shared_from_this<FrameChannel> {
public:
    /// The reader thread's name; Linux keeps its first 15 bytes.
    static constexpr std::string_view readerThreadName = "com.dravix.CleanupBridge.frames.read";

    /// Takes ownership of `descriptor`, and asks the kernel to attach the sender's credentials to what either end
    /// writes from now on (`SO_PASSCRED`), so that frames this channel sends carry them even to a peer that has not
    /// asked yet.
    [[nodiscard]] static std::shared_ptr<FrameChannel> make(int descriptor);
    /// Closes the descriptor unless the channel already has.
    ~FrameChannel();
    FrameChannel(const FrameChannel&) = delete;
    FrameChannel& operator=(const FrameChannel&) = delete;

    /// Starts the reader thread, which hands each payload to `onFrame`, then, at the end of the stream (or a read
    /// error, or a header above the limit), closes the descriptor and calls `onClosed` once. Does nothing on a
    /// closed channel or one that reads already.
    void startReading(std::function<void(std::string payload)> onFrame, std::function<void()> onClosed);
    /// As above, each payload with its sender.
    void startReading(SentPayloadHandler onFrame, std::function<void()> onClosed);

    /// From a frame handler running on this channel's reader: another thread takes over reading at once, with
    /// what this one has read ahead, and this thread reads no more once the handler returns, so the handler may go
    /// on with work that outlasts its frame (one that waits for later frames). True also when the reading was
    /// handed over already; false, changing nothing, on any other thread.
    [[nodiscard]] bool handOverReading();

    /// Writes one whole frame. `deliveryFailed` for a payload above the limit (nothing written, the channel stays
    /// open) and for a write error; `notConnected` on a closed channel. A write that fails after part of the frame
    /// went out closes the channel, since the peer could no longer find the next frame.
    [[nodiscard]] std::expected<void, BridgeTransportError> send(std::string_view payload);

    /// Ends the channel: a reading one has its socket shut down and its reader closes it and reports; an idle one
    /// is closed at once and reports nothing. Waits for a write in progress; later calls do nothing.
    void close();

    /// Shuts the socket down in both directions without waiting for a write in progress, which then fails: the
    /// peer reads the end of its stream at once, also while a write to it is stuck. A reading channel's reader then
    /// closes the descriptor and reports; `close` still ends the channel.
    void shutDown();

    [[nodiscard]] bool isClosed() const;

private:
    struct State {
        bool isClosed = false;   // carries no more frames; never reset
        bool isReading = false;  // a reader thread was started; never reset
        bool isReleased = false; // the descriptor is closed; never reset
    };

    struct Handlers {
        SentPayloadHandler onFrame;
        std::function<void()> onClosed;
    };
    struct ReadingTurn;
    static thread_local ReadingTurn* currentTurn_; // the reading this thread does, if any

    explicit FrameChannel(int descriptor);
    /// Reads and delivers frames until the stream ends, when it closes and reports, or until a handler hands the
    /// reading over. `source_` belongs to the thread in this loop.
    void readLoop(const std::shared_ptr<const Handlers>& handlers);
    void startReadingThread(std::shared_ptr<const Handlers> handlers);
    /// Marks the channel closed and shuts down (reading) or closes (idle) the descriptor; `descriptorLock_` is held.
    void closeHoldingDescriptorLock();

    /// How long a reader that delivered a frame polls for the next one when nothing has been sent since.
    static constexpr auto answerGrace = std::chrono::microseconds(50);

    const int descriptor_;
    RuvoFoundationExtensions::Atomic<State> state_;
    /// Frames handed to `send`, for the reader to tell whether an answer is awaited.
    std::atomic<std::uint64_t> sends_ = 0;
    /// What was read of the stream: used by the one thread reading, and handed on with the reading.
    std::unique_ptr<DescriptorByteSource> source_;
    /// Held for every whole-frame write and for closing or shutting down the descriptor.
    std::mutex descriptorLock_;
};

} // namespace CleanupLinkCore
