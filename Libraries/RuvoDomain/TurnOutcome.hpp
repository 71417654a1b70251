#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

namespace RuvoDomain {

/// How a turn ended. Telemetry reporters write the raw values verbatim.
enum class TurnOutcome { completed, stoppedByUser, failed, stepLimit, tokenLimit, timeLimit, tokenBudget };

template <> struct RawValues<TurnOutcome> {
    static constexpr std::array cases{
        std::pair{TurnOutcome::completed, std::string_view("completed")},
        std::pair{TurnOutcome::stoppedByUser, std::string_view("stopped_by_user")},
        std::pair{TurnOutcome::failed, std::string_view("failed")},
        std::pair{TurnOutcome::stepLimit, std::string_view("max_turns")},
        std::pair{TurnOutcome::tokenLimit, std::string_view("max_tokens")},
        std::pair{TurnOutcome::timeLimit, std::string_view("time_limit")},
        std::pair{TurnOutcome::tokenBudget, std::string_view("token_budget")},
    };
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::TurnOutcome> {
    std::size_t operator()(RuvoDomain::TurnOutcome value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
