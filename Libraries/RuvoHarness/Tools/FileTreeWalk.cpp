/*
 * Lists what lies below a root folder whose links were resolved when the walk was opened. One
 * method reads a single folder with readdir, the other walks the whole tree with the standard
 * iterator. Both apply the same rules to hidden names, links and match paths, so a change to one
 * belongs in the other too. The walk itself holds only the root string, and both methods leave by
 * exception when interrupted.
 */
#include <RuvoHarness/Tools/FileTreeWalk.hpp>

#include <RuvoHarness/Tools/InterruptionSignal.hpp>

#include <Platform/Concurrency/Cancellation.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

namespace RuvoHarness {

namespace fs = std::filesystem;

std::optional<FileTreeWalk> FileTreeWalk::open(const fs::path& folder) {
    std::error_code error;
    // canonical fails for a path that does not exist but accepts a plain file; that case only
    // shows later, when listing or walking returns false.
    const fs::path root = fs::canonical(folder, error);
    if (error) {
        return std::nullopt;
    }
    return FileTreeWalk(root.string());
}

bool FileTreeWalk::list(const std::string& folder, const InterruptionSignal& signal,
                        std::vector<Listed>& items) const {
    struct Closer {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    const std::unique_ptr<DIR, Closer> dir(::opendir(folder.c_str()));
    if (!dir) {
        // A folder without access counts as read and empty, in line with skip_permission_denied in
        // forEach. Any other failure to open gives false.
        return errno == EACCES;
    }
    // The closing slash keeps "/a/bc" from counting as below "/a/b". The root "/" already has it,
    // and a second one would match no path.
    const std::string rootPrefix = root_ == "/" ? root_ : root_ + "/";
    const std::string prefix = folder == "/" ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // This also drops the "." and ".." entries that readdir returns.
        if (name.starts_with('.')) {
            continue;
        }
        if (signal.isInterrupted() || Platform::Concurrency::isCancelled()) {
            throw Platform::Concurrency::CancellationError();
        }
        unsigned char type = entry->d_type;
        // Some file systems do not report a type here. The extra stat does not follow links, so a
        // link stays a link; if it fails, the item is listed as other.
        if (type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(::dirfd(dir.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
                type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG
                                                       : S_ISLNK(status.st_mode)   ? DT_LNK
                                                                                   : DT_UNKNOWN;
            }
        }
        Listed& item = items.emplace_back();
        item.kind = type == DT_DIR ? Listed::Kind::folder : type == DT_REG ? Listed::Kind::file : Listed::Kind::other;
        item.path = prefix;
        item.path += name;
        item.resolvedPath = item.path;
        if (type == DT_LNK) {
            // Under a resolved root only a link can lead elsewhere, so only links are resolved again.
            std::error_code linkError;
            // A broken link cannot be resolved and keeps its own path as resolvedPath.
            const fs::path target = fs::canonical(item.path, linkError);
            if (!linkError) {
                item.resolvedPath = target.string();
            }
        }
        // With root "/w", "/w/a/b.txt" gives "a/b.txt", a link to "/w" itself gives "", and a link
        // named "l" to "/x/y" gives "l".
        if (item.resolvedPath == root_) {
            item.matchPath.clear();
        } else if (item.resolvedPath.starts_with(rootPrefix)) {
            item.matchPath = item.resolvedPath.substr(rootPrefix.size());
        } else {
            item.matchPath = name;
        }
    }
    return true;
}

bool FileTreeWalk::forEach(const InterruptionSignal& signal, const std::function<void(const Item&)>& visit) const {
    std::error_code error;
    // Without the option to follow directory links, the iterator visits a linked folder but does
    // not enter it, so a link back to a parent cannot cause an endless walk.
    fs::recursive_directory_iterator walk(root_, fs::directory_options::skip_permission_denied, error);
    if (error) {
        return false;
    }
    const std::string rootPrefix = root_ == "/" ? root_ : root_ + "/";
    for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (error) {
            // An unreadable folder ends its own listing only.
            error.clear();
            // The error may have left the iterator at the end, and dereferencing it below would
            // then be undefined.
            if (walk == fs::recursive_directory_iterator()) {
                break;
            }
        }
        if (signal.isInterrupted() || Platform::Concurrency::isCancelled()) {
            throw Platform::Concurrency::CancellationError();
        }
        const fs::directory_entry& entry = *walk;
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.')) {
            // Skipping the item alone would still let the iterator descend into a hidden folder
            // and visit its contents.
            walk.disable_recursion_pending();
            continue;
        }
        // Under a resolved root only a link can lead elsewhere, so only links are resolved again.
        std::string resolved = entry.path().string();
        std::error_code linkError;
        if (entry.is_symlink(linkError)) {
            const fs::path target = fs::canonical(entry.path(), linkError);
            if (!linkError) {
                resolved = target.string();
            }
        }
        std::string matchPath;
        if (resolved == root_) {
            matchPath.clear();
        } else if (resolved.starts_with(rootPrefix)) {
            matchPath = resolved.substr(rootPrefix.size());
        } else {
            matchPath = name;
        }
        // The item's entry refers to the iterator's current element, so it is valid only during
        // the call; a visitor must copy what it keeps.
        visit(Item{entry, std::move(resolved), std::move(matchPath)});
    }
    return true;
}

} // namespace RuvoHarness
