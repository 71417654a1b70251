#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// How a chat clean ended.
enum class CleanupCleanStatus { cleaned, partlyCleaned, notCleaned, stopped, cancelled, replaced };

constexpr auto rawValues(CleanupCleanStatus) {
    using S = CleanupCleanStatus;
    return std::to_array<std::pair<S, std::string_view>>({
        {S::cleaned, "cleaned"},
        {S::partlyCleaned, "partly_cleaned"},
        {S::notCleaned, "not_cleaned"},
        {S::stopped, "stopped"},
        {S::cancelled, "cancelled"},
        {S::replaced, "replaced"},
    });
}

} // namespace CapabilityFront
