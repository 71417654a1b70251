#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace RuvoDomain {

/// How the conversation was shortened near the end of the context window. Telemetry reporters write the raw values
/// verbatim.
enum class CompactionMethod { prune, summarize, crop };

constexpr auto rawValues(CompactionMethod) {
    return std::to_array<std::pair<CompactionMethod, std::string_view>>({
        {CompactionMethod::prune, "prune"},
        {CompactionMethod::summarize, "summarize"},
        {CompactionMethod::crop, "crop"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCompactionMethods{CompactionMethod::prune, CompactionMethod::summarize,
                                                 CompactionMethod::crop};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::CompactionMethod> {
    std::size_t operator()(RuvoDomain::CompactionMethod value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
