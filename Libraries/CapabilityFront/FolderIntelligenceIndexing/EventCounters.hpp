#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>

namespace CapabilityFront {

/// Activity of one folder, within one six-hour bucket or folded over its pruned history. The only settable record.
struct EventCounters {
    /// Change kinds recorded.
    std::int64_t events = 0;
    /// Items created or modified.
    std::int64_t writes = 0;
    std::int64_t deletes = 0;
    std::int64_t renames = 0;
    /// Current file sizes of the items created or modified.
    std::int64_t bytesWritten = 0;

    [[nodiscard]] static constexpr EventCounters zero() { return {}; }

    friend constexpr EventCounters operator+(const EventCounters& a, const EventCounters& b) {
        return {a.events + b.events, a.writes + b.writes, a.deletes + b.deletes, a.renames + b.renames,
                a.bytesWritten + b.bytesWritten};
    }
    friend bool operator==(const EventCounters&, const EventCounters&) = default;
};

/// Length of an event bucket in seconds.
inline constexpr std::int64_t eventBucketSeconds = 21600;

/// The start of the six-hour bucket holding `moment`: its whole seconds since 1970 divided by 21600 in integer
/// arithmetic and multiplied back. Every bucket epoch of the index comes from here.
[[nodiscard]] std::int64_t eventBucketEpoch(Platform::Foundation::Date moment);

} // namespace CapabilityFront
