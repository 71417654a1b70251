#include <RuvoHarnessGateway/RetryPolicy.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace RuvoHarnessGateway {
namespace {

/// Uniform in [0, 1] with 53 bits of resolution, from the system's secure source.
double unitDraw() {
    thread_local std::random_device device;
    const std::uint64_t bits = (std::uint64_t(device()) << 32) | device();
    // k uniform over 0 … 2^53 inclusive: 54 bits, rejecting what lies past 2^53.
    constexpr std::uint64_t top = std::uint64_t(1) << 53;
    std::uint64_t k = bits & ((top << 1) - 1);
    while (k > top) {
        k = ((std::uint64_t(device()) << 32) | device()) & ((top << 1) - 1);
    }
    return k == top ? 1.0 : std::ldexp(static_cast<double>(k), -53);
}

} // namespace

double RetryPolicy::delay(std::int64_t attempt, std::optional<double> retryAfter) const {
    if (retryAfter) {
        // A negative server wait never becomes a negative sleep.
        return std::clamp(*retryAfter, 0.0, std::max(maxDelay, 0.0));
    }
    const double exponential = std::pow(2.0, static_cast<double>(attempt));
    const double capped = std::min(maxDelay, baseDelay * exponential);
    const double jitter = 0.25 * capped;
    return capped + jitter * unitDraw();
}

} // namespace RuvoHarnessGateway
