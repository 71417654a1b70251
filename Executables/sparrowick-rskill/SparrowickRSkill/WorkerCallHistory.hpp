#pragma once

#include <Platform/Concurrency/ActorLock.hpp>

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace SparrowickRSkill {

/// Remembers just enough of the previous forwarded calls to tell a repeated failure from a first one.
class WorkerCallHistory {
public:
    /// A failure worth one more call, with its retry key ("app_terminated", "internal_error", "timed_out").
    struct RetryableFailure {
        std::string code;
    };
    /// The worker did not say its first hello in time.
    struct MissedFirstHello {};
    /// Served, or failed in a way that is not retried.
    struct Other {};
    using Event = std::variant<RetryableFailure, MissedFirstHello, Other>;

    /// True when `event` repeats the previous occurrence: a missed hello right after another, or the same tool
    /// failing with the same retry key with no other outcome of that tool noted in between.
    [[nodiscard]] bool note(const std::string& capability, const Event& event);

private:
    Platform::Concurrency::ActorLock lock_;
    bool missedFirstHelloBefore_ = false;                                       // guarded by lock_
    std::optional<std::pair<std::string, std::string>> lastRetryableFailure_{}; // guarded by lock_
};

} // namespace SparrowickRSkill
