#pragma once

#include <Platform/Concurrency/Duration.hpp>

#include <cstdint>
#include <optional>

namespace RuvoDomain {

/// The limits and card-holding switches under which the assistant runs one turn. The initialiser normalises its
/// arguments, so every value holds: `maxSteps` at least 1, present limits and budgets greater than zero.
class TurnPolicy {
public:
    using Duration = Platform::Concurrency::Duration;

    /// `maxSteps` below 1 becomes 1; a zero or negative limit or budget becomes absent.
    TurnPolicy(std::int64_t maxSteps, std::optional<Duration> modelTimeLimit, std::optional<std::int64_t> tokenBudget,
               std::optional<Duration> readOnlyToolTimeLimit, bool holdsCardForText, bool holdsCardForSelection);

    /// The built-in policy: 32 steps, 600 s for the model, no token budget, 300 s per read-only tool, cards hold
    /// the turn for text and for a selection.
    [[nodiscard]] static const TurnPolicy& standard();

    /// The most agent steps (model calls) of one turn.
    [[nodiscard]] std::int64_t maxSteps() const { return maxSteps_; }
    /// The most time the turn may wait for the model; absent means no limit.
    [[nodiscard]] const std::optional<Duration>& modelTimeLimit() const { return modelTimeLimit_; }
    /// The most tokens the turn may use; absent means no budget.
    [[nodiscard]] const std::optional<std::int64_t>& tokenBudget() const { return tokenBudget_; }
    /// The most time one call of a read-only tool may take; absent means no limit.
    [[nodiscard]] const std::optional<Duration>& readOnlyToolTimeLimit() const { return readOnlyToolTimeLimit_; }
    [[nodiscard]] bool holdsCardForText() const { return holdsCardForText_; }
    [[nodiscard]] bool holdsCardForSelection() const { return holdsCardForSelection_; }

    friend bool operator==(const TurnPolicy&, const TurnPolicy&) = default;

private:
    std::int64_t maxSteps_;
    std::optional<Duration> modelTimeLimit_;
    std::optional<std::int64_t> tokenBudget_;
    std::optional<Duration> readOnlyToolTimeLimit_;
    bool holdsCardForText_;
    bool holdsCardForSelection_;
};

} // namespace RuvoDomain
