#pragma once

#include <functional>

namespace CapabilityFront {

/// A source of ticks; the orchestrator holds its scheduler through this class.
class IndexTickScheduling {
public:
    using Handler = std::function<void()>;

    virtual ~IndexTickScheduling() = default;

    /// Replaces the handler; it survives `stop()` and `start()`.
    virtual void onTick(Handler handler) = 0;
    /// (Re)starts the ticks; the first comes at once.
    virtual void start() = 0;
    virtual void stop() = 0;
};

} // namespace CapabilityFront
