#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace CapabilityFront {

namespace {

Platform::Foundation::Date date(std::int64_t seconds, std::int64_t nanoseconds) {
    return Platform::Foundation::Date::fromTimeIntervalSince1970(static_cast<double>(seconds) +
                                                                 static_cast<double>(nanoseconds) / 1e9);
}

[[noreturn]] void fail(const char* what, const std::string& path, int code) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(code, std::generic_category()));
}

} // namespace

bool FolderFileSystem::isDirectory(const std::string& path) const {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool FolderFileSystem::isReadable(const std::string& path) const {
    return ::access(path.c_str(), R_OK) == 0;
}

void FolderFileSystem::listDirectory(const std::string& path, const EntryVisitor& visit) const {
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        fail("cannot list folder", path, errno);
    }
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        int code = errno;
        ::close(folder);
        fail("cannot list folder", path, code);
    }
    struct Closer {
        DIR* listing;
        ~Closer() { ::closedir(listing); }
    } closer{listing};
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            visit(name, nullptr);
            continue;
        }
        EntryValues values;
        values.isDirectory = S_ISDIR(status.st_mode);
        values.isSymbolicLink = S_ISLNK(status.st_mode);
        values.sizeBytes = static_cast<std::int64_t>(status.st_size);
        values.allocatedSizeBytes = static_cast<std::int64_t>(status.st_blocks) * 512;
        values.modifiedAt = date(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
        visit(name, &values);
    }
}

FolderFileSystem::FolderAttributes FolderFileSystem::attributes(const std::string& path) const {
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &status) != 0) {
        fail("cannot read folder attributes", path, errno);
    }
    FolderAttributes attributes;
    if (status.stx_mask & STATX_BTIME) {
        attributes.createdAt = date(status.stx_btime.tv_sec, status.stx_btime.tv_nsec);
    }
    if (status.stx_mask & STATX_MTIME) {
        attributes.modifiedAt = date(status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec);
    }
    return attributes;
}

bool FolderFileSystem::hasVanished(const std::string& path) const {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR;
    }
    return !S_ISDIR(status.st_mode);
}

} // namespace CapabilityFront
