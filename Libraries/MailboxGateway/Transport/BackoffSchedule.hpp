#pragma once

#include <cstdint>

namespace MailboxGateway {

class QuotaPolicy;

/// The library's one exponential back-off, without jitter: the same schedule and count always give the same delay.
/// It keeps no count of its own; callers count their retries and give up once the count reaches their budget.
struct BackoffSchedule {
    /// Seconds before the first retry.
    double base;
    /// Growth of the delay per retry.
    double multiplier;
    /// Largest delay in seconds.
    double cap;
    /// Retries allowed under this schedule's own budget.
    std::int64_t maxRetries;

    BackoffSchedule(double base, double multiplier, double cap, std::int64_t maxRetries)
        : base(base), multiplier(multiplier), cap(cap), maxRetries(maxRetries) {}
    /// The policy's back-off base, multiplier, cap and retry budget.
    explicit BackoffSchedule(const QuotaPolicy& policy);

    /// Seconds to wait after `retriesMade` retries (a negative count counts as 0): `base` × `multiplier`^n within
    /// 0 and `cap`, and `cap` when that is not finite.
    [[nodiscard]] double delay(std::int64_t retriesMade) const;

    friend bool operator==(const BackoffSchedule&, const BackoffSchedule&) = default;
};

} // namespace MailboxGateway
