#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/EventBucketDelta.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/EventCounters.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalRecord.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace CapabilityFront {

class IndexPathPolicy;

/// The event flags the aggregator reads; any other bit is ignored.
namespace JournalEventFlags {
inline constexpr std::uint32_t mustScanSubDirs = 0x01;
inline constexpr std::uint32_t userDropped = 0x02;
inline constexpr std::uint32_t kernelDropped = 0x04;
inline constexpr std::uint32_t eventIDsWrapped = 0x08;
inline constexpr std::uint32_t historyDone = 0x10;
inline constexpr std::uint32_t rootChanged = 0x20;
inline constexpr std::uint32_t mount = 0x40;
inline constexpr std::uint32_t unmount = 0x80;
inline constexpr std::uint32_t itemCreated = 0x100;
inline constexpr std::uint32_t itemRemoved = 0x200;
inline constexpr std::uint32_t itemInodeMetaMod = 0x400;
inline constexpr std::uint32_t itemRenamed = 0x800;
inline constexpr std::uint32_t itemModified = 0x1000;
inline constexpr std::uint32_t itemIsDir = 0x20000;
inline constexpr std::uint32_t invalidatingMask = rootChanged | mount | unmount;
inline constexpr std::uint32_t mustScanMask = mustScanSubDirs | userDropped | kernelDropped;
/// Created through extended attributes, plus cloned.
inline constexpr std::uint32_t itemEventMask = 0x40FF00;
inline constexpr std::uint32_t writeMask = itemCreated | itemModified;
} // namespace JournalEventFlags

/// What one poll's records amount to.
struct JournalAggregation {
    /// One per counted folder, by folder path.
    std::vector<EventBucketDelta> deltas;
    std::unordered_set<std::string> changedFolderPaths;
    std::unordered_set<std::string> removedDirectoryPaths;
    std::vector<std::string> invalidatedPaths;
    std::vector<std::string> mustScanPaths;
    bool sawEventIDsWiped = false;
};

/// Folds the records of one poll into per-folder counters for its bucket and collects the folders to re-read,
/// the removed directories and the paths whose history cannot be trusted. One per poll, on the poll's thread.
class JournalEventAggregator {
public:
    /// The size of the file at a path now, none when it cannot be read.
    using FileSizeProvider = std::function<std::optional<std::int64_t>(const std::string& path)>;

    /// The file's own size by `lstat`, no link followed.
    [[nodiscard]] static std::optional<std::int64_t> fileSize(const std::string& path);

    /// Reads the policy's home folder and run roots once: they stay put during the poll's run.
    JournalEventAggregator(std::vector<std::string> monitoredRootPaths, std::int64_t bucketEpoch,
                           std::shared_ptr<const IndexPathPolicy> policy, FileSizeProvider fileSizeProvider);

    void ingest(const FSEventsJournalRecord& record);
    [[nodiscard]] JournalAggregation finish();

    /// The counters of one record's flags; none for a record without item flags.
    [[nodiscard]] std::optional<EventCounters> counters(const std::string& path, std::uint32_t flags) const;
    /// The folder an item event counts on, none for events on roots, on items directly in a root or in the home
    /// folder, and inside a repository's own folder.
    [[nodiscard]] std::optional<std::string> countedFolder(std::string path, bool isDirectory = true);

private:
    /// The policy's `atomicAncestorOrSelf` for an item path at or under a root, through a memo of its folder's
    /// answer: the outermost atomic folder above an item is its folder's, so one walk per folder serves all items.
    /// A file is never a repository (nothing lies below it), so only a folder is probed for one.
    [[nodiscard]] std::optional<std::string> atomicAncestorOrSelf(const std::string& path, bool isDirectory);
    [[nodiscard]] bool isHomeOrRunRoot(std::string_view path) const;
    /// The counters of a counted folder with this record's added: a new folder joins the changed set.
    EventCounters& addCounters(std::string_view folder, const EventCounters& counted);
    /// What `countedFolder(path, false)` and `addCounters` do for a file path below a root that is no root and ends
    /// in no "/", through its folder's memo; false for a path it leaves to them.
    bool countFileEvent(const std::string& path, const EventCounters& counted);
    [[nodiscard]] bool isAtOrUnderMonitoredRoot(const std::string& path) const;

    std::vector<std::string> monitoredRootPaths_;
    std::int64_t bucketEpoch_;
    std::shared_ptr<const IndexPathPolicy> policy_;
    FileSizeProvider fileSizeProvider_;
    /// The policy's home folder followed by the run's roots.
    std::vector<std::string> homeAndRunRoots_;

    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const noexcept { return std::hash<std::string_view>{}(path); }
    };
    /// Per folder of an item: its `atomicAncestorOrSelf` answer and, once a file in it counted there, its counters
    /// (nodes of `countersByFolder_` keep their place), so a file's event costs one look-up.
    struct FolderMemo {
        std::optional<std::string> atomic;
        std::optional<bool> countsHere; // none until asked: not the home folder, a root or inside "/.git"
        EventCounters* counters = nullptr;
    };
    std::unordered_map<std::string, FolderMemo, PathHash, std::equal_to<>> atomicOfFolder_;
    std::unordered_map<std::string, EventCounters, PathHash, std::equal_to<>> countersByFolder_;
    std::unordered_set<std::string> changedFolderPaths_;
    std::unordered_set<std::string> removedDirectoryPaths_;
    std::vector<std::string> invalidatedPaths_;
    std::vector<std::string> mustScanPaths_;
    bool sawEventIDsWiped_ = false;
};

} // namespace CapabilityFront
