#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexScanner.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseType.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalReading.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexRunGuard.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkCancelled.hpp>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace CapabilityFront {

namespace {

bool isStrictlyUnder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

/// Whether `path` or one of its ancestors is in `set`.
bool isAtOrUnderAny(const std::string& path, const std::unordered_set<std::string>& set) {
    if (set.empty()) {
        return false;
    }
    if (set.contains(path)) {
        return true;
    }
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (set.contains(path.substr(0, slash))) {
            return true;
        }
    }
    return false;
}

bool isUnderAny(const std::string& path, const std::unordered_set<std::string>& set) {
    if (set.empty()) {
        return false;
    }
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (set.contains(path.substr(0, slash))) {
            return true;
        }
    }
    return false;
}

} // namespace

FolderIndexScanner::FolderIndexScanner(std::shared_ptr<FolderIndexDatabaseType> database,
                                       std::shared_ptr<FSEventsJournalReading> journal,
                                       std::shared_ptr<const FolderFileSystem> fileSystem,
                                       std::optional<std::string> homeDirectoryPath,
                                       std::shared_ptr<IndexPathPolicy> policy, std::ptrdiff_t batchSize, Clock now)
    : database_(std::move(database)), journal_(std::move(journal)),
      fileSystem_(fileSystem ? std::move(fileSystem) : std::make_shared<FolderFileSystem>()),
      homeDirectoryPath_(homeDirectoryPath ? std::move(*homeDirectoryPath) : realHomeDirectoryPath()),
      policy_(policy ? std::move(policy)
                     : std::make_shared<IndexPathPolicy>(homeDirectoryPath_, std::nullopt,
                                                         [] { return std::vector<std::string>{}; })),
      statReader_{fileSystem_, policy_}, batchSize_(static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, batchSize))),
      now_(std::move(now)) {}

FolderIndexScanner::ScanOutcome FolderIndexScanner::scan(Scope scope, const CancellationCheck& isCancelled) {
    std::vector<MonitoredRootRecord> enabled;
    for (MonitoredRootRecord& root : database_->monitoredRoots()) {
        if (root.isEnabled() && policy_->allowsRoot(root.path())) {
            enabled.push_back(std::move(root));
        }
    }
    std::vector<std::string> enabledPaths;
    for (const MonitoredRootRecord& root : enabled) {
        enabledPaths.push_back(root.path());
    }
    if (scope == Scope::subtreesNeedingRescan) {
        return scanSubtrees(enabledPaths, isCancelled);
    }
    std::vector<MonitoredRootRecord> toScan;
    for (const MonitoredRootRecord& root : enabled) {
        if (scope == Scope::allEnabledRoots || root.needsRescan()) {
            toScan.push_back(root);
        }
    }
    if (toScan.empty()) {
        return {};
    }

    IndexRunGuard run(*policy_, enabledPaths);
    // Taken before the walk: every change made during or after it has a later identifier.
    std::uint64_t eventID = journal_->currentEventID();
    std::string volumeUUID = journal_->volumeUUID(homeDirectoryPath_);
    std::int64_t epoch = eventBucketEpoch(now_());

    ScanOutcome outcome;
    for (const MonitoredRootRecord& root : toScan) {
        if (isCancelled()) {
            throw IndexWorkCancelled();
        }
        if (!fileSystem_->isReadable(root.path())) {
            database_->setNeedsRescan(true, root.path());
            continue;
        }
        outcome.scannedRootPaths.push_back(root.path());
        Walk state;
        if (root.firstIndexedAt()) {
            state.sizeDeltaBucket = epoch; // the first indexing of a root is no change of size
        }
        walk(root.path(), true, state, isCancelled);
        flush(state);
        outcome.folderRowCount += static_cast<std::ptrdiff_t>(state.seen.size());
        auto pruned = prune(root.path(), true, state);
        outcome.prunedSubtreePaths.insert(outcome.prunedSubtreePaths.end(), pruned.begin(), pruned.end());
        database_->zeroMissingExtensionBytes(root.path());
        database_->setNeedsRescan(false, root.path());
        if (!root.firstIndexedAt()) {
            database_->upsertMonitoredRoot(MonitoredRootRecord(root.path(), root.isEnabled(), false, now_()));
        }
    }
    if (outcome.scannedRootPaths.empty()) {
        return {};
    }
    database_->setTrackingOriginIfAbsent(now_());
    database_->setLastFullScanAt(now_());
    database_->removeAllSubtreesNeedingRescan();
    if (!database_->resolveCheckpoint(volumeUUID)) {
        database_->appendEventBuckets({}, FolderIndexCheckpoint(volumeUUID, eventID));
    }
    return outcome;
}

FolderIndexScanner::ScanOutcome FolderIndexScanner::scanSubtrees(const std::vector<std::string>& rootPaths,
                                                                 const CancellationCheck& isCancelled) {
    std::vector<std::string> subtrees = database_->subtreesNeedingRescan();
    if (subtrees.empty()) {
        return {};
    }
    IndexRunGuard run(*policy_, rootPaths);
    std::int64_t epoch = eventBucketEpoch(now_());
    ScanOutcome outcome;
    std::unordered_set<std::string> handled;
    for (const std::string& subtree : subtrees) {
        if (isCancelled()) {
            throw IndexWorkCancelled();
        }
        bool covered = isUnderAny(subtree, handled);
        bool underRoot = std::any_of(rootPaths.begin(), rootPaths.end(),
                                     [&](const std::string& root) { return isStrictlyUnder(subtree, root); });
        if (underRoot && !covered) {
            if (fileSystem_->hasVanished(subtree)) {
                database_->deleteSubtree(subtree, epoch);
                outcome.prunedSubtreePaths.push_back(subtree);
            } else if (fileSystem_->isReadable(subtree)) {
                Walk state;
                state.sizeDeltaBucket = epoch;
                walk(subtree, false, state, isCancelled);
                flush(state);
                outcome.folderRowCount += static_cast<std::ptrdiff_t>(state.seen.size());
                auto pruned = prune(subtree, false, state);
                outcome.prunedSubtreePaths.insert(outcome.prunedSubtreePaths.end(), pruned.begin(), pruned.end());
                database_->zeroMissingExtensionBytes(subtree);
            }
            outcome.scannedRootPaths.push_back(subtree);
            handled.insert(subtree);
        }
        database_->removeSubtreeNeedingRescan(subtree);
    }
    return outcome;
}

void FolderIndexScanner::walk(const std::string& top, bool isRoot, Walk& state, const CancellationCheck& isCancelled) {
    // Depth first, each folder before its children, as a recursive walk would go, without its stack depth.
    std::vector<std::pair<std::string, bool>> pending{{top, isRoot}};
    while (!pending.empty()) {
        auto [path, root] = std::move(pending.back());
        pending.pop_back();
        if (IndexPathPolicy::isGitInternal(path)) {
            continue;
        }
        if (policy_->isExcluded(path)) {
            // The host's own exclusions keep their rows; trash and the fixed locations lose them.
            if (policy_->isExcludedByRunExtras(path)) {
                state.spared.insert(path);
            }
            continue;
        }
        if (!root) {
            std::optional<FolderScanRecord> record;
            try {
                record = statReader_.record(path, isCancelled);
            } catch (const IndexWorkCancelled&) {
                throw;
            } catch (...) {
                state.spared.insert(path);
                continue;
            }
            if (!record) {
                continue;
            }
            state.seen.insert(path);
            state.batch.push_back(std::move(*record));
            if (state.batch.size() >= batchSize_) {
                if (isCancelled()) {
                    throw IndexWorkCancelled();
                }
                flush(state);
            }
            if (policy_->isAtomic(path)) {
                continue; // one record for the whole folder
            }
        }
        auto children = childFolders(path);
        if (!children) {
            state.spared.insert(path);
            continue;
        }
        for (auto child = children->rbegin(); child != children->rend(); ++child) {
            pending.emplace_back(std::move(*child), false);
        }
    }
}

std::optional<std::vector<std::string>> FolderIndexScanner::childFolders(const std::string& path) const {
    std::vector<std::string> children;
    try {
        fileSystem_->listDirectory(path, [&](std::string_view name, const FolderFileSystem::EntryValues* values) {
            if (values && values->isDirectory && !values->isSymbolicLink) {
                children.push_back(path + "/" + std::string(name));
            }
        });
    } catch (const std::filesystem::filesystem_error&) {
        return std::nullopt;
    }
    return children;
}

void FolderIndexScanner::flush(Walk& state) {
    if (state.batch.empty()) {
        return;
    }
    (void)database_->upsertFolders(state.batch, now_(), state.sizeDeltaBucket);
    state.batch.clear();
}

std::vector<std::string> FolderIndexScanner::prune(const std::string& top, bool isRoot, const Walk& state) {
    std::vector<std::string> paths;
    for (const FolderRecord& row : database_->folders(top)) {
        paths.push_back(row.scan().path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> pruned;
    std::unordered_set<std::string> prunedSet;
    for (const std::string& path : paths) {
        if ((isRoot && path == top) || state.seen.contains(path) || isAtOrUnderAny(path, state.spared) ||
            isUnderAny(path, prunedSet)) {
            continue;
        }
        database_->deleteSubtree(path, state.sizeDeltaBucket);
        pruned.push_back(path);
        prunedSet.insert(path);
    }
    return pruned;
}

} // namespace CapabilityFront
