#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

namespace RuvoDomain {

/// The result of a cleanup run from a confirmation card. Telemetry reporters write the raw values verbatim.
enum class CleanResult { cleaned, partlyCleaned, notCleaned, failed, stopped };

template <> struct RawValues<CleanResult> {
    static constexpr std::array cases{
        std::pair{CleanResult::cleaned, std::string_view("cleaned")},
        std::pair{CleanResult::partlyCleaned, std::string_view("partly_cleaned")},
        std::pair{CleanResult::notCleaned, std::string_view("not_cleaned")},
        std::pair{CleanResult::failed, std::string_view("failed")},
        std::pair{CleanResult::stopped, std::string_view("stopped")},
    };
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::CleanResult> {
    std::size_t operator()(RuvoDomain::CleanResult value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
