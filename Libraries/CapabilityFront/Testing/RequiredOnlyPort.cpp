/*
 * Records the calls made to a port and answers each with a small fixed result, so that a test can
 * compare the log with what it expects. Every operation first appends a Call under the mutex; the
 * two that take a progress sink then report to it, and the answer is built last. No scan is kept
 * between calls: an operation given a scan ID just echoes it.
 */
#include <CapabilityFront/Testing/RequiredOnlyPort.hpp>

namespace CapabilityFront {

namespace {

void report(const CleanupTreePort::ProgressSink& progress) {
    // A sink may be empty; it is then skipped instead of called.
    if (progress) {
        progress(AgentAbilitiesCore::CapabilityProgress(0.5));
    }
}

CleanupTreeScan emptyScan(std::string scanID) {
    CleanupTreeScan scan;
    scan.scanID = std::move(scanID);
    return scan;
}

} // namespace

std::vector<RequiredOnlyPort::Call> RequiredOnlyPort::calls() const {
    // The copy is made under the lock, so a test can go through it while other threads still log.
    const std::scoped_lock lock(mutex_);
    return calls_;
}

void RequiredOnlyPort::log(Call call) {
    const std::scoped_lock lock(mutex_);
    calls_.push_back(std::move(call));
}

CleanupTreePort::Result<CleanupTreeScan> RequiredOnlyPort::scan(const Categories& categories, CleanupTreeItems items,
                                                                const CleanupTreeFilters& filters,
                                                                const ProgressSink& progress) {
    // log has released the mutex before the sink runs, so a sink may read calls() without a
    // deadlock and finds this call already there.
    log({.operation = "scan", .categories = categories, .items = items, .filters = filters});
    report(progress);
    return emptyScan("scanned");
}

CleanupTreePort::Result<CleanupTreeLevel> RequiredOnlyPort::level(const std::string& scanID,
                                                                  const std::optional<std::string>& nodeID) {
    log({.operation = "level", .scanID = scanID, .nodeID = nodeID});
    return CleanupTreeLevel{.scanID = scanID};
}

CleanupTreePort::Result<CleanupTreeScan>
RequiredOnlyPort::select(const std::string& scanID, const std::vector<std::string>&, const std::vector<std::string>&) {
    log({.operation = "select", .scanID = scanID});
    return emptyScan(scanID);
}

CleanupTreePort::Result<CleanupTreeScan> RequiredOnlyPort::selectRecommended(const std::string& scanID) {
    log({.operation = "selectRecommended", .scanID = scanID});
    return emptyScan(scanID);
}

CleanupTreePort::Result<CleanupTreeScan> RequiredOnlyPort::scan(const std::string& scanID) {
    // Logged as storedScan to tell this overload from the one that takes categories, which logs
    // scan.
    log({.operation = "storedScan", .scanID = scanID});
    return emptyScan(scanID);
}

CleanupTreePort::Result<CleanupTreeSelection> RequiredOnlyPort::selection(const std::string& scanID) {
    log({.operation = "selection", .scanID = scanID});
    return CleanupTreeSelection{scanID, "", {}};
}

CleanupTreePort::Result<CleanupTreeCleanResult>
RequiredOnlyPort::clean(const std::string& scanID, const std::string& expectedVersion, const ProgressSink& progress) {
    log({.operation = "clean", .scanID = scanID, .expectedVersion = expectedVersion});
    report(progress);
    CleanupTreeCleanResult result;
    result.scanID = scanID;
    result.freed = 42;
    return result;
}

} // namespace CapabilityFront
