#include <Platform/Concurrency/Duration.hpp>

#include <cmath>

#include <fmt/format.h>

namespace Platform::Concurrency {

Duration Duration::seconds(double count) {
    if (std::isnan(count)) {
        return zero();
    }
    constexpr double limit = double(INT64_MAX) / 2;
    if (count >= limit) {
        return max();
    }
    if (count <= -limit) {
        return min();
    }
    double whole = std::trunc(count);
    double fraction = count - whole;
    return Duration(Attoseconds(std::int64_t(whole)) * perSecond + Attoseconds(std::llround(fraction * 1e18)));
}

double Duration::toSeconds() const {
    auto [whole, rest] = components();
    return double(whole) + double(rest) * 1e-18;
}

std::string Duration::description() const {
    auto [whole, rest] = components();
    if (rest == 0) {
        return fmt::format("{} seconds", whole);
    }
    if (whole < 0) {
        // Show -1.25 rather than -2 + 0.75.
        whole += 1;
        rest = perSecond - rest;
        auto digits = fmt::format("{:018}", rest);
        digits.erase(digits.find_last_not_of('0') + 1);
        return fmt::format("-{}.{} seconds", -whole, digits);
    }
    auto digits = fmt::format("{:018}", rest);
    digits.erase(digits.find_last_not_of('0') + 1);
    return fmt::format("{}.{} seconds", whole, digits);
}

} // namespace Platform::Concurrency
