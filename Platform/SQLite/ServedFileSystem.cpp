#include <Platform/SQLite/ServedFileSystem.hpp>

#include <Platform/Foundation/FileServant.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

namespace Platform::SQLite {

namespace {

using Platform::Foundation::FileServant;

// The bytes SQLite's own file system locks, so that a program using it and this one exclude each other.
constexpr off_t pendingByte = 0x40000000;
constexpr off_t reservedByte = pendingByte + 1;
constexpr off_t sharedFirst = pendingByte + 2;
constexpr off_t sharedSize = 510;

/// Blocks of a file read whole while its lock keeps every other writer out, so that the pages SQLite then reads one
/// at a time cost no call of the servant's each: forgotten when the lock goes and where the file is written.
class ReadAhead {
public:
    /// Reads `size` bytes at `offset` with `fetch(into, size, offset)`, which reads the file, a block at a time;
    /// answers the bytes read, fewer where the file ends, or -1 when `fetch` fails.
    template <typename Fetch> ssize_t read(char* data, std::size_t size, off_t offset, const Fetch& fetch) {
        std::size_t done = 0;
        while (done < size) {
            const off_t at = offset + static_cast<off_t>(done);
            const off_t start = at - at % off_t{blockSize};
            auto block = std::ranges::find(blocks_, start, &Block::start);
            if (block == blocks_.end()) {
                block = std::ranges::find(blocks_, none, &Block::start);
                if (block == blocks_.end() && blocks_.size() < blockLimit) {
                    block = blocks_.insert(blocks_.end(), {none, 0, std::make_unique_for_overwrite<char[]>(blockSize)});
                }
                if (block == blocks_.end()) {
                    block = blocks_.begin() + static_cast<std::ptrdiff_t>(next_++ % blockLimit);
                }
                const ssize_t got = fetch(block->bytes.get(), blockSize, start);
                block->start = got < 0 ? none : start;
                block->size = got < 0 ? 0 : static_cast<std::size_t>(got);
                if (got < 0) {
                    return -1;
                }
            }
            const auto within = static_cast<std::size_t>(at - start);
            if (within >= block->size) {
                break; // the end of the file
            }
            const std::size_t part = std::min(size - done, block->size - within);
            std::memcpy(data + done, block->bytes.get() + within, part);
            done += part;
        }
        return static_cast<ssize_t>(done);
    }

    /// Forgets the blocks that `size` bytes at `offset` fall in.
    void forget(off_t offset, std::size_t size) {
        for (Block& block : blocks_) {
            if (block.start < offset + static_cast<off_t>(size) && offset < block.start + off_t{blockSize}) {
                block.start = none;
            }
        }
    }
    void forgetAll() {
        for (Block& block : blocks_) {
            block.start = none;
        }
    }

private:
    static constexpr std::size_t blockSize = 64 * 1024;
    static constexpr std::size_t blockLimit = 64;
    static constexpr off_t none = -1;

    struct Block {
        off_t start;                   // none when it holds nothing
        std::size_t size;              // fewer than a block's where the file ends
        std::unique_ptr<char[]> bytes; // kept while the file is open, so that no read makes it again
    };
    std::vector<Block> blocks_;
    std::size_t next_ = 0; // the block a new one replaces when none is free
};

struct ServedFile {
    sqlite3_file base;
    std::shared_ptr<FileServant> servant;
    const char* name; // SQLite keeps it valid until the file is closed
    int descriptor;
    dev_t device; // which file was opened, so that one renamed away or replaced is told apart
    ino_t inode;
    int level;       // the SQLite lock held
    bool syncFolder; // a journal just made: its folder is synced with it, so that its name lasts too
    ReadAhead readAhead;
};

sqlite3_vfs* below = nullptr;
sqlite3_vfs served{};
sqlite3_io_methods methods{};

ServedFile& self(sqlite3_file* file) {
    return *reinterpret_cast<ServedFile*>(file);
}

/// SQLite's answer for a lock the system refused with `error`.
int lockFailure(int error, int otherwise) {
    switch (error) {
    case EACCES:
    case EAGAIN:
    case ETIMEDOUT:
    case EBUSY:
    case EINTR:
    case ENOLCK:
        return SQLITE_BUSY;
    case EPERM:
        return SQLITE_PERM;
    default:
        return otherwise;
    }
}

int setLock(ServedFile& file, short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return file.servant->lock(file.descriptor, F_SETLK, &lock);
}

/// The folder of `name`, in `folder`; false when it has none or is too long.
bool folderOf(const char* name, char (&folder)[PATH_MAX]) {
    const char* slash = std::strrchr(name, '/');
    if (slash == nullptr || static_cast<std::size_t>(slash - name) >= sizeof folder) {
        return false;
    }
    const std::size_t length = slash == name ? 1 : static_cast<std::size_t>(slash - name);
    std::memcpy(folder, name, length);
    folder[length] = '\0';
    return true;
}

/// Syncs the folder of `name`, as SQLite's file system does after making or removing a journal; answers whether
/// the sync failed (a folder that cannot be opened is not synced, as there).
bool syncFolderOf(FileServant& servant, const char* name) {
    char folder[PATH_MAX];
    if (!folderOf(name, folder)) {
        return false;
    }
    const int descriptor = servant.open(folder, O_RDONLY);
    if (descriptor < 0) {
        return false;
    }
    const bool failed = servant.fsync(descriptor) != 0;
    (void)servant.close(descriptor);
    return failed;
}

/// The mode a journal is made with: its database's, as SQLite's file system makes it.
mode_t journalMode(FileServant& servant, const char* name) {
    const char* dash = std::strrchr(name, '-');
    const std::size_t length = dash == nullptr ? 0 : static_cast<std::size_t>(dash - name);
    char database[PATH_MAX];
    struct stat status {};
    if (length == 0 || length >= sizeof database) {
        return 0600;
    }
    std::memcpy(database, name, length);
    database[length] = '\0';
    return servant.stat(database, &status) == 0 ? (status.st_mode & 0777) : 0600;
}

int closeFile(sqlite3_file* file) {
    ServedFile& served = self(file);
    if (served.level != SQLITE_LOCK_NONE) {
        (void)setLock(served, F_UNLCK, 0, 0);
    }
    const int closed = served.servant->close(served.descriptor);
    served.~ServedFile();
    file->pMethods = nullptr;
    return closed == 0 ? SQLITE_OK : SQLITE_IOERR_CLOSE;
}

int readFile(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    ServedFile& served = self(file);
    const auto fetch = [&served](void* into, std::size_t size, off_t at) {
        return served.servant->pread(served.descriptor, into, size, at);
    };
    const auto size = static_cast<std::size_t>(amount);
    // Calls made in this process cost less than reading ahead.
    const ssize_t got = served.level >= SQLITE_LOCK_SHARED && !served.servant->callsMadeHere()
                            ? served.readAhead.read(static_cast<char*>(data), size, offset, fetch)
                            : fetch(data, size, offset);
    if (got == amount) {
        return SQLITE_OK;
    }
    if (got < 0) {
        return SQLITE_IOERR_READ;
    }
    std::memset(static_cast<char*>(data) + got, 0, static_cast<std::size_t>(amount - got));
    return SQLITE_IOERR_SHORT_READ;
}

int writeFile(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    ServedFile& served = self(file);
    served.readAhead.forget(offset, static_cast<std::size_t>(amount));
    const ssize_t put = served.servant->pwrite(served.descriptor, data, static_cast<std::size_t>(amount), offset);
    if (put == amount) {
        return SQLITE_OK;
    }
    if (put >= 0 || errno == ENOSPC || errno == EDQUOT) {
        return SQLITE_FULL;
    }
    return SQLITE_IOERR_WRITE;
}

int truncateFile(sqlite3_file* file, sqlite3_int64 size) {
    ServedFile& served = self(file);
    served.readAhead.forgetAll();
    return served.servant->ftruncate(served.descriptor, size) == 0 ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

int syncFile(sqlite3_file* file, int) {
    ServedFile& served = self(file);
    if (served.servant->fdatasync(served.descriptor) != 0) {
        return SQLITE_IOERR_FSYNC;
    }
    if (served.syncFolder) {
        (void)syncFolderOf(*served.servant, served.name);
        served.syncFolder = false;
    }
    return SQLITE_OK;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    ServedFile& served = self(file);
    struct stat status {};
    if (served.servant->fstat(served.descriptor, &status) != 0) {
        return SQLITE_IOERR_FSTAT;
    }
    *size = status.st_size;
    return SQLITE_OK;
}

int lockFile(sqlite3_file* file, int level) {
    ServedFile& served = self(file);
    if (served.level >= level) {
        return SQLITE_OK;
    }
    // A PENDING lock comes before a SHARED one, which keeps new readers out while a writer waits for EXCLUSIVE.
    if (level == SQLITE_LOCK_SHARED || (level == SQLITE_LOCK_EXCLUSIVE && served.level < SQLITE_LOCK_PENDING)) {
        if (setLock(served, level == SQLITE_LOCK_SHARED ? F_RDLCK : F_WRLCK, pendingByte, 1) != 0) {
            return lockFailure(errno, SQLITE_IOERR_LOCK);
        }
    }
    if (level == SQLITE_LOCK_SHARED) {
        const bool refused = setLock(served, F_RDLCK, sharedFirst, sharedSize) != 0;
        const int error = errno;
        if (setLock(served, F_UNLCK, pendingByte, 1) != 0 && !refused) {
            return SQLITE_IOERR_UNLOCK;
        }
        if (refused) {
            return lockFailure(error, SQLITE_IOERR_LOCK);
        }
    } else if (setLock(served, F_WRLCK, level == SQLITE_LOCK_RESERVED ? reservedByte : sharedFirst,
                       level == SQLITE_LOCK_RESERVED ? 1 : sharedSize) != 0) {
        if (level == SQLITE_LOCK_EXCLUSIVE) {
            served.level = SQLITE_LOCK_PENDING;
        }
        return lockFailure(errno, SQLITE_IOERR_LOCK);
    }
    served.level = level;
    return SQLITE_OK;
}

int unlockFile(sqlite3_file* file, int level) {
    ServedFile& served = self(file);
    if (served.level <= level) {
        return SQLITE_OK;
    }
    if (level == SQLITE_LOCK_SHARED) {
        if (setLock(served, F_RDLCK, sharedFirst, sharedSize) != 0) {
            return SQLITE_IOERR_RDLOCK;
        }
        if (setLock(served, F_UNLCK, pendingByte, 2) != 0) {
            return SQLITE_IOERR_UNLOCK;
        }
    } else {
        // Other processes may write the file from now on.
        served.readAhead.forgetAll();
        if (setLock(served, F_UNLCK, 0, 0) != 0) {
            return SQLITE_IOERR_UNLOCK;
        }
    }
    served.level = level;
    return SQLITE_OK;
}

int checkReservedLock(sqlite3_file* file, int* reserved) {
    ServedFile& served = self(file);
    if (served.level > SQLITE_LOCK_SHARED) {
        *reserved = 1;
        return SQLITE_OK;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = reservedByte;
    lock.l_len = 1;
    if (served.servant->lock(served.descriptor, F_GETLK, &lock) != 0) {
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    }
    *reserved = lock.l_type != F_UNLCK ? 1 : 0;
    return SQLITE_OK;
}

int fileControl(sqlite3_file* file, int operation, void* argument) {
    ServedFile& served = self(file);
    switch (operation) {
    case SQLITE_FCNTL_LOCKSTATE:
        *static_cast<int*>(argument) = served.level;
        return SQLITE_OK;
    case SQLITE_FCNTL_HAS_MOVED: {
        // SQLite writes no more to a file that is no longer the one at its name.
        struct stat status {};
        *static_cast<int*>(argument) = served.servant->stat(served.name, &status) != 0 ||
                                               status.st_dev != served.device || status.st_ino != served.inode
                                           ? 1
                                           : 0;
        return SQLITE_OK;
    }
    default:
        return SQLITE_NOTFOUND;
    }
}

int sectorSize(sqlite3_file*) {
    return 4096;
}

int deviceCharacteristics(sqlite3_file*) {
    return SQLITE_IOCAP_POWERSAFE_OVERWRITE;
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FileServant* const servant = FileServant::current();
    if (servant == nullptr || name == nullptr) {
        // The system's file system makes the file in the same place.
        return below->xOpen(below, name, file, flags, outFlags);
    }
    file->pMethods = nullptr;
    const bool journal = (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_MASTER_JOURNAL)) != 0;
    const bool create = (flags & SQLITE_OPEN_CREATE) != 0;
    int openFlags = (flags & SQLITE_OPEN_READWRITE) != 0 ? O_RDWR : O_RDONLY;
    if (create) {
        openFlags |= O_CREAT;
    }
    if ((flags & SQLITE_OPEN_EXCLUSIVE) != 0) {
        openFlags |= O_EXCL;
    }
    const mode_t mode = journal ? journalMode(*servant, name) : 0600;
    int descriptor = servant->open(name, openFlags, mode);
    if (descriptor < 0) {
        // The read-only try below overwrites errno: the line that reports the failure names this one's error.
        noteFailedOpen(name, errno);
    }
    if (descriptor < 0 && errno != EISDIR && (flags & SQLITE_OPEN_READWRITE) != 0) {
        // A file that cannot be written is opened to be read, as SQLite's own file system does.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        descriptor = servant->open(name, O_RDONLY, mode);
    }
    if (descriptor < 0) {
        return SQLITE_CANTOPEN;
    }
    struct stat opened {};
    if (servant->fstat(descriptor, &opened) != 0) {
        (void)servant->close(descriptor);
        return SQLITE_CANTOPEN;
    }
    if ((flags & SQLITE_OPEN_DELETEONCLOSE) != 0) {
        (void)servant->unlink(name);
    }
    if (outFlags != nullptr) {
        *outFlags = flags;
    }
    new (file) ServedFile{.base = {&methods},
                          .servant = servant->shared_from_this(),
                          .name = name,
                          .descriptor = descriptor,
                          .device = opened.st_dev,
                          .inode = opened.st_ino,
                          .level = SQLITE_LOCK_NONE,
                          .syncFolder = journal && create,
                          .readAhead = {}};
    return SQLITE_OK;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncFolder) {
    FileServant* const servant = FileServant::current();
    if (servant == nullptr) {
        return below->xDelete(below, name, syncFolder);
    }
    if (servant->unlink(name) != 0) {
        return errno == ENOENT ? SQLITE_IOERR_DELETE_NOENT : SQLITE_IOERR_DELETE;
    }
    if ((syncFolder & 1) != 0 && syncFolderOf(*servant, name)) {
        return SQLITE_IOERR_DIR_FSYNC;
    }
    return SQLITE_OK;
}

int accessFile(sqlite3_vfs*, const char* name, int flags, int* result) {
    FileServant* const servant = FileServant::current();
    if (servant == nullptr) {
        return below->xAccess(below, name, flags, result);
    }
    if (flags == SQLITE_ACCESS_EXISTS) {
        // An empty journal is none, as SQLite's own file system has it.
        struct stat status {};
        *result = servant->stat(name, &status) == 0 && status.st_size > 0 ? 1 : 0;
    } else {
        *result = servant->access(name, flags == SQLITE_ACCESS_READWRITE ? (R_OK | W_OK) : R_OK) == 0 ? 1 : 0;
    }
    return SQLITE_OK;
}

int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    if (FileServant::current() == nullptr) {
        return below->xFullPathname(below, name, size, out);
    }
    std::string full;
    if (name[0] != '/') {
        char folder[PATH_MAX];
        if (::getcwd(folder, sizeof folder) == nullptr) {
            return SQLITE_CANTOPEN;
        }
        full = std::string(folder) + "/";
    }
    full += name;
    if (full.size() + 1 > static_cast<std::size_t>(size)) {
        return SQLITE_CANTOPEN;
    }
    std::memcpy(out, full.c_str(), full.size() + 1);
    return SQLITE_OK;
}

} // namespace

void installServedFileSystem() {
    static std::once_flag once;
    std::call_once(once, [] {
        below = sqlite3_vfs_find(nullptr);
        served = *below;
        served.zName = "served";
        served.pNext = nullptr;
        served.pAppData = nullptr;
        // A file the system's file system opens lies in the same memory as one of ours.
        served.szOsFile = std::max(below->szOsFile, static_cast<int>(sizeof(ServedFile)));
        served.mxPathname = std::max(below->mxPathname, PATH_MAX - 1);
        served.xOpen = &openFile;
        served.xDelete = &deleteFile;
        served.xAccess = &accessFile;
        served.xFullPathname = &fullPathname;
        methods.iVersion = 1;
        methods.xClose = &closeFile;
        methods.xRead = &readFile;
        methods.xWrite = &writeFile;
        methods.xTruncate = &truncateFile;
        methods.xSync = &syncFile;
        methods.xFileSize = &fileSize;
        methods.xLock = &lockFile;
        methods.xUnlock = &unlockFile;
        methods.xCheckReservedLock = &checkReservedLock;
        methods.xFileControl = &fileControl;
        methods.xSectorSize = &sectorSize;
        methods.xDeviceCharacteristics = &deviceCharacteristics;
        sqlite3_vfs_register(&served, 1);
    });
}

} // namespace Platform::SQLite
