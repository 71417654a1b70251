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
};

} // namespace CleanupLinkCore
