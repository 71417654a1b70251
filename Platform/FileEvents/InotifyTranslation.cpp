#include <Platform/FileEvents/InotifyTranslation.hpp>

#include <Platform/FileEvents/FileEventFlags.hpp>

#include <sys/inotify.h>

namespace Platform::FileEvents {

namespace {

std::uint32_t itemFlags(std::uint32_t mask) {
    std::uint32_t flags = 0;
    if (mask & IN_CREATE) {
        flags |= FileEventFlags::itemCreated;
    }
    if (mask & IN_DELETE) {
        flags |= FileEventFlags::itemRemoved;
    }
    if (mask & (IN_MOVED_FROM | IN_MOVED_TO)) {
        flags |= FileEventFlags::itemRenamed;
    }
    if (mask & IN_MODIFY) {
        flags |= FileEventFlags::itemModified;
    }
    if (mask & IN_ATTRIB) {
        flags |= FileEventFlags::itemInodeMetaMod;
    }
    if (flags != 0 && (mask & IN_ISDIR)) {
        flags |= FileEventFlags::itemIsDir;
    }
    return flags;
}

} // namespace

bool completesMove(const RawInotifyEvent& event, const std::optional<PendingMove>& pending) {
    return pending && (event.mask & IN_MOVED_TO) && event.cookie == pending->cookie;
}

std::optional<WatchChange> unpairedMoveChange(const PendingMove& pending) {
    if (!pending.isDirectory) {
        return std::nullopt;
    }
    return WatchChange{WatchChange::Kind::unwatchTree, pending.path, {}, -1};
}

InotifyTranslation translateInotifyEvent(const RawInotifyEvent& event, const std::string* watchedPath,
                                         std::string_view rootPath, const std::optional<PendingMove>& pending) {
    InotifyTranslation result;
    if (event.mask & IN_Q_OVERFLOW) {
        result.records.emplace_back(std::string(rootPath), FileEventFlags::kernelDropped);
        return result;
    }
    if (!watchedPath) {
        return result;
    }
    if (event.mask & IN_IGNORED) {
        result.change = WatchChange{WatchChange::Kind::forgetWatch, *watchedPath, {}, event.watch};
        return result;
    }
    if (event.mask & IN_UNMOUNT) {
        result.records.emplace_back(*watchedPath, FileEventFlags::unmount);
        return result;
    }
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        // The parent's watch reports the item itself; only the root has no parent in the tree.
        if (*watchedPath == rootPath) {
            result.records.emplace_back(*watchedPath, FileEventFlags::rootChanged);
        }
        return result;
    }
    std::uint32_t flags = itemFlags(event.mask);
    if (flags == 0) {
        return result;
    }
    std::string path = event.name.empty() ? *watchedPath : *watchedPath + "/" + event.name;
    bool isDirectory = (event.mask & IN_ISDIR) != 0;
    if (isDirectory && !event.name.empty()) {
        if (event.mask & IN_CREATE) {
            result.change = WatchChange{WatchChange::Kind::watchTree, path, {}, -1};
        } else if (event.mask & IN_MOVED_TO) {
            if (completesMove(event, pending) && pending->isDirectory) {
                result.change = WatchChange{WatchChange::Kind::moveTree, pending->path, path, -1};
            } else {
                result.change = WatchChange{WatchChange::Kind::watchTree, path, {}, -1};
            }
        }
    }
    if ((event.mask & IN_MOVED_FROM) && !event.name.empty()) {
        result.pendingMove = PendingMove{event.cookie, path, isDirectory};
    }
    result.records.emplace_back(std::move(path), flags);
    return result;
}

} // namespace Platform::FileEvents
