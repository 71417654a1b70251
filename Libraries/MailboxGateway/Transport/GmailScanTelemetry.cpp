/*
 * Adds two scan summaries into a new one and leaves both unchanged.
 */
#include <MailboxGateway/Transport/GmailScanTelemetry.hpp>

namespace MailboxGateway {

namespace {

template <typename Map> Map merged(Map self, const Map& other) {
    for (const auto& [key, counts] : other) {
        // A key found only in `other` starts here from a value-initialised entry.
        auto& entry = self[key];
        entry = entry.merging(counts);
    }
    return self;
}

} // namespace

const GmailScanTelemetry& GmailScanTelemetry::empty() {
    static const GmailScanTelemetry telemetry;
    return telemetry;
}

GmailScanTelemetry GmailScanTelemetry::merging(const GmailScanTelemetry& other) const {
    // The values are matched to the fields by position. The four counts share one type, so
    // swapping two would still compile.
    return {cacheHits + other.cacheHits,
            networkFetches + other.networkFetches,
            skippedAfterRetryBudget + other.skippedAfterRetryBudget,
            droppedUnreadable + other.droppedUnreadable,
            merged(quota, other.quota),
            merged(retries, other.retries),
            merged(waits, other.waits)};
}

} // namespace MailboxGateway
