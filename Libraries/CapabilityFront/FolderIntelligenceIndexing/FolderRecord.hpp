#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/EventCounters.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderScanRecord.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace CapabilityFront {

/// One indexed folder as the index holds it.
class FolderRecord {
public:
    FolderRecord(std::int64_t id, std::optional<std::int64_t> parentID, FolderScanRecord scan, std::string anchorPath,
                 EventCounters lifetimeCounters, std::optional<std::int64_t> firstEventAt,
                 std::optional<std::int64_t> lastEventAt, std::optional<Platform::Foundation::Date> lastScannedAt,
                 std::int64_t lifetimeSizeDeltaBytes);

    /// The row id, stable while the folder stays indexed.
    [[nodiscard]] std::int64_t id() const { return id_; }
    /// Absent when the parent folder is not indexed.
    [[nodiscard]] const std::optional<std::int64_t>& parentID() const { return parentID_; }
    /// The last stored walk.
    [[nodiscard]] const FolderScanRecord& scan() const { return scan_; }
    /// Counters of the buckets already folded away by retention.
    [[nodiscard]] const EventCounters& lifetimeCounters() const { return lifetimeCounters_; }
    [[nodiscard]] std::int64_t lifetimeSizeDeltaBytes() const { return lifetimeSizeDeltaBytes_; }
    /// Start of the earliest bucket with activity.
    [[nodiscard]] const std::optional<std::int64_t>& firstEventAt() const { return firstEventAt_; }
    /// Start of the latest bucket with activity.
    [[nodiscard]] const std::optional<std::int64_t>& lastEventAt() const { return lastEventAt_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastScannedAt() const { return lastScannedAt_; }
    /// The anchor the folder is grouped under, in canonical home form.
    [[nodiscard]] const std::string& anchorPath() const { return anchorPath_; }

    friend bool operator==(const FolderRecord& a, const FolderRecord& b);

private:
    std::int64_t id_;
    std::optional<std::int64_t> parentID_;
    FolderScanRecord scan_;
    EventCounters lifetimeCounters_;
    std::int64_t lifetimeSizeDeltaBytes_;
    std::optional<std::int64_t> firstEventAt_;
    std::optional<std::int64_t> lastEventAt_;
    std::optional<Platform::Foundation::Date> lastScannedAt_;
    std::string anchorPath_;
};

} // namespace CapabilityFront
