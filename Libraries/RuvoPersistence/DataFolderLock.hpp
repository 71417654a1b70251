#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <sys/stat.h>
#include <sys/types.h>

namespace RuvoPersistence {

/// A chat folder held by one copy of the program at a time, from any machine that mounts it.
///
/// The lock file in it is made whole: its line is written in a file of a name of its own beside it, which is then
/// linked to the lock's name. The link, like an exclusive create, is made by a network file system (NFS, sshfs) on its
/// server, so two machines cannot both make it, and no start ever finds the lock without its line. It names the copy
/// that made it: its pid, the host it runs on and that host's boot. A lock file of this host whose copy has ended, or
/// of an earlier boot of it, is replaced, by one replacer at a time; another host's is left to that host, where its
/// copy removes it when it ends. The copy also holds the kernel's locks on the folder and on the file, which this
/// machine lets go whenever the copy ends, so two starts on one machine never both run, and a lock file replaced under
/// a running copy keeps the second one out all the same. Where no lock file can be made (a folder of root's that the
/// user may not write in), the folder's own lock, which needs no right to write, holds it on this machine alone. The
/// locks stay with this process: its children do not inherit them.
///
/// Only a folder that is the user's alone is held or written in: the folder (what a link in its place leads to)
/// owned by the user and writable by no one else, and each link on the way the user's own. Another user who may write
/// in it, owns it or made a link to it could plant the chats shown, read those written or hold its lock.
///
/// The lock guards the folder the chat database is written in: a chat database about to write in a folder that
/// this process holds by path (`beforeWritingIn`) finds the lock moved to the folder now at that path, when the one
/// held was renamed away and another made in its place. A link of the user's own in the folder's place is followed,
/// as the database's opening follows it.
class DataFolderLock {
public:
    /// The lock file in the folder.
    static constexpr const char* fileName = "in-use.lock";

    /// Another copy holds the folder.
    struct InUse {
        /// Its pid, where known.
        std::optional<pid_t> holder;
        /// The host it runs on, where that is another machine.
        std::optional<std::string> host;
        /// The lock file that keeps this copy out where no copy running on this machine does: another host's, or
        /// one that names no copy yet.
        std::optional<std::filesystem::path> lockFile;

        /// "another copy of the program (pid 1234 on atlas)", without what is not known.
        [[nodiscard]] std::string copy() const;
        /// What to do about `lockFile`, after a semicolon; empty without one.
        [[nodiscard]] std::string lockFileNote() const;
    };
    /// The folder is not the user's alone; `why` names it, its owner and its mode, or the link of another user that
    /// leads to it. Nothing in it was looked at.
    struct NotTheUsers {
        std::string why;
    };
    /// Why the folder is not held: in use, not the user's, or a text saying what failed.
    using Refusal = std::variant<InUse, NotTheUsers, std::string>;

    /// The calls of a take that tests stand in for; an empty one is the system's own.
    struct Calls {
        /// `linkat` within the folder: fails with `EEXIST` (sshfs: `EPERM`) where the name is taken, on a network file
        /// system's server as well, whatever this machine sees of it yet, and with `EPERM` where the file system has
        /// no hard links.
        std::function<int(int folder, const char* from, const char* to)> link;
        /// `openat` with `O_CREAT | O_EXCL`, which makes the lock where the file system has no hard links: fails as
        /// `link` does where the name is taken.
        std::function<int(int folder, const char* name, int flags, mode_t mode)> createExclusively;
        /// `lstat`, of the folder's path and of the links it leads through.
        std::function<int(const char* path, struct stat* status)> lookAtLink;
        /// `flock` of the folder itself, which some file systems refuse (NFS).
        std::function<int(int folder, int operation)> lockFolder;
    };

    /// Holds `folder` until this goes, made when missing (the folder and the missing ones on the way to it 0700, the
    /// file 0600), and then removes the lock file. A folder that is not the user's alone is refused before anything in
    /// it is looked at. The user's own folder found at another mode that lets no one else write in it is set back to
    /// 0700 first. Nothing here waits: a held folder is refused at once, and left as it is. A lock file of the user's
    /// own naming a copy that runs is never replaced; one at a mode that keeps them out (000) is set back to 0600 to
    /// be read. Only what cannot be a lock at its name (a link, a FIFO, a folder, another user's file), a lock whose
    /// copy has ended, or one that has named no copy for longer than a copy takes to write it, is replaced. Where no
    /// lock file can be made, the folder is held by the kernel's lock on it alone (`onThisMachineAlone`); where that
    /// cannot be had either, the text says both.
    [[nodiscard]] static std::expected<DataFolderLock, Refusal> take(const std::filesystem::path& folder,
                                                                     const Calls& calls = {});

    /// Why the take made no lock file, so that only copies of this machine are kept out: "cannot make
    /// .../in-use.lock: Permission denied"; none where a lock file holds the folder.
    [[nodiscard]] const std::optional<std::string>& onThisMachineAlone() const { return onThisMachineAlone_; }

    /// Before the chat database opens, reads or writes in `folder`: none when it may, else why not. A folder that is
    /// not the user's alone is refused, with a text naming it, its owner and its mode. Another folder that no lock of
    /// this process names is free to write in (nothing holds it); one this process holds may be written in while the
    /// folder at that path is the one held, and when another folder stands there now the lock is taken in it first
    /// (the old one let go), which fails when another copy holds that one.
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
    DataFolderLock(std::shared_ptr<Held> held, std::optional<std::string> onThisMachineAlone);

    std::shared_ptr<Held> held_;
    std::optional<std::string> onThisMachineAlone_;
};

} // namespace RuvoPersistence
