#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform::ModuleKit {

/// What the host's tool bench tells a flow about the tool it opened.
struct ToolboxFlowContext {
    /// Whether the user marked the tool as a favourite.
    bool isFavorite = false;
    friend bool operator==(const ToolboxFlowContext&, const ToolboxFlowContext&) = default;
};

/// Takes the tool bench's context; the host's toolbox flow sets it before the flow starts.
class ToolboxContextReceiving {
public:
    virtual ~ToolboxContextReceiving() = default;

    [[nodiscard]] virtual std::optional<ToolboxFlowContext> toolboxContext() const = 0;
    virtual void setToolboxContext(std::optional<ToolboxFlowContext> context) = 0;
};

/// The scan flow's analytics: a scan started.
class ScanProcessTrackerType {
public:
    virtual ~ScanProcessTrackerType() = default;

    virtual void trackScanStart() = 0;
};

/// The results screen's analytics.
class ScanResultsScreenTrackerType {
public:
    virtual ~ScanResultsScreenTrackerType() = default;

    virtual void trackRescanClicked() = 0;
    virtual void trackReviewDetails(const std::string& name, const std::string& value) = 0;
    virtual void trackSearchClicked() = 0;
};

/// The data-manager screen's analytics: categories, filters, groups, sorting and selection.
class ModuleDataManagerAnalyticsTrackerType {
public:
    virtual ~ModuleDataManagerAnalyticsTrackerType() = default;

    virtual void trackOptionSelected(const std::string& name, const std::string& group) = 0;
    virtual void trackCategorySelected(const std::string& name) = 0;
    virtual void trackFilterGroupSelected(const std::string& name, const std::string& size) = 0;
    virtual void trackGroupFilterCellSelected(const std::string& name, std::int64_t count) = 0;
    virtual void trackGroupCellSelected(const std::string& name, const std::string& size) = 0;
    virtual void trackCleanOrStartFromTile(const std::string& name, const std::string& value) = 0;
    virtual void trackClickBackFromDataManager() = 0;
    virtual void trackSortBySelected(const std::string& order, const std::string& key) = 0;
    virtual void trackSelectionValue(const std::string& name, const std::optional<std::string>& category,
                                     const std::string& value) = 0;
    virtual void trackDropdownClicked(std::int64_t count) = 0;
};

/// The clean-complete screen's analytics.
class CleanupCompleteScreenTrackerType {
public:
    virtual ~CleanupCompleteScreenTrackerType() = default;

    virtual void trackDone() = 0;
    virtual void trackReviewRemainingItems() = 0;
    virtual void trackStartOver() = 0;
    virtual void trackManualReview() = 0;
};

/// The clean log screen's analytics.
class ViewLogScreenTrackerType {
public:
    virtual ~ViewLogScreenTrackerType() = default;

    virtual void trackViewLog(bool hasIssues) = 0;
    virtual void trackHideLog() = 0;
    virtual void trackLogScreenDone() = 0;
    virtual void trackLogScreenReviewRemainingItems() = 0;
};

/// The scan flow's non-functional telemetry: scans started and completed.
class ScanProcessNFRTrackerType {
public:
    virtual ~ScanProcessNFRTrackerType() = default;

    virtual void trackScanStart() = 0;
    /// Once per scan, when it completes ("ok", no reason) or is stopped. `size`: megabytes found; `foundItems`:
    /// items found; `reason`: the stop's code.
    virtual void trackScanCompleted(const std::string& status, std::optional<std::int64_t> reason,
                                    std::optional<std::uint64_t> size, std::optional<std::int64_t> foundItems) = 0;
};

} // namespace Platform::ModuleKit
