#pragma once

#include <cstdint>
#include <optional>

namespace RuvoHarnessGateway {

/// Back-off settings of one client. Delays are finite and not negative; a request makes at most `maxRetries` + 1
/// attempts.
struct RetryPolicy {
    std::int64_t maxRetries = 3;
    /// Seconds before the first retry.
    double baseDelay = 1.0;
    /// Seconds; caps the exponential back-off and a server-requested wait.
    double maxDelay = 30.0;

    /// 3 retries, 1 s, 30 s.
    [[nodiscard]] static RetryPolicy standard() { return {}; }

    /// Seconds to wait after the failure of attempt `attempt` (0 for the first): the server's wait capped at
    /// `maxDelay` (never below 0), else `baseDelay` · 2^attempt capped at `maxDelay`, plus up to a quarter more.
    [[nodiscard]] double delay(std::int64_t attempt, std::optional<double> retryAfter) const;

    friend bool operator==(const RetryPolicy&, const RetryPolicy&) = default;
};

} // namespace RuvoHarnessGateway
