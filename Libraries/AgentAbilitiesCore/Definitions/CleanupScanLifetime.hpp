#pragma once

#include <Platform/Foundation/Date.hpp>

namespace AgentAbilitiesCore {

/// How long a stored scan may be acted on.
struct CleanupScanLifetime {
    CleanupScanLifetime() = delete;

    /// Thirty minutes, in seconds.
    static constexpr double duration = 1800;

    /// `now` lies more than `duration` after `scannedAt`; exactly `duration`, or a `now` before `scannedAt`, is not.
    [[nodiscard]] static bool hasExpired(Platform::Foundation::Date scannedAt, Platform::Foundation::Date now) {
        return now.timeIntervalSince(scannedAt) > duration;
    }
};

} // namespace AgentAbilitiesCore
