#pragma once

#include <InboxSweepModuleDomain/Events/EmailCleanupDomainEvent.hpp>
#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>
#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/MailID.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace InboxSweepModuleDomain {

/// Where a scan stands. `complete`, `stopped` and `failed` are final; the others are live.
class ScanState {
public:
    enum class Case { counting, estimating, quickScan, partialReviewable, complete, stopped, failed };

    [[nodiscard]] static constexpr ScanState counting(std::int64_t scanned, std::int64_t total) {
        return ScanState(Case::counting, scanned, total);
    }
    [[nodiscard]] static constexpr ScanState estimating() { return ScanState(Case::estimating, 0, 0); }
    [[nodiscard]] static constexpr ScanState quickScan() { return ScanState(Case::quickScan, 0, 0); }
    [[nodiscard]] static constexpr ScanState partialReviewable() { return ScanState(Case::partialReviewable, 0, 0); }
    [[nodiscard]] static constexpr ScanState complete() { return ScanState(Case::complete, 0, 0); }
    [[nodiscard]] static constexpr ScanState stopped() { return ScanState(Case::stopped, 0, 0); }
    [[nodiscard]] static constexpr ScanState failed() { return ScanState(Case::failed, 0, 0); }

    [[nodiscard]] constexpr Case kind() const { return kind_; }
    /// The payload of `counting`; 0 otherwise.
    [[nodiscard]] constexpr std::int64_t scanned() const { return scanned_; }
    [[nodiscard]] constexpr std::int64_t total() const { return total_; }
    [[nodiscard]] constexpr bool isFinal() const {
        return kind_ == Case::complete || kind_ == Case::stopped || kind_ == Case::failed;
    }

    friend constexpr bool operator==(const ScanState&, const ScanState&) = default;

private:
    constexpr ScanState(Case kind, std::int64_t scanned, std::int64_t total)
        : kind_(kind), scanned_(scanned), total_(total) {}

    Case kind_;
    std::int64_t scanned_;
    std::int64_t total_;
};

/// What is known before a scan starts.
struct ScanEstimate {
    static constexpr double quickThreshold = 30.0;

    std::int64_t totalCount = 0;
    std::int64_t cachedCount = 0;
    /// Seconds per mail.
    double avgSpeed = 0;
    bool hasListingWork = false;

    [[nodiscard]] std::int64_t remainingCount() const;
    [[nodiscard]] double predictedDuration() const { return avgSpeed * static_cast<double>(remainingCount()); }
    /// No listing work and a predicted duration of at most 30 seconds (not a number is not quick).
    [[nodiscard]] bool isQuick() const { return !hasListingWork && predictedDuration() <= quickThreshold; }

    friend bool operator==(const ScanEstimate&, const ScanEstimate&) = default;
};

/// The time a scan has left, in whole minutes.
struct ScanTimeRemaining {
    static constexpr double benchmarkSpeed = 0.05;

    std::int64_t scanned = 0;
    std::int64_t total = 0;
    /// Seconds per mail.
    double speed = 0;

    [[nodiscard]] std::int64_t remainingCount() const;
    [[nodiscard]] double seconds() const;
    /// At least 1; absent when nothing remains or the speed is not above 0. A product of 2^63 minutes or more,
    /// infinity included, gives the largest integer.
    [[nodiscard]] std::optional<std::int64_t> minutes() const;

    friend bool operator==(const ScanTimeRemaining&, const ScanTimeRemaining&) = default;
};

/// The state machine of one scan. No lock: its owner keeps it to the main thread. It never publishes; its
/// driver takes the queued events with `drainPendingEvents` after each call.
class ScanSession final {
public:
    explicit ScanSession(EmailAccount account) : account_(std::move(account)) {}
    /// A scan that starts over after `previous` failed: both have used their one resume.
    ScanSession(EmailAccount account, ScanSession& afterRetryOf);

    [[nodiscard]] const EmailAccount& account() const { return account_; }
    [[nodiscard]] const ScanState& state() const { return state_; }
    [[nodiscard]] std::int64_t scanned() const { return scanned_; }
    [[nodiscard]] std::int64_t total() const { return total_; }
    [[nodiscard]] const std::vector<EmailCleanupDomainEvent>& pendingEvents() const { return pendingEvents_; }

    [[nodiscard]] bool canResume() const { return state_.kind() == ScanState::Case::failed && !hasResumed_; }
    [[nodiscard]] bool isRunning() const { return !state_.isFinal(); }

    void start(const ScanEstimate& estimate);
    void listFetched(const std::vector<MailID>& ids);
    void promoteToCounter();
    /// `mails`: what the snapshot accepted.
    void detailsArrived(const std::vector<Mail>& mails);
    void detailsFinished();
    void stop();
    void fail();
    /// Only from `failed`, once.
    bool resume();
    [[nodiscard]] std::vector<EmailCleanupDomainEvent> drainPendingEvents();

private:
    void finishScan();

    EmailAccount account_;
    ScanState state_ = ScanState::estimating();
    std::int64_t scanned_ = 0;
    std::int64_t total_ = 0;
    std::vector<EmailCleanupDomainEvent> pendingEvents_;
    bool isQuick_ = false;
    bool hasFetchedList_ = false;
    bool hasResumed_ = false;
};

} // namespace InboxSweepModuleDomain
