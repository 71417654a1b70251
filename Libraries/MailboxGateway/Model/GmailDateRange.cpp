#include <MailboxGateway/Model/GmailDateRange.hpp>

#include <cmath>
#include <limits>

namespace MailboxGateway {

using Platform::Foundation::Date;

namespace {

/// Saturates instead of overflowing for dates beyond the 64-bit range.
std::int64_t truncatedInteger(double value) {
    const double truncated = std::trunc(value);
    if (truncated >= 9223372036854775807.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (truncated <= -9223372036854775808.0 || std::isnan(truncated)) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(truncated);
}

std::int64_t wholeSeconds(Date date) {
    return truncatedInteger(date.timeIntervalSince1970());
}

/// Scaled before the shift to 1970, so a date made from a decimal number of seconds since 1970 (0.9) gives its
/// milliseconds (900) rather than one less, which the shift's rounding would leave.
std::int64_t milliseconds(Date date) {
    return truncatedInteger(date.timeIntervalSinceReferenceDate() * 1000.0 +
                            Date::timeIntervalBetween1970AndReferenceDate * 1000.0);
}

} // namespace

std::optional<std::string> GmailDateRange::gmailQuery() const {
    if (isUnbounded()) {
        return std::nullopt;
    }
    std::string query;
    if (after) {
        query = "after:" + std::to_string(wholeSeconds(*after));
    }
    if (before) {
        query += (query.empty() ? "before:" : " before:") + std::to_string(wholeSeconds(*before));
    }
    return query;
}

std::optional<std::int64_t> GmailDateRange::afterMillis() const noexcept {
    return after ? std::optional<std::int64_t>(milliseconds(*after)) : std::nullopt;
}

std::optional<std::int64_t> GmailDateRange::beforeMillis() const noexcept {
    return before ? std::optional<std::int64_t>(milliseconds(*before)) : std::nullopt;
}

bool GmailDateRange::contains(std::optional<std::int64_t> internalDateMillis) const noexcept {
    if (isUnbounded()) {
        return true;
    }
    if (!internalDateMillis) {
        return false;
    }
    if (after && *internalDateMillis < *afterMillis()) {
        return false;
    }
    return !before || *internalDateMillis < *beforeMillis();
}

} // namespace MailboxGateway
