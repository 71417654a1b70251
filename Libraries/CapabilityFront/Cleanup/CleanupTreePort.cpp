/*
 * Supplies the default answers for the port's optional operations, so an implementation has to
 * write only the pure ones. Richer overloads of `scan` and `clean` forward to the plain ones and
 * drop the extra argument. The other defaults never reach an engine: they answer with an empty
 * list, false, the given text or a failure value.
 */
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>

namespace CapabilityFront {

CleanupTreePort::Result<CleanupTreeScan> CleanupTreePort::scan(const Categories& categories, CleanupTreeItems items,
                                                               const CleanupTreeFilters& filters,
                                                               const CleanupScanSettings&,
                                                               const ProgressSink& progress) {
    // Virtual call with four arguments, so it lands in the implementation's filtered scan. The
    // settings are lost without notice; an implementation that honours them has to override this
    // overload.
    return scan(categories, items, filters, progress);
}

std::vector<std::string> CleanupTreePort::openApps(const std::string&) {
    return {};
}

bool CleanupTreePort::hasExpired(const std::string&) {
    // Without an override, no scan is ever reported as expired, whatever its identifier.
    return false;
}

bool CleanupTreePort::wasLetGo(const std::string&) {
    return false;
}

CleanupTreePort::Result<CleanupTreeCleanResult> CleanupTreePort::clean(const std::string& scanID,
                                                                       const std::string& expectedVersion, bool,
                                                                       const ProgressSink& progress) {
    // The flag goes no further, but `expectedVersion` is still passed on for the implementation to
    // check.
    return clean(scanID, expectedVersion, progress);
}

CleanupTreePort::Result<CleanupTreeMoveResult>
CleanupTreePort::move(const std::string&, const std::vector<std::string>&, CleanupTreeMoveDestination) {
    // Copies the shared failure into the result; the destination and nodes are not looked at.
    return std::unexpected(CleanupTreeMoveResult::notMovedHere());
}

CleanupTreePort::Result<CleanupScanReport> CleanupTreePort::scanReport(const std::string&,
                                                                       const std::optional<CleanupTreeFilter>&,
                                                                       AgentAbilitiesCore::CleanupTreeView) {
    // A failure rather than an empty report, so callers can tell an unsupported operation from a
    // scan that found nothing.
    return std::unexpected(ChatFailure::moduleMissing());
}

std::vector<CleanupStoredScan> CleanupTreePort::storedScans() {
    return {};
}

CleanupTreePort::Result<CleanupSelectionReport> CleanupTreePort::changeSelection(const std::string&,
                                                                                 const CleanupSelectionChange&) {
    return std::unexpected(ChatFailure::moduleMissing());
}

CleanupTreePort::Result<CleanupLevelReport>
CleanupTreePort::level(const std::string&, const std::optional<std::string>&, const CleanupLevelReading&) {
    // Only the overload with a reading has this default; the two-argument `level` is pure and is
    // not used as a fallback.
    return std::unexpected(ChatFailure::moduleMissing());
}

std::string CleanupTreePort::moduleTitle(const std::string& outcomeTitle) {
    return outcomeTitle;
}

CleanupTreePort::Result<CleanupTreeScan> CleanupTreePort::scan(const Categories& categories, CleanupTreeItems items,
                                                               const ProgressSink& progress) {
    // Not virtual itself: it calls the filtered scan directly with `none()`, bypassing the
    // overload with settings. Overriding the filtered scan therefore changes this one too.
    return scan(categories, items, CleanupTreeFilters::none(), progress);
}

} // namespace CapabilityFront
