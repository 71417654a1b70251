/*
 * Adds up rate-limit, retry and quota-wait figures per name until a reader takes them. Each record
 * call updates one map entry under the object's mutex, and each take swaps the filled map for an
 * empty one, so a figure is handed out once and counting restarts from zero.
 */
#include <MailboxGateway/Transport/GmailQuotaCounters.hpp>

#include <string>
#include <utility>

namespace MailboxGateway {

void GmailQuotaCounters::recordRateLimited(std::string_view operation, double backoffSeconds) {
    std::lock_guard guard(lock_);
    // The first report for a name creates a zeroed entry, so names need no registration.
    auto& entry = counts_[std::string(operation)];
    entry.rateLimitedResponses += 1;
    entry.backoffSeconds += backoffSeconds;
}

void GmailQuotaCounters::recordRetryBudgetExhausted(std::string_view operation) {
    std::lock_guard guard(lock_);
    auto& entry = counts_[std::string(operation)];
    entry.rateLimitedResponses += 1;
    entry.retryBudgetExhausted = true;
}

void GmailQuotaCounters::recordTransportRetry(std::string_view operation, double connectivityWaitSeconds) {
    std::lock_guard guard(lock_);
    auto& entry = retryCounts_[std::string(operation)];
    entry.transportRetries += 1;
    if (connectivityWaitSeconds > 0) {
        entry.connectivityWaitSeconds += connectivityWaitSeconds;
    }
}

// The status code is ignored: all server errors of an operation share one count.
void GmailQuotaCounters::recordServerErrorRetry(std::string_view operation, std::int64_t) {
    std::lock_guard guard(lock_);
    retryCounts_[std::string(operation)].serverErrorRetries += 1;
}

void GmailQuotaCounters::recordTransportGaveUp(std::string_view operation) {
    std::lock_guard guard(lock_);
    retryCounts_[std::string(operation)].transportGaveUp = true;
}

GmailQuotaCountsByOperation GmailQuotaCounters::takeCounts() {
    GmailQuotaCountsByOperation taken;
    std::lock_guard guard(lock_);
    taken.swap(counts_);
    return taken;
}

// Locks separately from takeCounts, so the two results are not one common snapshot.
GmailRetryCountsByOperation GmailQuotaCounters::takeRetryCounts() {
    GmailRetryCountsByOperation taken;
    std::lock_guard guard(lock_);
    taken.swap(retryCounts_);
    return taken;
}

void GmailQuotaWaitCounters::record(std::string_view priorityName, double waitedSeconds) {
    std::lock_guard guard(lock_);
    auto& entry = counts_[std::string(priorityName)];
    entry.acquisitions += 1;
    entry.waitedSeconds += waitedSeconds;
}

GmailWaitCountsByPriority GmailQuotaWaitCounters::takeCounts() {
    GmailWaitCountsByPriority taken;
    std::lock_guard guard(lock_);
    taken.swap(counts_);
    return taken;
}

} // namespace MailboxGateway
