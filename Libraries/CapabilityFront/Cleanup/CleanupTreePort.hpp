#pragma once

#include <CapabilityFront/Cleanup/CleanupLevelReading.hpp>
#include <CapabilityFront/Cleanup/CleanupLevelReport.hpp>
#include <CapabilityFront/Cleanup/CleanupScanReport.hpp>
#include <CapabilityFront/Cleanup/CleanupScanSettings.hpp>
#include <CapabilityFront/Cleanup/CleanupSelectionChange.hpp>
#include <CapabilityFront/Cleanup/CleanupSelectionReport.hpp>
#include <CapabilityFront/Cleanup/CleanupStoredScan.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeItems.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeLevel.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeMoveResult.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeSelection.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeView.hpp>

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// How the cleanup capability handlers reach the host's cleaning engine. Every operation blocks until the engine
/// answers and is called from a task; any number may run at once, so an implementation guards its own state.
/// Nothing throws: fallible operations answer their failure as a value. The seven pure operations are required;
/// the others answer their defaults. An implementation that overrides one overload of `scan`, `clean` or `level`
/// adds `using CleanupTreePort::scan;` (and `clean`, `level`) to keep the others.
class CleanupTreePort {
public:
    template <typename T> using Result = std::expected<T, AgentAbilitiesCore::CapabilityFailure>;
    /// May be called any number of times, from any thread.
    using ProgressSink = std::function<void(const AgentAbilitiesCore::CapabilityProgress&)>;
    using Categories = std::vector<AgentAbilitiesCore::CleanupTreeCategory>;

    virtual ~CleanupTreePort() = default;

    /// A new scan of `categories`, narrowed by `filters`.
    [[nodiscard]] virtual Result<CleanupTreeScan> scan(const Categories& categories, CleanupTreeItems items,
                                                       const CleanupTreeFilters& filters,
                                                       const ProgressSink& progress) = 0;
    /// The filtered scan, settings dropped.
    [[nodiscard]] virtual Result<CleanupTreeScan> scan(const Categories& categories, CleanupTreeItems items,
                                                       const CleanupTreeFilters& filters,
                                                       const CleanupScanSettings& settings,
                                                       const ProgressSink& progress);
    /// One level: the top when `nodeID` is none.
    [[nodiscard]] virtual Result<CleanupTreeLevel> level(const std::string& scanID,
                                                         const std::optional<std::string>& nodeID) = 0;
    /// Ticks and unticks nodes; answers the scan after the change.
    [[nodiscard]] virtual Result<CleanupTreeScan> select(const std::string& scanID,
                                                         const std::vector<std::string>& select,
                                                         const std::vector<std::string>& deselect) = 0;
    /// Resets the selection to the engine's recommendation.
    [[nodiscard]] virtual Result<CleanupTreeScan> selectRecommended(const std::string& scanID) = 0;
    /// The stored scan with its current selection and totals.
    [[nodiscard]] virtual Result<CleanupTreeScan> scan(const std::string& scanID) = 0;
    [[nodiscard]] virtual Result<CleanupTreeSelection> selection(const std::string& scanID) = 0;
    /// Running apps whose items are selected. Default: none.
    [[nodiscard]] virtual std::vector<std::string> openApps(const std::string& scanID);
    /// Default: false.
    [[nodiscard]] virtual bool hasExpired(const std::string& scanID);
    /// The engine no longer keeps the scan. Default: false.
    [[nodiscard]] virtual bool wasLetGo(const std::string& scanID);
    /// Cleans the current selection, which must still have `expectedVersion`.
    [[nodiscard]] virtual Result<CleanupTreeCleanResult>
    clean(const std::string& scanID, const std::string& expectedVersion, const ProgressSink& progress) = 0;
    /// The plain clean, the flag dropped.
    [[nodiscard]] virtual Result<CleanupTreeCleanResult> clean(const std::string& scanID,
                                                               const std::string& expectedVersion,
                                                               bool acceptsUserConfirmedGroups,
                                                               const ProgressSink& progress);
    /// Default: `CleanupTreeMoveResult::notMovedHere`.
    [[nodiscard]] virtual Result<CleanupTreeMoveResult>
    move(const std::string& scanID, const std::vector<std::string>& nodeIDs, CleanupTreeMoveDestination destination);
    /// Default: `ChatFailure::moduleMissing`.
    [[nodiscard]] virtual Result<CleanupScanReport> scanReport(const std::string& scanID,
                                                               const std::optional<CleanupTreeFilter>& filter,
                                                               AgentAbilitiesCore::CleanupTreeView view);
    /// Default: none.
    [[nodiscard]] virtual std::vector<CleanupStoredScan> storedScans();
    /// Default: `ChatFailure::moduleMissing`.
    [[nodiscard]] virtual Result<CleanupSelectionReport> changeSelection(const std::string& scanID,
                                                                         const CleanupSelectionChange& change);
    /// Default: `ChatFailure::moduleMissing`.
    [[nodiscard]] virtual Result<CleanupLevelReport>
    level(const std::string& scanID, const std::optional<std::string>& nodeID, const CleanupLevelReading& reading);
    /// The title the chat shows for an outcome. Default: the title itself.
    [[nodiscard]] virtual std::string moduleTitle(const std::string& outcomeTitle);

    /// The filtered scan with no filters.
    [[nodiscard]] Result<CleanupTreeScan> scan(const Categories& categories, CleanupTreeItems items,
                                               const ProgressSink& progress);
};

} // namespace CapabilityFront
