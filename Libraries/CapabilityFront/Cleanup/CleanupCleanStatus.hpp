#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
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

/// How the engine says a clean ended: stopped, whatever failed; else partly or not cleaned when a node failed or
/// an outcome did not succeed, by whether anything was freed; else cleaned, also with nothing freed. Never
/// cancelled or replaced: those are the card's.
[[nodiscard]] CleanupCleanStatus cleanStatus(const CleanupTreeCleanResult& result);

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupCleanStatus> {
    std::size_t operator()(CapabilityFront::CleanupCleanStatus status) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(status));
    }
};
