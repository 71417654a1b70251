#pragma once

#include <Platform/Foundation/FileCalls.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

namespace Platform::Foundation {

/// A child process that makes file system calls for the threads that use it.
///
/// A call into a mount that stops answering (a network home whose link dropped) cannot be stopped: the thread that
/// made it waits in the kernel until the mount answers, and the process cannot end while it does. Made here, such a
/// call holds only the child; the thread that asked waits on a socket, which ends with the process. The child is a
/// program of its own (`program()`), started with nothing of this process but its socket: its standard streams are
/// on /dev/null, so that a reader of this process's output sees its end when the process ends, whatever the child
/// waits for. A child that is gone (killed) is replaced at the next call; the descriptors it had opened are then
/// unknown (`EBADF`), whatever the new one opens. Where no child can be started, at first or in place of one that is
/// gone, the calls are made in this process from then on.
///
/// Each call is the system call of the same name and answers as it does: -1 with `errno` set on failure, again while
/// a signal interrupts it. The descriptors are the child's, good only for this servant's calls. Calls are made one
/// at a time.
class FileServant : public std::enable_shared_from_this<FileServant> {
public:
    /// Told, once, the `errno` of the failure that left the calls to this process, on the thread whose call met it.
    using FallBack = std::function<void(int error)>;

    /// Starts the child.
    explicit FileServant(FallBack fellBack = {});
    /// Ends the child once the call it is making returns, and waits for it.
    ~FileServant();
    FileServant(const FileServant&) = delete;
    FileServant& operator=(const FileServant&) = delete;

    int stat(const char* path, struct stat* status);
    int lstat(const char* path, struct stat* status);
    int access(const char* path, int mode);
    int statfs(const char* path, struct statfs* volume);
    int mkdir(const char* path, mode_t mode);
    int chmod(const char* path, mode_t mode);
    int unlink(const char* path);
    /// `renameat2` from and to the working folder; `flags` as it takes them (`RENAME_NOREPLACE`).
    int rename(const char* from, const char* to, unsigned flags = 0);
    int truncate(const char* path, off_t size);
    ssize_t readlink(const char* path, char* text, std::size_t size);
    int open(const char* path, int flags, mode_t mode = 0);
    int close(int descriptor);
    int fstat(int descriptor, struct stat* status);
    int fchmod(int descriptor, mode_t mode);
    /// Reads until `size` bytes are read or the file ends, as SQLite's own file system does: fewer bytes are the end.
    ssize_t pread(int descriptor, void* data, std::size_t size, off_t offset);
    /// Writes until `size` bytes are written or a write takes none; fails with the error that stopped it.
    ssize_t pwrite(int descriptor, const void* data, std::size_t size, off_t offset);
    int fsync(int descriptor);
    int fdatasync(int descriptor);
    int ftruncate(int descriptor, off_t size);
    /// `fcntl` with `F_SETLK` or `F_GETLK`.
    int lock(int descriptor, int command, struct flock* lock);

    /// The child's process id; -1 while none runs, or once the calls are made in this process (for tests).
    [[nodiscard]] pid_t childId() const;
    /// Whether the calls are made in this process, as no child could be started.
    [[nodiscard]] bool callsMadeHere() const;

    /// The program the child runs: "ruvo-file-servant" beside the library that holds this class.
    [[nodiscard]] static const std::filesystem::path& program();

    /// How many file calls this process has had answered, by a servant's child or directly through `ServedFiles`,
    /// whatever their results: a file that answers slowly still moves it, one that stopped answering does not.
    [[nodiscard]] static std::uint64_t callsAnswered() noexcept;

    /// The servant of the calling thread while a `Use` made on it lives, if any.
    [[nodiscard]] static FileServant* current();

    /// Makes `servant` the calling thread's for its lifetime.
    class Use {
    public:
        explicit Use(FileServant* servant);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        FileServant* previous_;
    };

private:
    /// Makes one call and answers its result, with `errno` set from the call's.
    long long call(FileCalls::Operation operation, int descriptor, long long a, long long b, const char* path,
                   const char* path2, const void* data, std::size_t dataSize, void* out, std::size_t outSize);
    /// Has `request` made by the child, or here once the calls are made here.
    FileCalls::Reply answer(FileCalls::Request request, const char* path, const char* path2, const void* data,
                            void* out);
    FileCalls::Reply exchange(const FileCalls::Request& request, const char* path, const char* path2, const void* data,
                              void* out);
    /// Starts a child, or leaves the calls to this process from now on; answers the error that left them, or 0.
    int start();
    void end();

    const FallBack fellBack_;
    mutable std::mutex lock_;
    // Guarded by the lock: the socket to the child and its id (-1 while none runs), the processor it was last kept
    // to, which child the calls go to since the first (the calls made here count as one), and whether they are made
    // here.
    int socket_ = -1;
    pid_t child_ = -1;
    int childProcessor_ = -1;
    int generation_ = 0;
    bool direct_ = false;
};

/// The file system calls of the calling thread: made by its servant when it has one, else directly.
namespace ServedFiles {
int stat(const char* path, struct stat* status);
int lstat(const char* path, struct stat* status);
int access(const char* path, int mode);
int statfs(const char* path, struct statfs* volume);
int mkdir(const char* path, mode_t mode);
int chmod(const char* path, mode_t mode);
int unlink(const char* path);
int rename(const char* from, const char* to, unsigned flags = 0);
int truncate(const char* path, off_t size);
ssize_t readlink(const char* path, char* text, std::size_t size);
/// A file made or opened as `open` does, closed again: `fchmod`ed to `mode` when `O_CREAT` made it.
int makeFile(const char* path, int flags, mode_t mode);
} // namespace ServedFiles

} // namespace Platform::Foundation
