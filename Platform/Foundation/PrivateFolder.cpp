/*
 * Makes folders at 0700 and files at 0600 through the ServedFiles calls. A folder path is walked
 * upwards until something exists, gathering what is missing, and then made downwards so that each
 * parent is there first. Folder errors throw, while the file function returns silently.
 */
#include <Platform/Foundation/PrivateFolder.hpp>

#include <Platform/Foundation/FileServant.hpp>

#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Foundation {

namespace {

[[noreturn]] void fail(const std::filesystem::path& folder, int error) {
    throw std::filesystem::filesystem_error("cannot make the folder", folder,
                                            std::error_code(error, std::generic_category()));
}

bool isFolder(const std::filesystem::path& path) {
    struct stat status {};
    return ServedFiles::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

void makePrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path at = folder.lexically_normal();
    // A trailing slash leaves an empty last component: "a/b/" becomes "a/b" here. The root has no
    // relative path and is kept.
    if (!at.has_filename() && at.has_relative_path()) {
        at = at.parent_path();
    }
    std::vector<std::filesystem::path> missing;
    for (; !at.empty(); at = at.parent_path()) {
        struct stat status {};
        if (ServedFiles::stat(at.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) {
                fail(at, ENOTDIR);
            }
            break;
        }
        if (errno != ENOENT) {
            fail(at, errno);
        }
        missing.push_back(at);
        // The parent of "/" is "/" itself, so the walk would not end without this stop.
        if (!at.has_relative_path()) {
            break;
        }
    }
    for (auto each = missing.rbegin(); each != missing.rend(); ++each) {
        if (ServedFiles::mkdir(each->c_str(), 0700) == 0) {
            // The umask may have taken the user's own bits too.
            (void)ServedFiles::chmod(each->c_str(), 0700);
        } else if (const int error = errno; error != EEXIST || !isFolder(*each)) {
            // EEXIST with a folder in place is accepted, as when another process made it after the
            // stat above.
            fail(*each, error);
        }
    }
}

void makePrivateFile(const std::filesystem::path& file) {
    if (ServedFiles::makeFile(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600) == 0) {
        return;
    }
    struct stat status {};
    // errno is tested first because lstat may overwrite it.
    if (errno != EEXIST || ServedFiles::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 077) == 0) {
        return;
    }
    (void)ServedFiles::chmod(file.c_str(), status.st_mode & 0700);
}

} // namespace Platform::Foundation
