/*
 * Turns a budget into a token count clamped to the room the output reserve leaves, and hashes
 * budgets in line with their equality.
 */
#include <RuvoHarness/Engine/TokenBudget.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace RuvoHarness {

std::int64_t TokenBudget::resolve(std::int64_t window, std::int64_t outputTokens) const {
    std::int64_t available = 0;
    if (__builtin_sub_overflow(window, outputTokens, &available) || available < 0) {
        available = 0;
    }
    std::int64_t value = 0;
    if (const auto* count = ifTokens()) {
        value = *count;
    } else {
        const double product = static_cast<double>(window) * *ifWindowShare();
        // Settings are not validated; a product that cannot be held as a count resolves to nothing.
        constexpr double limit = 9223372036854775808.0;
        // The range test comes before the cast, since casting a double outside the range is
        // undefined; the cast drops the fraction.
        value = std::isfinite(product) && product > -limit && product < limit ? static_cast<std::int64_t>(product) : 0;
    }
    // With window 200000, reserve 150000 and share 0.5, the value 100000 is cut to 50000.
    return std::min(available, std::max<std::int64_t>(value, 0));
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::TokenBudget>::operator()(const RuvoHarness::TokenBudget& budget) const noexcept {
    if (const auto* count = budget.ifTokens()) {
        return Platform::Foundation::hashValues(0, *count);
    }
    // Adding 0.0 turns -0.0 into 0.0; the two compare equal, so they must hash alike.
    return Platform::Foundation::hashValues(1, *budget.ifWindowShare() + 0.0);
}
