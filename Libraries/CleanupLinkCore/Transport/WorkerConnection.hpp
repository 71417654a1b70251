#pragma once

#include <CleanupLinkCore/Transport/FrameChannel.hpp>

#include <functional>
#include <memory>

namespace CleanupLinkCore {

/// A worker the skill server's launcher started: the channel over the parent's end of the socket pair, and how to
/// end the worker.
struct WorkerConnection {
    std::shared_ptr<FrameChannel> channel;
    std::function<void()> terminate;
    /// Waits up to the given seconds for the worker to end; true once it has. Empty when its end cannot be awaited:
    /// ending such a worker kills it at once.
    std::function<bool(double seconds)> awaitEnd = {};
};

} // namespace CleanupLinkCore
