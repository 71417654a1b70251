/*
 * Records what changes under one root folder, in memory and up to a fixed capacity, and replays
 * the records that follow a given event ID. The first query starts inotify watches on the folders
 * of the tree and a reader thread. The thread and the queries drain the same inotify queue under
 * one mutex, so a query sees what the kernel had queued before it. Each raw event is translated
 * into records, which get rising IDs, and into a change to the set of watches, kept as two maps
 * between watch and path.
 */
#include <Platform/FileEvents/FileEventHistory.hpp>

#include <Platform/FileEvents/FileEventFlags.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace Platform::FileEvents {

namespace {

// IN_ONLYDIR and IN_DONT_FOLLOW make adding a watch fail if the folder was replaced by a file or a
// link after it was looked at. IN_EXCL_UNLINK ends events for children already unlinked but still
// open.
constexpr std::uint32_t watchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB |
                                    IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;
// Only the root needs to hear of its own end; every other folder's end reaches its parent's watch.
constexpr std::uint32_t rootWatchMask = watchMask | IN_DELETE_SELF | IN_MOVE_SELF;

// The character after the prefix must be a separator: "/a/bc" starts with "/a/b" but is not under
// it. A folder that ends in a slash, such as "/", already has its separator.
bool isAtOrUnder(const std::string& path, const std::string& folder) {
    if (!path.starts_with(folder)) {
        return false;
    }
    return path.size() == folder.size() || folder.ends_with('/') || path[folder.size()] == '/';
}

std::system_error systemError(int code, const std::string& what) {
    return std::system_error(code, std::generic_category(), what);
}

} // namespace

// Opens nothing yet, so it cannot fail on a bad root. Capacity is at least 1, or append would
// evict the record it has just added.
FileEventHistory::FileEventHistory(std::string rootPath, ExclusionTest isExcluded, std::size_t capacity)
    : rootPath_(std::move(rootPath)), isExcluded_(std::move(isExcluded)),
      capacity_(std::max<std::size_t>(1, capacity)) {}

FileEventHistory::~FileEventHistory() {
    if (reader_.joinable()) {
        std::uint64_t one = 1;
        // Makes the eventfd readable, which wakes the reader from its endless poll. The
        // descriptors are closed after the join because the reader still uses them until then.
        [[maybe_unused]] auto written = ::write(stopFD_, &one, sizeof one);
        reader_.join();
    }
    if (inotifyFD_ >= 0) {
        ::close(inotifyFD_);
    }
    if (stopFD_ >= 0) {
        ::close(stopFD_);
    }
}

// Takes the mutex itself, so callers call it before they lock. When lstat, inotify_init1 or
// eventfd fails it throws with started_ still false, and the next query tries again.
void FileEventHistory::startIfNeeded() {
    std::lock_guard lock(mutex_);
    if (started_) {
        return;
    }
    struct stat root {};
    if (::lstat(rootPath_.c_str(), &root) != 0) {
        throw systemError(errno, rootPath_);
    }
    // Must not block: drainLocked reads until the queue is empty, and a blocking read would wait
    // there with the mutex held.
    int inotifyFD = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFD < 0) {
        throw systemError(errno, "inotify_init1");
    }
    int stopFD = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFD < 0) {
        // Saved first, since close may overwrite errno.
        int code = errno;
        ::close(inotifyFD);
        throw systemError(code, "eventfd");
    }
    inotifyFD_ = inotifyFD;
    stopFD_ = stopFD;
    rootDevice_ = root.st_dev;
    // Random for each started history, so an event ID saved from another one can be told apart.
    volumeUUID_ = Foundation::UUID::random().uuidString();
    // What exists at the start is the baseline and gets no created records.
    watchTree(rootPath_, false);
    started_ = true;
    reader_ = std::thread(readLoop, this, inotifyFD, stopFD);
}

// Waits without the mutex and takes it just to drain. A query may have emptied the queue in the
// meantime; the drain then finds nothing to read.
void FileEventHistory::readLoop(FileEventHistory* history, int inotifyFD, int stopFD) {
    pollfd watched[2] = {{inotifyFD, POLLIN, 0}, {stopFD, POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[1].revents != 0) {
            return;
        }
        std::lock_guard lock(history->mutex_);
        history->drainLocked();
    }
}

// The caller holds the mutex. A move's first half is kept across reads, so its second half may
// come in the next buffer.
void FileEventHistory::drainLocked() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        ssize_t length = ::read(inotifyFD_, buffer, sizeof buffer);
        if (length <= 0) {
            break; // EAGAIN: nothing more queued
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            RawInotifyEvent raw{event->wd, event->mask, event->cookie,
                                event->len > 0 ? std::string(event->name, ::strnlen(event->name, event->len)) : ""};
            apply(raw);
            // Events vary in size: the name is padded with NULs and len counts the padding. For
            // "a.txt" len is 16, so the step is 16 + 16 = 32 bytes.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // The queue is empty and no second half came, so the move is settled as unpaired.
    if (pendingMove_) {
        if (auto change = unpairedMoveChange(*pendingMove_)) {
            applyChange(*change);
        }
        pendingMove_.reset();
    }
}

// Settles a waiting move that this event does not complete before doing anything else. If "a"
// moved away and a new "a" appears, the old folder's watches must be dealt with before the new one
// is watched.
void FileEventHistory::apply(const RawInotifyEvent& event) {
    bool pairs = completesMove(event, pendingMove_);
    if (pendingMove_ && !pairs) {
        if (auto change = unpairedMoveChange(*pendingMove_)) {
            applyChange(*change);
        }
        pendingMove_.reset();
    }
    // Looked up after the settling above, which may change this map. An unknown watch gives a null
    // path.
    auto watch = pathOfWatch_.find(event.watch);
    const std::string* watchedPath = watch == pathOfWatch_.end() ? nullptr : &watch->second;
    InotifyTranslation translation = translateInotifyEvent(event, watchedPath, rootPath_, pendingMove_);
    if (pairs) {
        pendingMove_.reset();
    }
    // Records go in before the change is applied, so a new folder's record has a lower ID than
    // those watchTree adds for its contents.
    for (auto& [path, flags] : translation.records) {
        append(std::move(path), flags);
    }
    if (translation.change) {
        applyChange(*translation.change);
    }
    if (translation.pendingMove) {
        pendingMove_ = std::move(translation.pendingMove);
    }
}

void FileEventHistory::applyChange(const WatchChange& change) {
    switch (change.kind) {
    case WatchChange::Kind::watchTree:
        watchTree(change.path, true);
        break;
    case WatchChange::Kind::moveTree:
        moveTree(change.path, change.newPath);
        break;
    case WatchChange::Kind::unwatchTree:
        unwatchTree(change.path);
        break;
    case WatchChange::Kind::forgetWatch: {
        auto found = pathOfWatch_.find(change.watch);
        if (found != pathOfWatch_.end()) {
            auto path = watchOfPath_.find(found->second);
            // Two watches can name one path. If /r/a (watch 3) is moved over /r/b (watch 5), both
            // lead to /r/b while /r/b leads to 3; forgetting 5 must leave that entry.
            if (path != watchOfPath_.end() && path->second == change.watch) {
                watchOfPath_.erase(path);
            }
            pathOfWatch_.erase(found);
        }
        break;
    }
    }
}

// Adds the watch before listing each folder, so an entry made in between is seen by the listing,
// by an event or by both; append can merge the two. With reportContents, entries made before the
// watch existed, which raise no event, are recorded as created.
void FileEventHistory::watchTree(const std::string& top, bool reportContents) {
    std::vector<std::string> stack{top};
    while (!stack.empty()) {
        std::string folder = std::move(stack.back());
        stack.pop_back();
        bool isRoot = folder == rootPath_;
        // The root is watched even if the test would exclude it. An excluded folder is skipped
        // with all below it.
        if (!isRoot && isExcluded_ && isExcluded_(folder)) {
            continue;
        }
        struct stat status {};
        // Links are not followed, and folders on another device than the root's, such as mounts,
        // are left out.
        if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_dev != rootDevice_) {
            continue;
        }
        int watch = ::inotify_add_watch(inotifyFD_, folder.c_str(), isRoot ? rootWatchMask : watchMask);
        if (watch < 0) {
            // These two mean the folder vanished or was replaced since lstat, so there is nothing
            // to scan.
            if (errno != ENOENT && errno != ENOTDIR) {
                // Past the watch limit (or otherwise unwatchable): only a scan can tell what happens below.
                append(folder, FileEventFlags::mustScanSubDirs);
            }
            continue;
        }
        // Keeps the two maps matched. A folder made anew at the same path gets a new watch, so the
        // old number goes; inotify returns the existing number for a folder already watched, so a
        // former path goes too.
        if (auto old = watchOfPath_.find(folder); old != watchOfPath_.end() && old->second != watch) {
            pathOfWatch_.erase(old->second);
        }
        if (auto old = pathOfWatch_.find(watch); old != pathOfWatch_.end() && old->second != folder) {
            watchOfPath_.erase(old->second);
        }
        pathOfWatch_[watch] = folder;
        watchOfPath_[folder] = watch;

        int folderFD = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folderFD < 0) {
            continue;
        }
        // On success the listing owns the descriptor and closedir closes it.
        DIR* listing = ::fdopendir(folderFD);
        if (!listing) {
            ::close(folderFD);
            continue;
        }
        while (const dirent* entry = ::readdir(listing)) {
            std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            bool isDirectory = entry->d_type == DT_DIR;
            // Some file systems do not tell the type in the listing, so it is asked for, without
            // following links.
            if (entry->d_type == DT_UNKNOWN) {
                struct stat child {};
                isDirectory =
                    ::fstatat(folderFD, entry->d_name, &child, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(child.st_mode);
            }
            std::string path = folder + "/" + std::string(name);
            if (reportContents) {
                append(path, FileEventFlags::itemCreated | (isDirectory ? FileEventFlags::itemIsDir : 0));
            }
            if (isDirectory) {
                stack.push_back(std::move(path));
            }
        }
        ::closedir(listing);
    }
}

void FileEventHistory::unwatchTree(const std::string& top) {
    for (auto entry = watchOfPath_.lower_bound(top); entry != watchOfPath_.end() && isAtOrUnder(entry->first, top);) {
        ::inotify_rm_watch(inotifyFD_, entry->second);
        pathOfWatch_.erase(entry->second);
        entry = watchOfPath_.erase(entry);
    }
}

// An inotify watch stays with its folder through a rename, so just the paths are rewritten. From
// /r/a to /r/b, the entry /r/a/c keeps its watch and becomes /r/b/c.
void FileEventHistory::moveTree(const std::string& from, const std::string& to) {
    std::vector<std::pair<std::string, int>> moved;
    for (auto entry = watchOfPath_.lower_bound(from); entry != watchOfPath_.end() && isAtOrUnder(entry->first, from);) {
        moved.emplace_back(to + entry->first.substr(from.size()), entry->second);
        entry = watchOfPath_.erase(entry);
    }
    for (auto& [path, watch] : moved) {
        pathOfWatch_[watch] = path;
        watchOfPath_[std::move(path)] = watch;
    }
}

void FileEventHistory::append(std::string path, std::uint32_t flags) {
    // Merges flags into the path's newest record if it is still held and not sealed. A sealed ID
    // has been handed to a caller, who will ask for what comes after it and would miss flags added
    // there.
    if (auto newest = newestRecordOfPath_.find(path); newest != newestRecordOfPath_.end() &&
                                                      newest->second > sealedThrough_ && !records_.empty() &&
                                                      newest->second >= records_.front().eventID) {
        // IDs are consecutive, so the distance from the front is the index: with 5 in front,
        // record 8 is at 3.
        records_[newest->second - records_.front().eventID].flags |= flags;
        return;
    }
    ++lastEventID_;
    newestRecordOfPath_[path] = lastEventID_;
    records_.push_back({std::move(path), lastEventID_, flags});
    if (records_.size() > capacity_) {
        const FileEventRecord& oldest = records_.front();
        droppedThrough_ = oldest.eventID;
        // The path may have a newer record, whose entry must stay.
        if (auto newest = newestRecordOfPath_.find(oldest.path);
            newest != newestRecordOfPath_.end() && newest->second == oldest.eventID) {
            newestRecordOfPath_.erase(newest);
        }
        records_.pop_front();
    }
}

std::uint64_t FileEventHistory::currentEventID() {
    startIfNeeded();
    std::lock_guard lock(mutex_);
    drainLocked();
    sealedThrough_ = lastEventID_;
    return lastEventID_;
}

// Replays records with IDs above since and returns the ID to pass next time. It seals through that
// ID, so later changes to those paths get new records.
std::uint64_t FileEventHistory::replayEvents(const std::vector<std::string>& under, std::uint64_t since,
                                             const RecordHandler& handler) {
    if (under.empty()) {
        return currentEventID();
    }
    startIfNeeded();
    std::vector<FileEventRecord> selected;
    std::uint64_t result = 0;
    {
        std::lock_guard lock(mutex_);
        drainLocked();
        // Records the caller has not seen were evicted, so a dropped record for the root comes
        // first, with the last evicted ID.
        if (droppedThrough_ > since) {
            selected.push_back({rootPath_, droppedThrough_, FileEventFlags::userDropped});
        }
        std::size_t begin = 0;
        if (!records_.empty() && since >= records_.front().eventID) {
            // With 5 in front and since 7, begin is 3, which is record 8. A since past the newest
            // record is held to the size and selects nothing.
            begin = static_cast<std::size_t>(
                std::min<std::uint64_t>(since + 1 - records_.front().eventID, records_.size()));
        }
        for (auto record = records_.begin() + static_cast<std::ptrdiff_t>(begin); record != records_.end(); ++record) {
            bool wanted = std::any_of(under.begin(), under.end(), [&](const std::string& folder) {
                // A record about the history itself, such as a needed scan of /r/a, also concerns
                // a caller who asked for /r/a/b.
                return isAtOrUnder(record->path, folder) ||
                       ((record->flags & FileEventFlags::historyMask) != 0 && isAtOrUnder(folder, record->path));
            });
            if (wanted) {
                selected.push_back(*record);
            }
        }
        result = selected.empty() ? lastEventID_ : selected.back().eventID;
        sealedThrough_ = std::max(sealedThrough_, result);
    }
    // Works on copies with the mutex released, so the handler may call back into the history.
    for (const FileEventRecord& record : selected) {
        handler(record);
    }
    return result;
}

// The path is checked just for existence, with links followed; the answer is the same for every
// path.
std::string FileEventHistory::volumeUUID(const std::string& path) {
    startIfNeeded();
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        throw systemError(errno, path);
    }
    std::lock_guard lock(mutex_);
    return volumeUUID_;
}

// Applies the given events after those already queued. Both halves of a move must be in one call,
// since a half left over is settled at the end.
void FileEventHistory::ingest(const std::vector<RawInotifyEvent>& events) {
    startIfNeeded();
    std::lock_guard lock(mutex_);
    drainLocked();
    for (const RawInotifyEvent& event : events) {
        apply(event);
    }
    if (pendingMove_) {
        if (auto change = unpairedMoveChange(*pendingMove_)) {
            applyChange(*change);
        }
        pendingMove_.reset();
    }
}

std::optional<int> FileEventHistory::watchOf(const std::string& path) {
    startIfNeeded();
    std::lock_guard lock(mutex_);
    drainLocked();
    auto found = watchOfPath_.find(path);
    return found == watchOfPath_.end() ? std::nullopt : std::optional<int>(found->second);
}

} // namespace Platform::FileEvents
