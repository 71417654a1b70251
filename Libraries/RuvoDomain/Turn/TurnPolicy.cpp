/*
 * Normalises the limits of a turn on construction, so that readers of a policy need no checks for
 * zero or negative values.
 */
#include <RuvoDomain/Turn/TurnPolicy.hpp>

namespace RuvoDomain {

namespace {

// Compares with a default-constructed T, which serves as zero for both counts and durations. A
// token budget of 0 or -5 becomes absent, which means no budget rather than one already spent; 1
// stays 1.
template <typename T> std::optional<T> positiveOrAbsent(const std::optional<T>& value) {
    if (value && *value > T{}) {
        return value;
    }
    return std::nullopt;
}

} // namespace

TurnPolicy::TurnPolicy(std::int64_t maxSteps, std::optional<Duration> modelTimeLimit,
                       std::optional<std::int64_t> tokenBudget, std::optional<Duration> readOnlyToolTimeLimit,
                       bool holdsCardForText, bool holdsCardForSelection)
    : maxSteps_(maxSteps < 1 ? 1 : maxSteps), modelTimeLimit_(positiveOrAbsent(modelTimeLimit)),
      tokenBudget_(positiveOrAbsent(tokenBudget)), readOnlyToolTimeLimit_(positiveOrAbsent(readOnlyToolTimeLimit)),
      holdsCardForText_(holdsCardForText), holdsCardForSelection_(holdsCardForSelection) {}

const TurnPolicy& TurnPolicy::standard() {
    // A function-local static is initialised once, safely under concurrent first use.
    static const TurnPolicy policy(32, Duration::seconds(std::int64_t{600}), std::nullopt,
                                   Duration::seconds(std::int64_t{300}), true, true);
    // The reference stays valid for later callers, because the static outlives the call.
    return policy;
}

} // namespace RuvoDomain
