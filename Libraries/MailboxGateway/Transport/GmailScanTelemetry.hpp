#pragma once

#include <MailboxGateway/Transport/GmailQuotaCounts.hpp>

#include <cstdint>

namespace MailboxGateway {

/// The summary of one scan that the messages provider hands to the feature module.
struct GmailScanTelemetry {
    /// Messages already held in the local store, not fetched again.
    std::int64_t cacheHits = 0;
    /// Messages fetched from Gmail.
    std::int64_t networkFetches = 0;
    /// Messages left out because their retry budget ran out.
    std::int64_t skippedAfterRetryBudget = 0;
    /// Messages dropped because their data was unreadable.
    std::int64_t droppedUnreadable = 0;
    GmailQuotaCountsByOperation quota;
    GmailRetryCountsByOperation retries;
    GmailWaitCountsByPriority waits;

    /// No counts and no entries.
    [[nodiscard]] static const GmailScanTelemetry& empty();

    /// Counts summed; entries combined per key (sums per field, flags ORed), keys of either side kept.
    [[nodiscard]] GmailScanTelemetry merging(const GmailScanTelemetry& other) const;

    friend bool operator==(const GmailScanTelemetry&, const GmailScanTelemetry&) = default;
};

} // namespace MailboxGateway
