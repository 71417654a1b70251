#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace RuvoDomain {

/// The result of a cleanup run from a confirmation card. Telemetry reporters write the raw values verbatim.
enum class CleanResult { cleaned, partlyCleaned, notCleaned, failed, stopped };

constexpr auto rawValues(CleanResult) {
    return std::to_array<std::pair<CleanResult, std::string_view>>({
        {CleanResult::cleaned, "cleaned"},
        {CleanResult::partlyCleaned, "partly_cleaned"},
        {CleanResult::notCleaned, "not_cleaned"},
        {CleanResult::failed, "failed"},
        {CleanResult::stopped, "stopped"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCleanResults{CleanResult::cleaned, CleanResult::partlyCleaned, CleanResult::notCleaned,
                                            CleanResult::failed, CleanResult::stopped};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::CleanResult> {
    std::size_t operator()(RuvoDomain::CleanResult value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
