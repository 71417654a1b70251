/*
 * Builds a quota policy in two stages: a map of raw numbers becomes typed optional wishes, then
 * each wish is clamped into a fixed range and replaces the field's default. Absent or non-finite
 * values leave the default in place. The time-outs are reconciled last, once both are final.
 */
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <utility>

namespace MailboxGateway {

namespace {

using Overrides = QuotaPolicy::Overrides;

// Ties each key to its member; a key in neither table is ignored. A new setting needs an entry
// here or below and a clamp in the `QuotaPolicy` constructor, or its value is read but has no
// effect.
constexpr auto integerKeys = std::to_array<std::pair<std::string_view, std::optional<std::int64_t> Overrides::*>>({
    {"listPageSize", &Overrides::listPageSize},
    {"detailChunkSize", &Overrides::detailChunkSize},
    {"detailConcurrency", &Overrides::detailConcurrency},
    {"batchModifyChunkSize", &Overrides::batchModifyChunkSize},
    {"networkMaxRetries", &Overrides::networkMaxRetries},
    {"serverErrorMaxRetries", &Overrides::serverErrorMaxRetries},
    {"backoffMaxRetries", &Overrides::backoffMaxRetries},
    {"unitsPerSecondBudget", &Overrides::unitsPerSecondBudget},
});

// These values are kept as unrounded doubles; `backoffMultiplier` is a factor, not a duration.
constexpr auto secondsKeys = std::to_array<std::pair<std::string_view, std::optional<double> Overrides::*>>({
    {"minInterChunkDelay", &Overrides::minInterChunkDelay},
    {"writeInterChunkDelay", &Overrides::writeInterChunkDelay},
    {"backoffBase", &Overrides::backoffBase},
    {"backoffMultiplier", &Overrides::backoffMultiplier},
    {"connectivityWaitTimeout", &Overrides::connectivityWaitTimeout},
    {"userActionConnectivityWaitTimeout", &Overrides::userActionConnectivityWaitTimeout},
    {"backoffCap", &Overrides::backoffCap},
    {"requestTimeout", &Overrides::requestTimeout},
    {"resourceTimeout", &Overrides::resourceTimeout},
});

// Well beyond the integer ranges of the constructor, whose largest bound is 500, so cutting here
// does not change the final policy.
constexpr double rawIntegerLimit = 1'000'000'000.0;

template <typename T> void clampInto(T& field, const std::optional<T>& wish, T lower, T upper) {
    if (!wish) {
        return;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // Needed although the raw map is already filtered, as wishes may also be set directly.
        // `std::clamp` would let NaN through and turn infinity into a bound; here both keep the
        // default.
        if (!std::isfinite(*wish)) {
            return;
        }
    }
    field = std::clamp(*wish, lower, upper);
}

} // namespace

QuotaPolicy::Overrides::Overrides(const RawValues& rawValues) {
    const auto finiteValue = [&](std::string_view key) -> std::optional<double> {
        const auto found = rawValues.find(key);
        if (found == rawValues.end() || !std::isfinite(found->second)) {
            return std::nullopt;
        }
        return found->second;
    };
    for (const auto& [key, member] : integerKeys) {
        if (const auto value = finiteValue(key)) {
            // Converting a double that does not fit `std::int64_t` is undefined, so the clamp
            // comes before the cast. A "listPageSize" of 1e300 becomes 1,000,000,000 here and 500
            // in the policy; 120.5 rounds to 121.
            this->*member =
                static_cast<std::int64_t>(std::clamp(std::round(*value), -rawIntegerLimit, rawIntegerLimit));
        }
    }
    for (const auto& [key, member] : secondsKeys) {
        if (const auto value = finiteValue(key)) {
            this->*member = *value;
        }
    }
}

QuotaPolicy::QuotaPolicy(const std::optional<Overrides>& overrides) {
    if (overrides) {
        const Overrides& wish = *overrides;
        clampInto<std::int64_t>(listPageSize_, wish.listPageSize, 100, 500);
        // A wish of 40 gives 25 and one of 0 gives 1. The template argument is spelled out because
        // the `int` literals would conflict with the field's type in deduction.
        clampInto<std::int64_t>(detailChunkSize_, wish.detailChunkSize, 1, 25);
        clampInto<std::int64_t>(detailConcurrency_, wish.detailConcurrency, 1, 4);
        clampInto(minInterChunkDelay_, wish.minInterChunkDelay, 0.05, 5.0);
        clampInto<std::int64_t>(batchModifyChunkSize_, wish.batchModifyChunkSize, 1, 500);
        clampInto(writeInterChunkDelay_, wish.writeInterChunkDelay, 0.1, 10.0);
        clampInto(backoffBase_, wish.backoffBase, 0.1, 10.0);
        clampInto(backoffMultiplier_, wish.backoffMultiplier, 1.0, 4.0);
        clampInto(backoffCap_, wish.backoffCap, 1.0, 300.0);
        clampInto<std::int64_t>(backoffMaxRetries_, wish.backoffMaxRetries, 0, 10);
        clampInto(connectivityWaitTimeout_, wish.connectivityWaitTimeout, 30.0, 1800.0);
        clampInto(userActionConnectivityWaitTimeout_, wish.userActionConnectivityWaitTimeout, 1.0, 60.0);
        clampInto<std::int64_t>(networkMaxRetries_, wish.networkMaxRetries, 0, 10);
        clampInto<std::int64_t>(serverErrorMaxRetries_, wish.serverErrorMaxRetries, 0, 10);
        clampInto(requestTimeout_, wish.requestTimeout, 5.0, 120.0);
        // A wish of 30 together with a request time-out of 120 passes this range and is raised to
        // 120 below.
        clampInto(resourceTimeout_, wish.resourceTimeout, 30.0, 3600.0);
        clampInto<std::int64_t>(unitsPerSecondBudget_, wish.unitsPerSecondBudget, 50, 250);
    }
    // A whole transfer never times out before a single request may.
    resourceTimeout_ = std::max(resourceTimeout_, requestTimeout_);
}

const QuotaPolicy& QuotaPolicy::defaultPolicy() {
    static const QuotaPolicy policy;
    return policy;
}

} // namespace MailboxGateway
