#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

namespace RuvoDomain {

/// How one tool call ended. Telemetry reporters write the raw values verbatim.
enum class ToolCallOutcome { success, failure, cancelled, interrupted, held };

template <> struct RawValues<ToolCallOutcome> {
    static constexpr std::array cases{
        std::pair{ToolCallOutcome::success, std::string_view("success")},
        std::pair{ToolCallOutcome::failure, std::string_view("failure")},
        std::pair{ToolCallOutcome::cancelled, std::string_view("cancelled")},
        std::pair{ToolCallOutcome::interrupted, std::string_view("interrupted")},
        std::pair{ToolCallOutcome::held, std::string_view("held")},
    };
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ToolCallOutcome> {
    std::size_t operator()(RuvoDomain::ToolCallOutcome value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
