#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <sys/types.h>

namespace RuvoPersistence {

/// A chat folder held by one process at a time: an exclusive lock on a file in it, which the kernel lets go when the
/// holder ends however it ends, so a killed holder leaves no lock behind. The file holds the holder's pid, for the
/// message of a start that finds the folder in use. The lock stays with this process: its children do not inherit
/// it.
///
/// Only a folder that is the user's alone is held or written in: the folder (what a link in its place leads to)
/// owned by the user and writable by no one else. Another user who may write in it, or who owns it, could plant the
/// chats shown, read those written or hold its lock.
///
/// The lock guards the folder the chat database is written in: a chat database about to write in a folder that
/// this process holds by path (`beforeWritingIn`) finds the lock moved to the folder now at that path, when the one
/// held was renamed away and another made in its place. A link in the folder's place is followed, as the database's
/// opening follows it.
class DataFolderLock {
public:
    /// The lock file in the folder.
    static constexpr const char* fileName = "in-use.lock";

    /// Another process holds the folder; `holder` is its pid where the file names one.
    struct InUse {
        std::optional<pid_t> holder;
    };
    /// The folder is not the user's alone; `why` names it, its owner and its mode. Nothing in it was looked at.
    struct NotTheUsers {
        std::string why;
    };
    /// Why the folder is not held: in use, not the user's, or a text saying what failed.
    using Refusal = std::variant<InUse, NotTheUsers, std::string>;

    /// Holds `folder` until this goes, made when missing (the folder and the missing ones on the way to it 0700, the
    /// file 0600). A folder that is not the user's alone is refused before anything in it is looked at. The user's
    /// own folder found at another mode that lets no one else write in it is set back to 0700 first. A lock file of
    /// the user's own is never replaced, as a running copy may hold it: one they may only read is held all the same,
    /// and one at a mode that keeps them out (000) is set back to 0600. Only what cannot be a lock at its name (a
    /// link, a FIFO, a folder, another user's file) is replaced by a fresh lock file. Nothing here waits: a held
    /// folder is refused at once. A folder in use is left as it is.
    [[nodiscard]] static std::expected<DataFolderLock, Refusal> take(const std::filesystem::path& folder);

    /// Before the chat database opens, reads or writes in `folder`: none when it may, else why not. A folder that is
    /// not the user's alone is refused, with a text naming it, its owner and its mode. Another folder that no lock of
    /// this process names is free to write in (nothing holds it); one this process holds may be written in while the
    /// folder at that path is the one held, and when another folder stands there now the lock is taken in it first
    /// (the old one let go), which fails when another process holds that one.
    [[nodiscard]] static std::optional<std::string> beforeWritingIn(const std::filesystem::path& folder);

    /// Sets `folder` (a link in its place followed) back to 0700 when it is the user's own at another mode that lets
    /// no one else write in it: one they cannot enter (000) or write in (500) keeps the lock file and the database out
    /// of reach, and the chats are theirs alone. One that others may write in is left for the lock to refuse. Answers
    /// the error when the mode could not be set, or none.
    [[nodiscard]] static std::optional<std::string> restoreFolderMode(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&&) noexcept;
    DataFolderLock& operator=(DataFolderLock&&) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    struct Held;
    /// The folders this process holds.
    struct Registry;
    [[nodiscard]] static Registry& registry();
    explicit DataFolderLock(std::shared_ptr<Held> held);

    std::shared_ptr<Held> held_;
};

} // namespace RuvoPersistence
