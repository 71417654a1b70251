#pragma once

#include <MailboxGateway/Transport/BackoffSchedule.hpp>
#include <MailboxGateway/Transport/GmailQuotaPriority.hpp>
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <variant>

namespace MailboxGateway {

/// What to do after a failed attempt.
class GmailRetryDecision {
public:
    /// Pause this long, then send again.
    struct Retry {
        double after;
        friend bool operator==(const Retry&, const Retry&) = default;
    };
    /// Wait at most `timeout` for a network path; once one is up, pause `backoff`, then send again.
    struct WaitForConnectivity {
        double timeout;
        double backoff;
        friend bool operator==(const WaitForConnectivity&, const WaitForConnectivity&) = default;
    };
    /// Stop retrying this kind of failure.
    struct GiveUp {
        friend bool operator==(const GiveUp&, const GiveUp&) = default;
    };
    using Value = std::variant<Retry, WaitForConnectivity, GiveUp>;

    GmailRetryDecision(Value value) : value_(value) {}

    [[nodiscard]] static GmailRetryDecision retry(double after) { return Value(Retry{after}); }
    [[nodiscard]] static GmailRetryDecision waitForConnectivity(double timeout, double backoff) {
        return Value(WaitForConnectivity{timeout, backoff});
    }
    [[nodiscard]] static GmailRetryDecision giveUp() { return Value(GiveUp{}); }

    [[nodiscard]] const Value& value() const { return value_; }

    friend bool operator==(const GmailRetryDecision&, const GmailRetryDecision&) = default;

private:
    Value value_;
};

/// The retries of each kind already made in one call of the executor; the three budgets are independent.
struct GmailRequestAttempts {
    std::int64_t rateLimitAttempts = 0;
    std::int64_t networkAttempts = 0;
    std::int64_t serverErrorAttempts = 0;

    friend bool operator==(const GmailRequestAttempts&, const GmailRequestAttempts&) = default;
};

/// The HTTP statuses retried as server errors: 500, 502, 503 and 504.
[[nodiscard]] const std::set<std::int64_t>& retryableServerStatuses();

/// Whether and how long to wait before sending a failed request again. The rate-limit budget is the back-off
/// schedule's `maxRetries`; the network and server-error budgets are the policy's own.
struct GmailRetryRules {
    QuotaPolicy policy;
    BackoffSchedule backoff;

    /// A present, finite Retry-After is used as it is (a negative one as 0), never lowered to the cap; otherwise the
    /// back-off delay for the retries made.
    [[nodiscard]] GmailRetryDecision rateLimitDecision(std::optional<double> retryAfter,
                                                       const GmailRequestAttempts& attempts) const;
    /// Gives up on any status outside `retryableServerStatuses`, whatever budget is left.
    [[nodiscard]] GmailRetryDecision serverErrorDecision(std::int64_t statusCode,
                                                         const GmailRequestAttempts& attempts) const;
    /// Waits for the network as long as the priority's connectivity time-out allows.
    [[nodiscard]] GmailRetryDecision networkDecision(const GmailRequestAttempts& attempts,
                                                     GmailQuotaPriority priority) const;

    friend bool operator==(const GmailRetryRules&, const GmailRetryRules&) = default;
};

} // namespace MailboxGateway
