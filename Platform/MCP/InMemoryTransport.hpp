#pragma once

#include <Platform/MCP/Transport.hpp>

#include <memory>
#include <mutex>
#include <utility>

namespace Platform::MCP {

/// One end of a connected pair in one process. What one end sends, the other receives, as text, as over stdio.
class InMemoryTransport final : public Transport {
public:
    /// A client end and a server end.
    [[nodiscard]] static std::pair<std::shared_ptr<InMemoryTransport>, std::shared_ptr<InMemoryTransport>>
    makeConnectedPair();

    void send(std::string message) override;
    [[nodiscard]] Concurrency::AsyncThrowingStream<std::string> messages() override;
    /// Ends the streams of both ends.
    void close() override;

private:
    struct Link;
    InMemoryTransport(std::shared_ptr<Link> link, int side);

    std::shared_ptr<Link> link_;
    int side_;
};

} // namespace Platform::MCP
