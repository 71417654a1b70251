/*
 * Gives each tool call outcome a fixed text and a hash, so that outcomes can be reported by name
 * and used as keys in unordered containers.
 */
#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

namespace RuvoDomain {

/// How one tool call ended. Telemetry reporters write the raw values verbatim.
enum class ToolCallOutcome { success, failure, cancelled, interrupted, held };

// The unnamed argument only selects this overload by its type. A new enumerator needs its own row
// here.
constexpr auto rawValues(ToolCallOutcome) {
    return std::to_array<std::pair<ToolCallOutcome, std::string_view>>({
        {ToolCallOutcome::success, "success"},
        {ToolCallOutcome::failure, "failure"},
        {ToolCallOutcome::cancelled, "cancelled"},
        {ToolCallOutcome::interrupted, "interrupted"},
        {ToolCallOutcome::held, "held"},
    });
}

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ToolCallOutcome> {
    std::size_t operator()(RuvoDomain::ToolCallOutcome value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
