/*
 * Turns the counts of retries already made into the next step. Each rule first compares its own
 * counter with its own budget, then picks a pause. Nothing is counted here: the caller must raise
 * the counters between calls, or no budget would ever run out.
 */
#include <MailboxGateway/Transport/GmailRetryRules.hpp>

#include <algorithm>
#include <cmath>

namespace MailboxGateway {

const std::set<std::int64_t>& retryableServerStatuses() {
    static const std::set<std::int64_t> statuses{500, 502, 503, 504};
    return statuses;
}

GmailRetryDecision GmailRetryRules::rateLimitDecision(std::optional<double> retryAfter,
                                                      const GmailRequestAttempts& attempts) const {
    // With `maxRetries` 3, counters 0, 1 and 2 allow another try and 3 gives up; 0 allows none.
    // This comes before Retry-After, so a server's header cannot extend the budget.
    if (attempts.rateLimitAttempts >= backoff.maxRetries) {
        return GmailRetryDecision::giveUp();
    }
    if (retryAfter && std::isfinite(*retryAfter)) {
        return GmailRetryDecision::retry(std::max(0.0, *retryAfter));
    }
    return GmailRetryDecision::retry(backoff.delay(attempts.rateLimitAttempts));
}

GmailRetryDecision GmailRetryRules::serverErrorDecision(std::int64_t statusCode,
                                                        const GmailRequestAttempts& attempts) const {
    if (!retryableServerStatuses().contains(statusCode) ||
        attempts.serverErrorAttempts >= policy.serverErrorMaxRetries()) {
        return GmailRetryDecision::giveUp();
    }
    return GmailRetryDecision::retry(backoff.delay(attempts.serverErrorAttempts));
}

GmailRetryDecision GmailRetryRules::networkDecision(const GmailRequestAttempts& attempts,
                                                    GmailQuotaPriority priority) const {
    if (attempts.networkAttempts >= policy.networkMaxRetries()) {
        return GmailRetryDecision::giveUp();
    }
    // Every priority other than background gets the user-action time-out.
    const double timeout = priority == GmailQuotaPriority::background ? policy.connectivityWaitTimeout()
                                                                      : policy.userActionConnectivityWaitTimeout();
    return GmailRetryDecision::waitForConnectivity(timeout, backoff.delay(attempts.networkAttempts));
}

} // namespace MailboxGateway
