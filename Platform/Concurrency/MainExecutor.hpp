#pragma once

#include <Platform/Concurrency/Executor.hpp>

namespace Platform::Concurrency {

/// The executor of main-thread work: the main run loop, or later a view toolkit's event loop.
class MainExecutor : public Executor {
public:
    /// True on the thread that runs this executor's jobs.
    [[nodiscard]] virtual bool isMainThread() const = 0;
};

} // namespace Platform::Concurrency
