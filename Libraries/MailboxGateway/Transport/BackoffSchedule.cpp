#include <MailboxGateway/Transport/BackoffSchedule.hpp>

#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <algorithm>
#include <cmath>

namespace MailboxGateway {

BackoffSchedule::BackoffSchedule(const QuotaPolicy& policy)
    : base(policy.backoffBase()), multiplier(policy.backoffMultiplier()), cap(policy.backoffCap()),
      maxRetries(policy.backoffMaxRetries()) {}

double BackoffSchedule::delay(std::int64_t retriesMade) const {
    const double exponent = retriesMade >= 1 ? static_cast<double>(retriesMade) : 0.0;
    const double raw = base * std::pow(multiplier, exponent);
    if (!std::isfinite(raw)) {
        return cap;
    }
    return std::min(cap, std::max(0.0, raw));
}

} // namespace MailboxGateway
