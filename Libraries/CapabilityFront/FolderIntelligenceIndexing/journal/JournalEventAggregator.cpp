#include <CapabilityFront/FolderIntelligenceIndexing/journal/JournalEventAggregator.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderKey.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <limits>

namespace CapabilityFront {

namespace {

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

void addInto(EventCounters& total, const EventCounters& more) {
    total.events = saturatingAdd(total.events, more.events);
    total.writes = saturatingAdd(total.writes, more.writes);
    total.deletes = saturatingAdd(total.deletes, more.deletes);
    total.renames = saturatingAdd(total.renames, more.renames);
    total.bytesWritten = saturatingAdd(total.bytesWritten, more.bytesWritten);
}

} // namespace

std::optional<std::int64_t> JournalEventAggregator::fileSize(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(status.st_size);
}

JournalEventAggregator::JournalEventAggregator(std::vector<std::string> monitoredRootPaths, std::int64_t bucketEpoch,
                                               std::shared_ptr<const IndexPathPolicy> policy,
                                               FileSizeProvider fileSizeProvider)
    : monitoredRootPaths_(std::move(monitoredRootPaths)), bucketEpoch_(bucketEpoch), policy_(std::move(policy)),
      fileSizeProvider_(fileSizeProvider ? std::move(fileSizeProvider) : FileSizeProvider(&fileSize)),
      homeAndRunRoots_(policy_->homeAndRunRootPaths()) {}

bool JournalEventAggregator::isHomeOrRunRoot(std::string_view path) const {
    return std::find(homeAndRunRoots_.begin(), homeAndRunRoots_.end(), path) != homeAndRunRoots_.end();
}

bool JournalEventAggregator::isAtOrUnderMonitoredRoot(const std::string& path) const {
    return std::any_of(monitoredRootPaths_.begin(), monitoredRootPaths_.end(), [&](const std::string& root) {
        return path == root || (path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/');
    });
}

std::optional<EventCounters> JournalEventAggregator::counters(const std::string& path, std::uint32_t flags) const {
    namespace F = JournalEventFlags;
    if ((flags & F::itemEventMask) == 0) {
        return std::nullopt;
    }
    EventCounters counters;
    counters.writes = (flags & F::writeMask) ? 1 : 0;
    counters.deletes = (flags & F::itemRemoved) ? 1 : 0;
    counters.renames = (flags & F::itemRenamed) ? 1 : 0;
    counters.events = std::max<std::int64_t>(1, counters.writes + counters.deletes + counters.renames);
    if (counters.writes == 1) {
        counters.bytesWritten = fileSizeProvider_(path).value_or(0);
    }
    return counters;
}

std::optional<std::string> JournalEventAggregator::atomicAncestorOrSelf(const std::string& path, bool isDirectory) {
    if (isHomeOrRunRoot(path) || !isAtOrUnderMonitoredRoot(path)) {
        return policy_->atomicAncestorOrSelf(path);
    }
    std::string_view folder = std::string_view(path).substr(0, path.rfind('/'));
    auto memo = atomicOfFolder_.find(folder);
    if (memo == atomicOfFolder_.end()) {
        std::string key(folder);
        auto answer = policy_->atomicAncestorOrSelf(key);
        memo = atomicOfFolder_.emplace(std::move(key), FolderMemo{std::move(answer), std::nullopt, nullptr}).first;
    }
    if (memo->second.atomic) {
        return memo->second.atomic;
    }
    // Below a root that is not the item itself, the walk ends at the item: atomic or not.
    bool atomic = isDirectory ? policy_->isAtomic(path) : FolderKey::hasBundleSuffix(path);
    return atomic ? std::optional<std::string>(path) : std::nullopt;
}

std::optional<std::string> JournalEventAggregator::countedFolder(std::string path, bool isDirectory) {
    while (path.size() >= 2 && path.ends_with('/')) {
        path.pop_back();
    }
    if (auto atomic = atomicAncestorOrSelf(path, isDirectory)) {
        return atomic; // events inside a bundle count for the bundle
    }
    if (isHomeOrRunRoot(path)) {
        return std::nullopt;
    }
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return std::nullopt;
    }
    path.resize(slash);
    if (isHomeOrRunRoot(path) || IndexPathPolicy::isGitInternal(path)) {
        return std::nullopt;
    }
    return path;
}

void JournalEventAggregator::ingest(const FSEventsJournalRecord& record) {
    namespace F = JournalEventFlags;
    const std::uint32_t flags = record.flags;
    if (flags & F::eventIDsWrapped) {
        sawEventIDsWiped_ = true;
        return;
    }
    if (flags & F::invalidatingMask) {
        invalidatedPaths_.push_back(record.path);
        return;
    }
    if (flags & F::mustScanMask) {
        mustScanPaths_.push_back(record.path);
        return;
    }
    if (!isAtOrUnderMonitoredRoot(record.path) || policy_->isExcluded(record.path)) {
        return;
    }
    auto counted = counters(record.path, flags);
    if (!counted) {
        return;
    }
    if (flags & F::itemIsDir) {
        if (flags & F::itemRemoved) {
            removedDirectoryPaths_.insert(record.path);
        } else if (!atomicAncestorOrSelf(record.path, true) && !isHomeOrRunRoot(record.path) &&
                   !IndexPathPolicy::isGitInternal(record.path)) {
            changedFolderPaths_.insert(record.path);
        }
    }
    if (!(flags & F::itemIsDir) && countFileEvent(record.path, *counted)) {
        return;
    }
    if (auto folder = countedFolder(record.path, (flags & F::itemIsDir) != 0)) {
        addCounters(*folder, *counted);
    }
}

EventCounters& JournalEventAggregator::addCounters(std::string_view folder, const EventCounters& counted) {
    auto entry = countersByFolder_.find(folder);
    if (entry != countersByFolder_.end()) {
        addInto(entry->second, counted); // a counted folder is in the changed set since its first event
        return entry->second;
    }
    entry = countersByFolder_.emplace(std::string(folder), counted).first;
    changedFolderPaths_.emplace(folder);
    return entry->second;
}

bool JournalEventAggregator::countFileEvent(const std::string& path, const EventCounters& counted) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || path.ends_with('/') || isHomeOrRunRoot(path) ||
        !isAtOrUnderMonitoredRoot(path)) {
        return false;
    }
    const std::string_view folder = std::string_view(path).substr(0, slash);
    auto memo = atomicOfFolder_.find(folder);
    if (memo == atomicOfFolder_.end()) {
        std::string key(folder);
        auto answer = policy_->atomicAncestorOrSelf(key);
        memo = atomicOfFolder_.emplace(std::move(key), FolderMemo{std::move(answer), std::nullopt, nullptr}).first;
    }
    FolderMemo& entry = memo->second;
    if (entry.atomic) {
        addCounters(*entry.atomic, counted); // events inside a bundle count for the bundle
        return true;
    }
    if (FolderKey::hasBundleSuffix(path)) {
        addCounters(path, counted);
        return true;
    }
    if (!entry.countsHere) {
        entry.countsHere = !isHomeOrRunRoot(folder) && !IndexPathPolicy::isGitInternal(folder);
    }
    if (!*entry.countsHere) {
        return true; // counted nowhere
    }
    if (entry.counters) {
        addInto(*entry.counters, counted);
    } else {
        entry.counters = &addCounters(folder, counted);
    }
    return true;
}

JournalAggregation JournalEventAggregator::finish() {
    JournalAggregation aggregation;
    aggregation.deltas.reserve(countersByFolder_.size());
    for (const auto& [folder, counters] : countersByFolder_) {
        aggregation.deltas.emplace_back(folder, bucketEpoch_, counters);
    }
    std::sort(aggregation.deltas.begin(), aggregation.deltas.end(),
              [](const EventBucketDelta& a, const EventBucketDelta& b) { return a.folderPath() < b.folderPath(); });
    countersByFolder_.clear();
    atomicOfFolder_.clear(); // its memos point into the counters
    aggregation.changedFolderPaths = std::move(changedFolderPaths_);
    aggregation.removedDirectoryPaths = std::move(removedDirectoryPaths_);
    aggregation.invalidatedPaths = std::move(invalidatedPaths_);
    aggregation.mustScanPaths = std::move(mustScanPaths_);
    aggregation.sawEventIDsWiped = sawEventIDsWiped_;
    return aggregation;
}

} // namespace CapabilityFront
