#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

namespace Platform::Foundation {

/// A child process that makes file system calls for the threads that use it.
///
/// A call into a mount that stops answering (a network home whose link dropped) cannot be stopped: the thread that
/// made it waits in the kernel until the mount answers, and the process cannot end while it does. Made here, such a
/// call holds only the child; the thread that asked waits on a socket, which ends with the process. A child that
/// is gone (killed) is replaced at the next call; the descriptors it had opened are then unknown (`EBADF`), whatever
/// the new one opens.
///
/// Each call is the system call of the same name and answers as it does: -1 with `errno` set on failure. The
/// descriptors are the child's, good only for this servant's calls. Calls are made one at a time.
class FileServant : public std::enable_shared_from_this<FileServant> {
public:
    /// Starts the child; throws `std::system_error` when it cannot be started.
    FileServant();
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
    ssize_t pread(int descriptor, void* data, std::size_t size, off_t offset);
    ssize_t pwrite(int descriptor, const void* data, std::size_t size, off_t offset);
    int fsync(int descriptor);
    int fdatasync(int descriptor);
    int ftruncate(int descriptor, off_t size);
    /// `fcntl` with `F_SETLK` or `F_GETLK`.
    int lock(int descriptor, int command, struct flock* lock);

    /// The child's process id (for tests).
    [[nodiscard]] pid_t childId() const;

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

    enum class Operation : int;
    struct Request;
    struct Reply;

private:
    /// Sends one request with its paths and data and takes the reply's bytes into `out`; answers the result, with
    /// `errno` set from the child's.
    long long call(Operation operation, int descriptor, long long a, long long b, const char* path, const char* path2,
                   const void* data, std::size_t dataSize, void* out, std::size_t outSize);
    long long exchange(Operation operation, int descriptor, long long a, long long b, const char* path,
                       const char* path2, const void* data, std::size_t dataSize, void* out, std::size_t outSize);
    void spawn();
    void end();

    mutable std::mutex lock_;
    // Guarded by the lock: the socket to the child, its id, and the buffer the child works in (made before the fork,
    // so that the child allocates nothing).
    int socket_ = -1;
    pid_t child_ = -1;
    int generation_ = 0; // which child this is, since the first
    std::vector<char> buffer_;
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
