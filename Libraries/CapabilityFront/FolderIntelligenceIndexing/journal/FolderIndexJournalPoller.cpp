/*
 * Runs one poll as a fixed sequence: pick the roots, check that the history is the one the
 * checkpoint belongs to, replay it into an aggregator, store the rescan marks, append the counters
 * with the new checkpoint, then delete and re-read folders. The marks come before the checkpoint
 * because the checkpoint decides what the next poll replays. A poll ends early without roots or a
 * checkpoint, after a change of history, or when the database calls the checkpoint stale.
 * Cancellation leaves through `IndexWorkCancelled`.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FolderIndexJournalPoller.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseError.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabaseType.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalReading.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexRunGuard.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkCancelled.hpp>

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

namespace CapabilityFront {

namespace {

// The test for "/" keeps siblings apart: "/h/ab" starts with "/h/a" but is not under it. `folder`
// is expected without a trailing slash.
bool isStrictlyUnder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// Looks up each parent instead of scanning the set: "/a/b/c" tries "/a/b", then "/a". Neither the
// path itself nor "/" is tried.
bool isUnderAny(const std::string& path, const std::unordered_set<std::string>& folders) {
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (folders.contains(path.substr(0, slash))) {
            return true;
        }
    }
    return false;
}

// A parent sorts before everything below it, which the deletion loop in `poll` needs in order to
// skip the descendants of a deleted folder.
std::vector<std::string> sorted(const std::unordered_set<std::string>& paths) {
    std::vector<std::string> list(paths.begin(), paths.end());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

// Members are initialised in the order of their declaration: the default policy reads
// `homeDirectoryPath_`, and `statReader_` takes `fileSystem_` and `policy_`, so these have to stay
// declared before their users.
FolderIndexJournalPoller::FolderIndexJournalPoller(std::shared_ptr<FolderIndexDatabaseType> database,
                                                   std::shared_ptr<FSEventsJournalReading> journal,
                                                   std::shared_ptr<const FolderFileSystem> fileSystem,
                                                   std::optional<std::string> homeDirectoryPath,
                                                   std::shared_ptr<IndexPathPolicy> policy, Clock now,
                                                   JournalEventAggregator::FileSizeProvider fileSizeProvider)
    : database_(std::move(database)), journal_(std::move(journal)),
      fileSystem_(fileSystem ? std::move(fileSystem) : std::make_shared<FolderFileSystem>()),
      homeDirectoryPath_(homeDirectoryPath ? std::move(*homeDirectoryPath) : realHomeDirectoryPath()),
      policy_(policy ? std::move(policy)
                     : std::make_shared<IndexPathPolicy>(homeDirectoryPath_, std::nullopt,
                                                         [] { return std::vector<std::string>{}; })),
      statReader_{fileSystem_, policy_}, now_(std::move(now)), fileSizeProvider_(std::move(fileSizeProvider)) {}

// Exclusion is tested first and drops the path. The atomic folder is tested before git internals,
// so a git path inside an atomic folder still yields that folder. An empty result means that
// nothing is marked for the path.
std::optional<std::string> FolderIndexJournalPoller::subtreeToRescan(const std::string& path) const {
    if (policy_->isExcluded(path)) {
        return std::nullopt;
    }
    if (auto atomic = policy_->atomicAncestorOrSelf(path)) {
        return atomic;
    }
    if (IndexPathPolicy::isGitInternal(path)) {
        return std::nullopt;
    }
    return path;
}

FolderIndexJournalPoller::PollOutcome FolderIndexJournalPoller::poll(const CancellationCheck& isCancelled) {
    const std::string& home = policy_->homeDirectoryPath();
    std::vector<std::string> rootPaths;
    for (const MonitoredRootRecord& root : database_->monitoredRoots()) {
        if (root.isEnabled() && (root.path() == home || isStrictlyUnder(root.path(), home))) {
            rootPaths.push_back(root.path());
        }
    }
    if (rootPaths.empty()) {
        return {};
    }
    std::optional<FolderIndexCheckpoint> checkpoint = database_->checkpoint();
    if (!checkpoint) {
        return {}; // the scanner stores the first checkpoint
    }

    // Stays alive until `poll` returns or throws, so it spans all the work below.
    IndexRunGuard run(*policy_, rootPaths);
    if (isCancelled()) {
        throw IndexWorkCancelled();
    }
    std::string volumeUUID = journal_->volumeUUID(homeDirectoryPath_);
    if (volumeUUID != checkpoint->volumeUUID()) {
        // Another history: nothing since the checkpoint can be replayed, so every root is rescanned.
        for (const std::string& root : rootPaths) {
            database_->setNeedsRescan(true, root);
        }
        // The roots are marked before the checkpoint moves to the new history. If a step fails in
        // between, the old identifier is still stored and the next poll comes through this branch
        // again.
        FolderIndexCheckpoint advanced(volumeUUID, journal_->currentEventID());
        database_->appendEventBuckets({}, advanced);
        database_->setLastJournalPollAt(now_());
        PollOutcome outcome;
        outcome.rootsMarkedForRescan = rootPaths;
        outcome.advancedTo = std::move(advanced);
        return outcome;
    }

    // Taken once, so that counters, deletions and updates share one bucket even if the clock
    // passes a bucket boundary during the poll.
    const std::int64_t epoch = eventBucketEpoch(now_());
    JournalEventAggregator aggregator(rootPaths, epoch, policy_, fileSizeProvider_);
    std::ptrdiff_t replayed = 0;
    std::uint64_t lastEventID =
        journal_->replayEvents(rootPaths, checkpoint->lastEventID(), [&](const FSEventsJournalRecord& record) {
            ++replayed;
            aggregator.ingest(record);
        });
    JournalAggregation aggregation = aggregator.finish();
    // The last check before the writes: cancelling here leaves the checkpoint where it was, so the
    // next poll replays the same events.
    if (isCancelled()) {
        throw IndexWorkCancelled();
    }

    std::set<std::string> rootsToRescan;
    std::vector<std::string> subtrees;
    if (aggregation.sawEventIDsWiped) {
        rootsToRescan.insert(rootPaths.begin(), rootPaths.end());
    }
    // An invalidated path affects a root in either direction: when it is the root, lies inside it
    // or lies above it.
    for (const std::string& path : aggregation.invalidatedPaths) {
        for (const std::string& root : rootPaths) {
            if (root == path || isStrictlyUnder(path, root) || isStrictlyUnder(root, path)) {
                rootsToRescan.insert(root);
            }
        }
    }
    // A path inside a root costs only a subtree; one at or above a root costs the whole root. With
    // the root "/h/a", "/h/a/b" marks a subtree while "/h" marks "/h/a".
    for (const std::string& path : aggregation.mustScanPaths) {
        auto containing = std::find_if(rootPaths.begin(), rootPaths.end(),
                                       [&](const std::string& root) { return isStrictlyUnder(path, root); });
        if (containing != rootPaths.end()) {
            if (auto subtree = subtreeToRescan(path)) {
                subtrees.push_back(std::move(*subtree));
            }
        } else {
            for (const std::string& root : rootPaths) {
                if (root == path || isStrictlyUnder(root, path)) {
                    rootsToRescan.insert(root);
                }
            }
        }
    }
    // Only the outermost subtrees stay.
    std::sort(subtrees.begin(), subtrees.end());
    subtrees.erase(std::unique(subtrees.begin(), subtrees.end()), subtrees.end());
    {
        // The set owns copies because `erase_if` moves strings within the vector while the test
        // runs. From "/h/a", "/h/a/b" and "/h/c", the middle one goes.
        std::unordered_set<std::string> all(subtrees.begin(), subtrees.end());
        std::erase_if(subtrees, [&](const std::string& subtree) { return isUnderAny(subtree, all); });
    }
    // Exactly 50 subtrees are kept; with 51, the list is emptied and each root that contains one
    // of them is marked instead.
    if (subtrees.size() > maximumSubtreesPerPoll) {
        for (const std::string& root : rootPaths) {
            if (std::any_of(subtrees.begin(), subtrees.end(),
                            [&](const std::string& subtree) { return isStrictlyUnder(subtree, root); })) {
                rootsToRescan.insert(root);
            }
        }
        subtrees.clear();
    }
    {
        // A marked root is rescanned as a whole, so subtrees below it would be repeated work.
        std::unordered_set<std::string> roots(rootsToRescan.begin(), rootsToRescan.end());
        std::erase_if(subtrees, [&](const std::string& subtree) { return isUnderAny(subtree, roots); });
    }
    std::vector<std::string> markedRoots(rootsToRescan.begin(), rootsToRescan.end());
    for (const std::string& root : markedRoots) {
        database_->setNeedsRescan(true, root);
    }
    // Both kinds of mark are stored before the checkpoint advances. After a failure in between,
    // the events are replayed and the marks set again instead of being lost.
    database_->addSubtreesNeedingRescan(subtrees);

    FolderIndexCheckpoint advanced(volumeUUID, lastEventID);
    try {
        database_->appendEventBuckets(aggregation.deltas, advanced);
    } catch (const FolderIndexDatabaseError& error) {
        if (error.kind() != FolderIndexDatabaseError::Kind::staleCheckpoint) {
            throw;
        }
        // The replayed position was refused, so the journal's current one takes its place. This
        // poll's deletions and folder refreshes are skipped, and every root is reported for
        // rescan.
        FolderIndexCheckpoint rebased(volumeUUID, journal_->currentEventID());
        database_->rebaseCheckpoint(rebased);
        database_->setLastJournalPollAt(now_());
        PollOutcome outcome;
        outcome.replayedEventCount = replayed;
        outcome.rootsMarkedForRescan = rootPaths;
        outcome.advancedTo = std::move(rebased);
        return outcome;
    }

    std::unordered_set<std::string> deleted;
    for (const std::string& path : sorted(aggregation.removedDirectoryPaths)) {
        // Roots stay in the index even when their directory was removed, and a folder below one
        // already deleted needs no call of its own.
        if (std::find(rootPaths.begin(), rootPaths.end(), path) != rootPaths.end() || isUnderAny(path, deleted)) {
            continue;
        }
        database_->deleteSubtree(path, epoch);
        deleted.insert(path);
    }
    if (isCancelled()) {
        throw IndexWorkCancelled();
    }

    std::vector<FolderScanRecord> records;
    // Cancellation inside the loop sets a flag instead of throwing, so that the folders read so
    // far still reach `upsertFolders`.
    bool cancelled = false;
    for (const std::string& path : sorted(aggregation.changedFolderPaths)) {
        if (isCancelled()) {
            cancelled = true;
            break;
        }
        if (deleted.contains(path) || isUnderAny(path, deleted)) {
            continue;
        }
        try {
            if (auto record = statReader_.record(path, isCancelled)) {
                records.push_back(std::move(*record));
            } else {
                // No record means the folder no longer belongs in the index, so its whole subtree
                // is dropped.
                database_->deleteSubtree(path, epoch);
            }
        } catch (const IndexWorkCancelled&) {
            // This handler has to stand before the catch-all, which would otherwise swallow the
            // cancellation and carry on with the next folder.
            cancelled = true;
            break;
        } catch (...) {
            // One folder that cannot be read or deleted is left for the next poll or scan.
        }
    }
    (void)database_->upsertFolders(records, now_(), epoch);
    // Thrown before the poll time is stored, so a cancelled poll does not count as the last one.
    if (cancelled) {
        throw IndexWorkCancelled();
    }
    database_->setLastJournalPollAt(now_());

    PollOutcome outcome;
    outcome.replayedEventCount = replayed;
    outcome.bucketDeltaCount = static_cast<std::ptrdiff_t>(aggregation.deltas.size());
    // Counts the folders read successfully; those deleted or skipped in the loop are not included.
    outcome.refreshedFolderCount = static_cast<std::ptrdiff_t>(records.size());
    outcome.rootsMarkedForRescan = std::move(markedRoots);
    outcome.subtreesMarkedForRescan = std::move(subtrees);
    outcome.advancedTo = std::move(advanced);
    return outcome;
}

} // namespace CapabilityFront
