#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace MailboxGateway {

/// A snapshot of the provider's current scan run.
struct GmailRunState {
    /// When the run began; the snapshot's own time when no run was opened yet.
    Platform::Foundation::Date startedAt;
    /// The history position read when the run began; absent without a total count or when the profile had none.
    std::optional<std::string> historyID;
    /// The run's listing applied a history delta to the store.
    bool listingAppliedDelta = false;
    /// The run gave up at least one id without storing it.
    bool leftMailUnfetched = false;
    /// Ids given up in this run were recorded as owed mail.
    bool mailOwedWasRecorded = false;

    friend bool operator==(const GmailRunState&, const GmailRunState&) = default;
};

/// The outcome counts of one detail fetch. Only the fetch's own task changes them; every change and read of the
/// four changing counts is still made under the lock.
class FetchCounters {
public:
    explicit FetchCounters(std::int64_t alreadyCached) : alreadyCached_(alreadyCached) {}

    [[nodiscard]] std::int64_t alreadyCached() const { return alreadyCached_; }

    void add(std::int64_t fetched, std::int64_t dropped, std::int64_t gone) {
        std::lock_guard guard(lock_);
        fetchedCount_ += fetched;
        droppedCount_ += dropped;
        goneCount_ += gone;
    }
    void addRetryBudget(std::int64_t count) {
        std::lock_guard guard(lock_);
        retryBudgetCount_ += count;
    }

    struct Counts {
        std::int64_t fetched = 0;
        std::int64_t dropped = 0;
        std::int64_t retryBudget = 0;
        std::int64_t gone = 0;
    };
    [[nodiscard]] Counts counts() const {
        std::lock_guard guard(lock_);
        return {fetchedCount_, droppedCount_, retryBudgetCount_, goneCount_};
    }

    /// Ids settled so far: cached, fetched, dropped, given up or gone.
    [[nodiscard]] std::int64_t processedCount() const {
        const Counts c = counts();
        return alreadyCached_ + c.fetched + c.dropped + c.retryBudget + c.gone;
    }

private:
    mutable std::mutex lock_;
    std::int64_t fetchedCount_ = 0;     // guarded by lock_
    std::int64_t droppedCount_ = 0;     // guarded by lock_
    std::int64_t retryBudgetCount_ = 0; // guarded by lock_
    std::int64_t goneCount_ = 0;        // guarded by lock_
    const std::int64_t alreadyCached_;
};

} // namespace MailboxGateway
