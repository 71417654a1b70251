#pragma once

#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace RuvoHarnessAdapter {

/// Where the confirmation-card tools find a request that the user queued during the turn. One per
/// `SparrowickTools`, shared by every card tool of every registry; starts without a reader.
class QueuedRequestSource {
public:
    /// Gives the queued request, or none; safe to call from any task.
    using Reader = std::function<Platform::Concurrency::Task<std::optional<std::string>>()>;

    /// Replaces any earlier reader.
    void install(Reader reader);
    /// The reader's answer, awaited outside the lock; none without a reader.
    [[nodiscard]] std::optional<std::string> read() const;

private:
    mutable std::mutex lock_;
    Reader reader_; // guarded by lock_
};

} // namespace RuvoHarnessAdapter
