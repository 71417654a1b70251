#pragma once

#include <Platform/FileEvents/FileEventRecord.hpp>
#include <Platform/FileEvents/InotifyTranslation.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Platform::FileEvents {

/// A resident history of the file events under one root folder, kept in memory only. Linux keeps no event history
/// to replay, so this one watches every folder of the tree with inotify from its first use on and turns what the
/// kernel reports into records with growing identifiers. History the watcher could not keep shows up as records
/// of its own: a full kernel queue or dropped records as "dropped" records on the root, a folder past the watch
/// limit as "must scan" on that folder. Nothing survives the process: a new history has a new volume identifier.
class FileEventHistory {
public:
    /// Whether a folder of the tree is left unwatched (its events are never wanted).
    using ExclusionTest = std::function<bool(const std::string& path)>;
    using RecordHandler = std::function<void(const FileEventRecord&)>;

    static constexpr std::size_t defaultCapacity = 250'000;

    /// Starts nothing: the watches are placed on first use of any operation.
    FileEventHistory(std::string rootPath, ExclusionTest isExcluded, std::size_t capacity = defaultCapacity);
    ~FileEventHistory();
    FileEventHistory(const FileEventHistory&) = delete;
    FileEventHistory& operator=(const FileEventHistory&) = delete;

    [[nodiscard]] const std::string& rootPath() const { return rootPath_; }

    /// The identifier of the newest record, 0 before the first; reads what the kernel holds first. Throws
    /// `std::system_error` when the watcher cannot start.
    [[nodiscard]] std::uint64_t currentEventID();
    /// Calls `handler`, outside the lock and on the calling thread, for every record after `since` at or under one
    /// of `under` (a history record also when it lies above one of them), in identifier order, after a
    /// "dropped" record on the root when records after `since` were dropped. Returns the largest identifier
    /// delivered, else the current one. An empty `under` delivers nothing.
    std::uint64_t replayEvents(const std::vector<std::string>& under, std::uint64_t since,
                               const RecordHandler& handler);
    /// This history's own volume identifier, made when it started, for any path that exists; throws
    /// `std::system_error` with the error of `stat` otherwise.
    [[nodiscard]] std::string volumeUUID(const std::string& path);

    /// Adds events read elsewhere as if the kernel had queued them, after what it holds (benchmarks, tests).
    void ingest(const std::vector<RawInotifyEvent>& events);
    /// The watch of a folder of the tree, none when it is not watched.
    [[nodiscard]] std::optional<int> watchOf(const std::string& path);

private:
    void startIfNeeded();                                          // takes mutex_
    void drainLocked();                                            // mutex_ held
    void apply(const RawInotifyEvent&);                            // mutex_ held
    void applyChange(const WatchChange&);                          // mutex_ held
    void watchTree(const std::string& path, bool reportContents);  // mutex_ held
    void unwatchTree(const std::string& path);                     // mutex_ held
    void moveTree(const std::string& from, const std::string& to); // mutex_ held
    void append(std::string path, std::uint32_t flags);            // mutex_ held
    static void readLoop(FileEventHistory* history, int inotifyFD, int stopFD);

    const std::string rootPath_;
    const ExclusionTest isExcluded_;
    const std::size_t capacity_;

    std::mutex mutex_;
    bool started_ = false;                                              // guarded by mutex_
    int inotifyFD_ = -1;                                                // guarded by mutex_; set once at start
    int stopFD_ = -1;                                                   // guarded by mutex_; set once at start
    unsigned long rootDevice_ = 0;                                      // guarded by mutex_
    std::string volumeUUID_;                                            // guarded by mutex_
    std::unordered_map<int, std::string> pathOfWatch_;                  // guarded by mutex_
    std::map<std::string, int> watchOfPath_;                            // guarded by mutex_; ordered for subtree moves
    std::optional<PendingMove> pendingMove_;                            // guarded by mutex_
    std::deque<FileEventRecord> records_;                               // guarded by mutex_; consecutive identifiers
    std::unordered_map<std::string, std::uint64_t> newestRecordOfPath_; // guarded by mutex_
    std::uint64_t lastEventID_ = 0;                                     // guarded by mutex_
    /// Records up to here were handed out (or their identifier was): later events of their path start new ones.
    std::uint64_t sealedThrough_ = 0; // guarded by mutex_
    /// The newest record dropped for the capacity, 0 when none.
    std::uint64_t droppedThrough_ = 0; // guarded by mutex_
    std::thread reader_;
};

} // namespace Platform::FileEvents
