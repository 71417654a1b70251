#pragma once

// What stands at the chat database's path, and the moves the store makes there. Every call goes through the calling
// thread's file servant where it has one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace RuvoPersistence::Store {

/// What SQLite adds to a database's path for its rollback journal.
constexpr std::string_view journalSuffix = "-journal";

/// Renames the file and its journal files to the first free "<stem>.damaged-<n><extension>" beside it; answers the
/// new path of the file. The journal files go first, so that no hot journal of the damaged file is ever left where
/// the fresh file would take it for its own.
[[nodiscard]] std::filesystem::path setAside(const std::filesystem::path& path);

/// The device of the nearest folder on the way to `folder` that exists, or none when one on the way cannot be
/// looked at.
[[nodiscard]] std::optional<std::uintmax_t> nearestFolderDevice(std::filesystem::path folder);

/// Why a file SQLite opened read-only cannot be written, as far as the system tells.
[[nodiscard]] std::string whyReadOnly(const std::filesystem::path& path);

/// The name SQLite opens the file at `path` by, with what keeps it valid: the path itself, or, where it is longer
/// than SQLite takes, the path through the descriptor of its folder.
[[nodiscard]] std::pair<std::string, std::shared_ptr<const void>> sqliteName(const std::filesystem::path& path);

/// Which file a path names, so that a file put in the place of ours is not taken for it.
struct FileIdentity {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// What stands at a path: a file, nothing (`missing`), or, when neither could be told (no permission, an I/O error,
/// a stale network handle), neither, with the error.
struct PathStatus {
    std::optional<FileIdentity> file;
    bool missing = false;
    int error = 0;
};

/// What stands at `path` now.
[[nodiscard]] PathStatus lookAt(const std::filesystem::path& path);

/// The path by which `name` in the open folder `folder` is reached: through the folder opened, whatever is put at
/// its path meanwhile.
[[nodiscard]] std::string inFolder(int folder, const std::string& name);

} // namespace RuvoPersistence::Store
