#pragma once

#include <climits>
#include <cstddef>

namespace Platform::Foundation::FileCalls {

/// The file calls a `FileServant` makes, each the system call of the same name.
enum class Operation : int {
    stat,
    lstat,
    access,
    statfs,
    mkdir,
    chmod,
    unlink,
    rename,
    truncate,
    readlink,
    open,
    close,
    fstat,
    fchmod,
    pread,
    pwrite,
    fsync,
    fdatasync,
    ftruncate,
    lock,
};

/// One call as the program sends it to the servant's child: its paths (each with its terminating zero) and its
/// data follow it in the same message.
struct Request {
    Operation operation;
    int descriptor;
    long long a;
    long long b;
    unsigned pathSize;
    unsigned path2Size;
    unsigned dataSize;
    unsigned outSize; // the most the reply may carry
};

/// One call's answer: its result, its `errno` when it failed, and the bytes it gives back, which follow it.
struct Reply {
    long long result;
    int error;
    unsigned dataSize;
};

/// The most one request carries or one reply gives back; longer reads and writes are made in parts.
inline constexpr std::size_t partSize = 64 * 1024;
inline constexpr std::size_t pathLimit = PATH_MAX;
inline constexpr std::size_t requestLimit = sizeof(Request) + 2 * pathLimit + partSize;
inline constexpr std::size_t replyLimit = sizeof(Reply) + partSize;
/// The child's end of its socket, its only descriptor beside its standard streams.
inline constexpr int socketDescriptor = 3;
/// The highest descriptor a call hands out: the servant keeps the child a descriptor belongs to above it.
inline constexpr int descriptorLimit = (1 << 16) - 1;

/// Makes the call in this process, again while a signal interrupts it, as SQLite's own file system does; the bytes
/// it gives back go to `out`, `request.outSize` of them at most.
[[nodiscard]] Reply make(const Request& request, const char* path, const char* path2, const void* data, void* out);

} // namespace Platform::Foundation::FileCalls
