#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace CapabilityFront {

/// The file-system calls of the stat reader and the scanner, over POSIX. Every call works on a path's own entry
/// (links are not followed) except `isDirectory`, which follows a link standing at the path itself. Tests derive
/// from it to fake sizes and unreadable folders.
class FolderFileSystem {
public:
    /// One directory entry's values, read with `fstatat(..., AT_SYMLINK_NOFOLLOW)`.
    struct EntryValues {
        bool isDirectory = false;
        bool isSymbolicLink = false;
        std::optional<std::int64_t> sizeBytes;
        /// Blocks allocated, in bytes.
        std::optional<std::int64_t> allocatedSizeBytes;
        std::optional<Platform::Foundation::Date> modifiedAt;
    };
    /// Called per entry with its name and values; null values when they could not be read.
    using EntryVisitor = std::function<void(std::string_view name, const EntryValues* values)>;

    struct FolderAttributes {
        std::optional<Platform::Foundation::Date> createdAt;
        std::optional<Platform::Foundation::Date> modifiedAt;
    };

    virtual ~FolderFileSystem() = default;

    /// Something exists at `path` and, following a link there, is a folder.
    [[nodiscard]] virtual bool isDirectory(const std::string& path) const;
    /// `access(R_OK)`.
    [[nodiscard]] virtual bool isReadable(const std::string& path) const;
    /// Visits the folder's entries (hidden ones too) in listing order, on the calling thread; throws
    /// `std::filesystem::filesystem_error` when the folder cannot be opened. The entries are read in parts of up to
    /// 1,024 before they are visited, those of a large folder by a few pool threads beside the caller.
    virtual void listDirectory(const std::string& path, const EntryVisitor& visit) const;
    /// The item's own creation (absent when the file system does not report it) and modification dates; throws
    /// `std::filesystem::filesystem_error` when they cannot be read.
    [[nodiscard]] virtual FolderAttributes attributes(const std::string& path) const;
    /// No folder stands at `path` any more: `lstat` fails with `ENOENT` or `ENOTDIR`, or finds something else
    /// (a file, a link). Other failures, such as no permission, do not count.
    [[nodiscard]] virtual bool hasVanished(const std::string& path) const;
};

} // namespace CapabilityFront
