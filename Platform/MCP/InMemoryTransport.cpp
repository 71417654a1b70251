/*
 * Joins two transport ends in one process through a shared Link that holds one stream per
 * direction. send() yields into the other side's inbox, messages() hands out the side's own, and
 * close() from either end finishes both.
 */
#include <Platform/MCP/InMemoryTransport.hpp>

#include <Platform/MCP/MCPError.hpp>

#include <array>

namespace Platform::MCP {

using Stream = Concurrency::AsyncThrowingStream<std::string>;

/// The two directions of a pair: `inbox[i]` is what side i receives.
struct InMemoryTransport::Link {
    std::array<Stream::Parts, 2> inbox{Stream::makeStream(), Stream::makeStream()};
    std::mutex mutex;
    bool closed = false; // guarded by mutex
};

std::pair<std::shared_ptr<InMemoryTransport>, std::shared_ptr<InMemoryTransport>>
InMemoryTransport::makeConnectedPair() {
    auto link = std::make_shared<Link>();
    // The constructor is private and so out of reach of make_shared, hence the plain new.
    return {std::shared_ptr<InMemoryTransport>(new InMemoryTransport(link, 0)),
            std::shared_ptr<InMemoryTransport>(new InMemoryTransport(link, 1))};
}

InMemoryTransport::InMemoryTransport(std::shared_ptr<Link> link, int side) : link_(std::move(link)), side_(side) {}

void InMemoryTransport::send(std::string message) {
    {
        std::lock_guard lock(link_->mutex);
        if (link_->closed) {
            throw MCPError::closed();
        }
    }
    using Kind = Concurrency::YieldResult<std::string>::Kind;
    // 1 - side_ is the other end: side 0 fills inbox[1]. The result is checked because close() can
    // come between the lock's release and this yield.
    if (link_->inbox[1 - side_].continuation.yield(std::move(message)).kind != Kind::enqueued) {
        throw MCPError::closed();
    }
}

Stream InMemoryTransport::messages() {
    return link_->inbox[side_].stream;
}

void InMemoryTransport::close() {
    {
        std::lock_guard lock(link_->mutex);
        link_->closed = true;
    }
    link_->inbox[0].continuation.finish();
    link_->inbox[1].continuation.finish();
}

} // namespace Platform::MCP
