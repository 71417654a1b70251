#pragma once

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Clock.hpp>

#include <mutex>
#include <optional>
#include <vector>

namespace MailboxGateway::Testing {

/// A pause clock that records each pause and returns at once (still ending a cancelled task's pause).
class RecordingPauses final : public Platform::Concurrency::Clock {
public:
    [[nodiscard]] Instant now() const override { return {}; }
    [[nodiscard]] std::vector<double> pauses() const {
        std::lock_guard lock(mutex_);
        return pauses_;
    }

private:
    void waitUntil(Instant deadline, std::optional<Platform::Concurrency::Duration>) const override {
        Platform::Concurrency::checkCancellation();
        std::lock_guard lock(mutex_);
        pauses_.push_back(deadline.sinceOrigin.toSeconds());
    }
    mutable std::mutex mutex_;
    mutable std::vector<double> pauses_; // guarded by mutex_
};

} // namespace MailboxGateway::Testing
