/*
 * Carries out one file operation in the calling process and packs its outcome into a `Reply`.
 * `make` repeats `makeOnce` while a signal interrupts it, and `makeOnce` picks the system call
 * from `request.operation`. The numeric arguments travel in `request.a` and `request.b`, whose
 * meaning depends on the operation, while results larger than a number go through `out`.
 */
#include <Platform/Foundation/FileCalls.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace Platform::Foundation::FileCalls {

namespace {

/// `value` into `out` when it has room for it; answers the bytes given back.
template <typename Value> unsigned giveBack(const Value& value, const Request& request, void* out) {
    // A buffer too small gets nothing rather than a cut-off structure, and the call's own result
    // stays a success.
    if (request.outSize < sizeof value) {
        return 0;
    }
    std::memcpy(out, &value, sizeof value);
    return sizeof value;
}

// `result` starts at -1, so a branch that breaks out early only has to set `errno` to report a
// failure.
Reply makeOnce(const Request& request, const char* path, const char* path2, const void* data, void* out) {
    long long result = -1;
    unsigned given = 0;
    errno = 0;
    switch (request.operation) {
    case Operation::stat:
    case Operation::lstat:
    case Operation::fstat: {
        struct stat status {};
        result = request.operation == Operation::fstat   ? ::fstat(request.descriptor, &status)
                 : request.operation == Operation::lstat ? ::lstat(path, &status)
                                                         : ::stat(path, &status);
        given = result == 0 ? giveBack(status, request, out) : 0;
        break;
    }
    case Operation::access:
        result = ::access(path, static_cast<int>(request.a));
        break;
    case Operation::statfs: {
        struct statfs volume {};
        result = ::statfs(path, &volume);
        given = result == 0 ? giveBack(volume, request, out) : 0;
        break;
    }
    case Operation::mkdir:
        result = ::mkdir(path, static_cast<mode_t>(request.a));
        break;
    case Operation::chmod:
        result = ::chmod(path, static_cast<mode_t>(request.a));
        break;
    case Operation::unlink:
        result = ::unlink(path);
        break;
    case Operation::rename:
        result = ::renameat2(AT_FDCWD, path, AT_FDCWD, path2, static_cast<unsigned>(request.a));
        break;
    case Operation::truncate:
        result = ::truncate(path, static_cast<off_t>(request.a));
        break;
    case Operation::readlink:
        result = ::readlink(path, static_cast<char*>(out), request.outSize);
        // The count is the only mark of the text's end, as `readlink` writes no terminating zero.
        given = result > 0 ? static_cast<unsigned>(result) : 0;
        break;
    case Operation::open:
        result = ::open(path, static_cast<int>(request.a) | O_CLOEXEC, static_cast<mode_t>(request.b));
        // A higher number would spill into the bits that hold the child's generation. With
        // generation 2, descriptor 70000 (65536 + 4464) would read back as generation 3,
        // descriptor 4464.
        if (result > descriptorLimit) {
            ::close(static_cast<int>(result));
            result = -1;
            // Set after the close, which may change `errno` itself.
            errno = EMFILE;
        }
        break;
    case Operation::close:
        result = ::close(request.descriptor);
        break;
    case Operation::fchmod:
        result = ::fchmod(request.descriptor, static_cast<mode_t>(request.a));
        break;
    case Operation::pread:
        result = ::pread(request.descriptor, out, request.outSize, static_cast<off_t>(request.a));
        given = result > 0 ? static_cast<unsigned>(result) : 0;
        break;
    case Operation::pwrite:
        result = ::pwrite(request.descriptor, data, request.dataSize, static_cast<off_t>(request.a));
        break;
    case Operation::fsync:
        result = ::fsync(request.descriptor);
        break;
    case Operation::fdatasync:
        result = ::fdatasync(request.descriptor);
        break;
    case Operation::ftruncate:
        result = ::ftruncate(request.descriptor, static_cast<off_t>(request.a));
        break;
    case Operation::lock: {
        struct flock lock {};
        // The structure arrives as plain bytes, so its size is checked before the copy; the copy
        // also spares `data` any alignment.
        if (request.dataSize != sizeof lock) {
            errno = EINVAL;
            break;
        }
        std::memcpy(&lock, data, sizeof lock);
        result = ::fcntl(request.descriptor, static_cast<int>(request.a), &lock);
        // `F_GETLK` answers by rewriting the structure, so it goes back to the caller after a
        // success.
        given = result != -1 ? giveBack(lock, request, out) : 0;
        break;
    }
    default:
        errno = ENOSYS;
        break;
    }
    // `errno` counts only after a failure; a success reports 0 whatever an earlier step left
    // there.
    return {result, result < 0 ? errno : 0, given};
}

} // namespace

Reply make(const Request& request, const char* path, const char* path2, const void* data, void* out) {
    Reply reply;
    // A close that a signal interrupted has closed the descriptor all the same.
    do {
        // Repeating the whole request is right for reads and writes too: they fail with `EINTR`
        // only when no byte was moved, and otherwise answer a short count.
        reply = makeOnce(request, path, path2, data, out);
    } while (reply.result < 0 && reply.error == EINTR && request.operation != Operation::close);
    return reply;
}

} // namespace Platform::Foundation::FileCalls
