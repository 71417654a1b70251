/*
 * Defines the ways a turn can end, with their raw texts, a list of the cases and a hash taken from
 * the text.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace RuvoDomain {

/// How a turn ended. Telemetry reporters write the raw values verbatim.
enum class TurnOutcome { completed, stoppedByUser, failed, stepLimit, tokenLimit, timeLimit, tokenBudget };

// Don't derive these texts from the enumerator names: `stepLimit` is written as "max_turns" and
// `tokenLimit` as "max_tokens". `tokenBudget` is a separate outcome with its own text, so the two
// token cases stay distinct in reports.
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

/// Every case, in declaration order.
inline constexpr std::array allTurnOutcomes{TurnOutcome::completed,  TurnOutcome::stoppedByUser, TurnOutcome::failed,
                                            TurnOutcome::stepLimit,  TurnOutcome::tokenLimit,    TurnOutcome::timeLimit,
                                            TurnOutcome::tokenBudget};

} // namespace RuvoDomain

// Works on the raw text, so the texts should stay distinct to keep the hashes of different cases
// apart.
template <> struct std::hash<RuvoDomain::TurnOutcome> {
    std::size_t operator()(RuvoDomain::TurnOutcome value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
