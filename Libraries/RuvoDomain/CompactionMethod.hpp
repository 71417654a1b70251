#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

namespace RuvoDomain {

/// How the conversation was shortened near the end of the context window. Telemetry reporters write the raw values
/// verbatim.
enum class CompactionMethod { prune, summarize, crop };

template <> struct RawValues<CompactionMethod> {
    static constexpr std::array cases{
        std::pair{CompactionMethod::prune, std::string_view("prune")},
        std::pair{CompactionMethod::summarize, std::string_view("summarize")},
        std::pair{CompactionMethod::crop, std::string_view("crop")},
    };
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::CompactionMethod> {
    std::size_t operator()(RuvoDomain::CompactionMethod value) const noexcept {
        return RuvoDomain::rawValueHash(value);
    }
};
