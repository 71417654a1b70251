#pragma once

#include <CleanupLinkCore/Transport/BridgeServerTransport.hpp>
#include <CleanupLinkCore/Transport/FrameChannel.hpp>

#include <functional>
#include <memory>

namespace CleanupLinkCore {

/// The worker's side of the socket pair: the end it inherited, wrapped in a channel. No lock of its own: the
/// callbacks run on the channel's reader thread, except `onConnectionChange(true)`, which `start` calls.
class SocketPairServerTransport final : public BridgeServerTransport {
public:
    /// `onClosed` runs after the stream has ended, behind `onConnectionChange(false)`.
    SocketPairServerTransport(std::shared_ptr<FrameChannel> channel, std::function<void()> onClosed)
        : channel_(std::move(channel)), onClosed_(std::move(onClosed)) {}

    /// Reports a connected client at once, then reads.
    void start(SentPayloadHandler onMessage, std::function<void(bool connected)> onConnectionChange) override;
    [[nodiscard]] std::expected<void, BridgeTransportError> send(std::string_view payload) override {
        return channel_->send(payload);
    }
    [[nodiscard]] bool handOverDelivery() override { return channel_->handOverReading(); }
    /// Closes the channel; a reading one then reports `false` and runs `onClosed`.
    void stop() override { channel_->close(); }

private:
    std::shared_ptr<FrameChannel> channel_;
    std::function<void()> onClosed_;
};

} // namespace CleanupLinkCore
