#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace CapabilityFront {

/// A root folder under which the index scans and replays events.
class MonitoredRootRecord {
public:
    MonitoredRootRecord(std::string path, bool isEnabled, bool needsRescan,
                        std::optional<Platform::Foundation::Date> firstIndexedAt);

    [[nodiscard]] const std::string& path() const { return path_; }
    /// Only enabled roots are scanned and marked for rescan.
    [[nodiscard]] bool isEnabled() const { return isEnabled_; }
    [[nodiscard]] bool needsRescan() const { return needsRescan_; }
    /// Kept from the first write.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& firstIndexedAt() const { return firstIndexedAt_; }

    friend bool operator==(const MonitoredRootRecord& a, const MonitoredRootRecord& b);

private:
    std::string path_;
    bool isEnabled_;
    bool needsRescan_;
    std::optional<Platform::Foundation::Date> firstIndexedAt_;
};

} // namespace CapabilityFront
