#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::FileEvents {

/// One event as the kernel queues it; `name` is empty for an event on the watched folder itself.
struct RawInotifyEvent {
    int watch = -1;
    std::uint32_t mask = 0;
    std::uint32_t cookie = 0;
    std::string name;
};

/// The first half of a rename, kept until the next event tells whether its second half follows.
struct PendingMove {
    std::uint32_t cookie = 0;
    std::string path;
    bool isDirectory = false;

    friend bool operator==(const PendingMove&, const PendingMove&) = default;
};

/// How the set of watched folders must change after an event.
struct WatchChange {
    enum class Kind {
        /// Watch the new folder `path` and everything below it, reporting what it holds as created.
        watchTree,
        /// The folder `path` moved to `newPath` inside the tree: its watches follow it.
        moveTree,
        /// The folder `path` left the tree: drop its watches and those below it.
        unwatchTree,
        /// The kernel removed the watch `watch`.
        forgetWatch,
    };
    Kind kind;
    std::string path;
    std::string newPath;
    int watch = -1;

    friend bool operator==(const WatchChange&, const WatchChange&) = default;
};

/// What one raw event means: the history records to add, a change of the watches and, for the first half of a
/// rename, the move to pair with the next event.
struct InotifyTranslation {
    std::vector<std::pair<std::string, std::uint32_t>> records;
    std::optional<WatchChange> change;
    std::optional<PendingMove> pendingMove;

    friend bool operator==(const InotifyTranslation&, const InotifyTranslation&) = default;
};

/// Translates one raw event. `watchedPath` is the folder of the event's watch, null when the watch is unknown (an
/// event that arrives after its watch was dropped); `pending` is the first half of a rename seen just before.
[[nodiscard]] InotifyTranslation translateInotifyEvent(const RawInotifyEvent& event, const std::string* watchedPath,
                                                       std::string_view rootPath,
                                                       const std::optional<PendingMove>& pending);

/// Whether `event` is the second half of `pending`.
[[nodiscard]] bool completesMove(const RawInotifyEvent& event, const std::optional<PendingMove>& pending);

/// The watch change for the first half of a rename whose second half never came: the item left the tree.
[[nodiscard]] std::optional<WatchChange> unpairedMoveChange(const PendingMove& pending);

} // namespace Platform::FileEvents
