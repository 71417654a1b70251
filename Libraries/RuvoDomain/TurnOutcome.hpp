/*
 * Pairs each way a turn can end with a fixed string for telemetry and makes the enum hashable.
 */
#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

namespace RuvoDomain {

/// How a turn ended. Telemetry reporters write the raw values verbatim.
enum class TurnOutcome { completed, stoppedByUser, failed, stepLimit, tokenLimit, timeLimit, tokenBudget };

// Some strings do not follow the enumerator: stepLimit is written as "max_turns" and tokenLimit as
// "max_tokens", apart from tokenBudget's "token_budget". Renaming an enumerator must leave its
// string alone.
constexpr auto rawValues(TurnOutcome) {
    return std::to_array<std::pair<TurnOutcome, std::string_view>>({
        {TurnOutcome::completed, "completed"},
        {TurnOutcome::stoppedByUser, "stopped_by_user"},
        {TurnOutcome::failed, "failed"},
        {TurnOutcome::stepLimit, "max_turns"},
        {TurnOutcome::tokenLimit, "max_tokens"},
        {TurnOutcome::timeLimit, "time_limit"},
        {TurnOutcome::tokenBudget, "token_budget"},
    });
}

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::TurnOutcome> {
    std::size_t operator()(RuvoDomain::TurnOutcome value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
