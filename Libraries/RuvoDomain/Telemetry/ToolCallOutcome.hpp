/*
 * Defines the ways a tool call can end, together with their raw texts, a list of the cases and a
 * hash for unordered containers.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace RuvoDomain {

/// How one tool call ended. Telemetry reporters write the raw values verbatim.
enum class ToolCallOutcome { success, failure, cancelled, interrupted, held };

// The parameter is unnamed because only its type matters, to select this overload. A new case
// needs a row here and an entry in `allToolCallOutcomes`, as nothing in this code derives either
// from the enum.
constexpr auto rawValues(ToolCallOutcome) {
    return std::to_array<std::pair<ToolCallOutcome, std::string_view>>({
        {ToolCallOutcome::success, "success"},
        {ToolCallOutcome::failure, "failure"},
        {ToolCallOutcome::cancelled, "cancelled"},
        {ToolCallOutcome::interrupted, "interrupted"},
        {ToolCallOutcome::held, "held"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allToolCallOutcomes{ToolCallOutcome::success, ToolCallOutcome::failure,
                                                ToolCallOutcome::cancelled, ToolCallOutcome::interrupted,
                                                ToolCallOutcome::held};

} // namespace RuvoDomain

// Equal values have equal raw texts and so equal hashes.
template <> struct std::hash<RuvoDomain::ToolCallOutcome> {
    std::size_t operator()(RuvoDomain::ToolCallOutcome value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
