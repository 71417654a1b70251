#pragma once

#include <cstdint>

namespace Platform::FileKeeper {

enum class FileType { regular, directory, symbolicLink, characterSpecial, blockSpecial, socket, fifo, unknown };

/// The attributes of one item itself (a symbolic link describes the link, not its target).
struct FileAttributes {
    FileType fileType = FileType::unknown;
    std::uint64_t size = 0;
    std::uint64_t referenceCount = 0;
    std::uint32_t ownerAccountID = 0;

    friend bool operator==(const FileAttributes&, const FileAttributes&) = default;
};

} // namespace Platform::FileKeeper
