#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace MailboxGateway {

/// Rate-limit accounting of one operation. A missing entry counts as this zero record.
struct GmailOperationQuotaCounts {
    /// Rate-limited answers to requests of the operation.
    std::int64_t rateLimitedResponses = 0;
    /// The back-off delays chosen after them.
    double backoffSeconds = 0;
    /// At least once the rate-limit retries of a request were used up.
    bool retryBudgetExhausted = false;

    [[nodiscard]] GmailOperationQuotaCounts merging(const GmailOperationQuotaCounts& other) const {
        return {rateLimitedResponses + other.rateLimitedResponses, backoffSeconds + other.backoffSeconds,
                retryBudgetExhausted || other.retryBudgetExhausted};
    }
    friend bool operator==(const GmailOperationQuotaCounts&, const GmailOperationQuotaCounts&) = default;
};

/// Transport and server-error retries of one operation. A missing entry counts as this zero record.
struct GmailOperationRetryCounts {
    /// Retries after transport failures once the network was back.
    std::int64_t transportRetries = 0;
    /// Seconds spent waiting for the network before those retries.
    double connectivityWaitSeconds = 0;
    /// At least once a request was given up after transport failures.
    bool transportGaveUp = false;
    std::int64_t serverErrorRetries = 0;

    [[nodiscard]] GmailOperationRetryCounts merging(const GmailOperationRetryCounts& other) const {
        return {transportRetries + other.transportRetries, connectivityWaitSeconds + other.connectivityWaitSeconds,
                transportGaveUp || other.transportGaveUp, serverErrorRetries + other.serverErrorRetries};
    }
    friend bool operator==(const GmailOperationRetryCounts&, const GmailOperationRetryCounts&) = default;
};

/// Quota waits of one priority. A missing entry counts as this zero record.
struct GmailQuotaWaitCounts {
    /// Requests that had to wait for quota.
    std::int64_t acquisitions = 0;
    double waitedSeconds = 0;

    [[nodiscard]] GmailQuotaWaitCounts merging(const GmailQuotaWaitCounts& other) const {
        return {acquisitions + other.acquisitions, waitedSeconds + other.waitedSeconds};
    }
    friend bool operator==(const GmailQuotaWaitCounts&, const GmailQuotaWaitCounts&) = default;
};

/// Per operation raw name.
using GmailQuotaCountsByOperation = std::unordered_map<std::string, GmailOperationQuotaCounts>;
/// Per operation raw name.
using GmailRetryCountsByOperation = std::unordered_map<std::string, GmailOperationRetryCounts>;
/// Per priority name ("user_action", "background").
using GmailWaitCountsByPriority = std::unordered_map<std::string, GmailQuotaWaitCounts>;

} // namespace MailboxGateway
