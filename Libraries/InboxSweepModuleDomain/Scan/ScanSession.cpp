/*
 * Drives one scan from its estimate to a final state and queues domain events on the way. `start`
 * picks the quick or counting path, `listFetched` replaces the estimated total with the real one,
 * and `detailsArrived` advances the count. The scan completes only once the list is known and its
 * details are in or declared finished. `isQuick_` and `hasFetchedList_` survive a failure, so
 * `resume` can rebuild the live state from them.
 */
#include <InboxSweepModuleDomain/Scan/ScanSession.hpp>

#include <InboxSweepModuleDomain/Support/SaturatingArithmetic.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace InboxSweepModuleDomain {

namespace {

std::int64_t remainingOf(std::int64_t total, std::int64_t done) {
    std::int64_t difference = 0;
    // The difference overflows in two ways: a negative `done` pushes it above the range, giving
    // the maximum; otherwise it falls below the range, giving 0.
    if (__builtin_sub_overflow(total, done, &difference)) {
        return done < 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    }
    return std::max<std::int64_t>(difference, 0);
}

} // namespace

std::int64_t ScanEstimate::remainingCount() const {
    return remainingOf(totalCount, cachedCount);
}

std::int64_t ScanTimeRemaining::remainingCount() const {
    return remainingOf(total, scanned);
}

double ScanTimeRemaining::seconds() const {
    return (speed > 0 ? speed : 0.0) * static_cast<double>(remainingCount());
}

std::optional<std::int64_t> ScanTimeRemaining::minutes() const {
    const auto remaining = remainingCount();
    // NaN fails the comparison, so a speed that is not a number gives none.
    if (remaining == 0 || !(speed > 0)) {
        return std::nullopt;
    }
    // Rounds up: 1300 mails at 0.05 seconds are 65 seconds, shown as 2 minutes.
    const double minutes = std::ceil(speed * static_cast<double>(remaining) / 60.0);
    // 2^63 and above, +infinity included, do not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!(minutes < limit)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // A tiny speed can underflow to 0 in the division, hence the lower bound of 1.
    return std::max<std::int64_t>(static_cast<std::int64_t>(minutes), 1);
}

ScanSession::ScanSession(EmailAccount account, ScanSession& afterRetryOf)
    : account_(std::move(account)), hasResumed_(true) {
    afterRetryOf.hasResumed_ = true;
}

void ScanSession::finishScan() {
    // Keeps `scanCompleted` from being queued twice.
    if (state_.isFinal()) {
        return;
    }
    state_ = ScanState::complete();
    pendingEvents_.push_back(EmailCleanupDomainEvent::scanCompleted(account_, total_));
}

void ScanSession::start(const ScanEstimate& estimate) {
    if (state_.kind() != ScanState::Case::estimating) {
        return;
    }
    total_ = estimate.totalCount;
    isQuick_ = estimate.isQuick();
    state_ = isQuick_ ? ScanState::quickScan() : ScanState::counting(0, estimate.totalCount);
}

void ScanSession::listFetched(const std::vector<MailID>& ids) {
    if (state_.isFinal()) {
        return;
    }
    hasFetchedList_ = true;
    total_ = static_cast<std::int64_t>(ids.size());
    // Runs before the completion check, so a list whose details have already arrived queues
    // `partialResultsAvailable` and then `scanCompleted`.
    if (!ids.empty() && state_.kind() == ScanState::Case::counting && !isQuick_) {
        state_ = ScanState::partialReviewable();
        pendingEvents_.push_back(EmailCleanupDomainEvent::partialResultsAvailable(account_));
    }
    // An empty list finishes here at once, with a total of 0.
    if (scanned_ >= total_) {
        finishScan();
    } else if (state_.kind() == ScanState::Case::counting) {
        state_ = ScanState::counting(scanned_, total_);
    }
}

void ScanSession::detailsArrived(const std::vector<Mail>& mails) {
    if (state_.isFinal()) {
        return;
    }
    const std::int64_t sum = saturatingAdd(scanned_, static_cast<std::int64_t>(mails.size()));
    scanned_ = std::min(total_, sum);
    if (state_.kind() == ScanState::Case::counting) {
        state_ = ScanState::counting(scanned_, total_);
    }
    // Before the list arrives `total_` is only an estimate, so reaching it does not end the scan.
    if (hasFetchedList_ && sum >= total_) {
        finishScan();
    }
}

void ScanSession::detailsFinished() {
    if (state_.isFinal() || !hasFetchedList_) {
        return;
    }
    // Some listed mails may never be counted. With 100 listed and 97 counted, the total drops to
    // 97, and the completion event reports that number.
    total_ = scanned_;
    finishScan();
}

void ScanSession::promoteToCounter() {
    if (state_.kind() != ScanState::Case::quickScan) {
        return;
    }
    // Cleared so that a later `resume` does not fall back to `quickScan`.
    isQuick_ = false;
    if (hasFetchedList_) {
        state_ = ScanState::partialReviewable();
        pendingEvents_.push_back(EmailCleanupDomainEvent::partialResultsAvailable(account_));
    } else {
        state_ = ScanState::counting(scanned_, total_);
    }
}

void ScanSession::stop() {
    if (!state_.isFinal()) {
        state_ = ScanState::stopped();
    }
}

void ScanSession::fail() {
    if (!state_.isFinal()) {
        state_ = ScanState::failed();
    }
}

bool ScanSession::resume() {
    if (!canResume()) {
        return false;
    }
    // Counts and queued events are kept; a second failure finds this flag set and cannot resume.
    hasResumed_ = true;
    if (isQuick_) {
        state_ = ScanState::quickScan();
    } else if (hasFetchedList_) {
        state_ = ScanState::partialReviewable();
    } else {
        state_ = ScanState::counting(scanned_, total_);
    }
    return true;
}

std::vector<EmailCleanupDomainEvent> ScanSession::drainPendingEvents() {
    // Empties the queue while handing it over, so an event is delivered by one drain only.
    return std::exchange(pendingEvents_, {});
}

} // namespace InboxSweepModuleDomain
