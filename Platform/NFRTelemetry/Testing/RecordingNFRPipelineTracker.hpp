/*
 * Records tracker calls in memory so that a test can compare them with an expected list. Both
 * tracking methods go through one locked append, so calls from several threads are stored in the
 * order they got the lock.
 */
#pragma once

#include <Platform/NFRTelemetry/NFRPipelineTracker.hpp>

#include <mutex>
#include <vector>

namespace Platform::NFRTelemetry::Testing {

/// Keeps every phase start and finish, in order.
class RecordingNFRPipelineTracker final : public NFRPipelineTracker {
public:
    struct Entry {
        enum class Step { started, finished };
        Step step;
        NFRTaskType task;
        /// Set only for a finish that counted.
        std::optional<std::int64_t> foundCount;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    void trackTaskStarted(NFRTaskType task) override { append({Entry::Step::started, task, std::nullopt}); }
    void trackTaskFinished(NFRTaskType task, std::optional<std::int64_t> foundCount) override {
        append({Entry::Step::finished, task, foundCount});
    }

    // Returns a copy made under the lock, so the caller can walk it while other threads append.
    [[nodiscard]] std::vector<Entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    void append(Entry entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    }

    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<Entry> entries_;
};

} // namespace Platform::NFRTelemetry::Testing
