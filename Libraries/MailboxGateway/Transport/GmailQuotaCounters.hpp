#pragma once

#include <MailboxGateway/Transport/GmailQuotaCounts.hpp>
#include <MailboxGateway/Transport/GmailRequestObserving.hpp>

#include <mutex>

namespace MailboxGateway {

/// The API client's rate-limit and retry accounting, filled as its executor's observer and emptied by the messages
/// provider. The lock is held for one entry update or one swap; a take never loses a concurrent update: it lands in
/// the returned map or in the fresh one.
class GmailQuotaCounters final : public GmailRequestObserving {
public:
    void recordQuotaWait(std::string_view, double) override {}
    void recordTokenRefresh(std::string_view, double) override {}
    void recordRequest(std::string_view, double) override {}
    void recordRateLimited(std::string_view operation, double backoffSeconds) override;
    /// Counts the answer as rate-limited too: every rate-limited answer is reported once, by this or the above.
    void recordRetryBudgetExhausted(std::string_view operation) override;
    /// A wait of 0 or less adds a retry and no seconds.
    void recordTransportRetry(std::string_view operation, double connectivityWaitSeconds) override;
    void recordServerErrorRetry(std::string_view operation, std::int64_t statusCode) override;
    void recordTransportGaveUp(std::string_view operation) override;

    /// The rate-limit counts so far, leaving none.
    [[nodiscard]] GmailQuotaCountsByOperation takeCounts();
    /// The retry counts so far, leaving none.
    [[nodiscard]] GmailRetryCountsByOperation takeRetryCounts();

private:
    std::mutex lock_;
    GmailQuotaCountsByOperation counts_;      // guarded by lock_
    GmailRetryCountsByOperation retryCounts_; // guarded by lock_
};

/// The quota coordinator's waits per priority name, emptied by the messages provider.
class GmailQuotaWaitCounters {
public:
    /// One more parked request of `priorityName` served after `waitedSeconds`.
    void record(std::string_view priorityName, double waitedSeconds);
    /// The counts so far, leaving none.
    [[nodiscard]] GmailWaitCountsByPriority takeCounts();

private:
    std::mutex lock_;
    GmailWaitCountsByPriority counts_; // guarded by lock_
};

} // namespace MailboxGateway
