#pragma once

#include <Platform/SQLite/ServedFileSystem.hpp>

#include <sqlcipher/sqlite3.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace RuvoPersistence::Testing {

/// SQLite's file system as a test makes it: the default one, except that the files under one folder can be made
/// read-only (opened as SQLite opens a file it may not write: a read-only file system, or a file at mode 0444 for
/// any user but root), full (every write fails as on a full disk), unreachable (nothing opens and every access of
/// an open file fails with an I/O error, as on a network home whose connection dropped), dropped (nothing opens and
/// an open file reads back short, as zeros, which SQLite takes for damage), failing at one kind of access (reads,
/// writes or syncs fail with an I/O error), closed to openings (a folder that takes no journal, a file the user may
/// no longer open), busy (another program holds the write lock) or slow (every access answers, after the hooks).
class FaultyFileSystem {
public:
    /// `commitLost`: a COMMIT fails after its pages are written, as its journal cannot be removed; the connection
    /// that wrote may still read them, while the next one rolls the hot journal back.
    enum class Fault {
        none,
        readOnly,
        full,
        unreachable,
        dropped,
        readError,
        writeError,
        syncError,
        cannotOpen,
        busy,
        commitLost,
        slow
    };

    /// Registered as SQLite's default file system, for the rest of the process, on first use.
    static FaultyFileSystem& shared() {
        static FaultyFileSystem fileSystem;
        return fileSystem;
    }

    void set(const std::filesystem::path& folder, Fault fault) {
        std::lock_guard guard(lock_);
        folder_ = folder.string();
        fault_ = fault;
    }

    /// Runs at every opening of a file under the folder while a fault is set, before it fails or opens (a test's
    /// clock moved on by a slow file system, say).
    void setOnOpen(std::function<void()> onOpen) {
        std::lock_guard guard(lock_);
        onOpen_ = std::move(onOpen);
    }

    /// Runs at every access of a file under the folder while a fault is set, its opening included (a test's clock
    /// moved on by a file system that takes seconds to answer, say).
    void setOnAccess(std::function<void()> onAccess) {
        std::lock_guard guard(lock_);
        onAccess_ = std::move(onAccess);
    }

    /// Runs before every write of a file under the folder, whatever the fault, with the file's name (a test taking
    /// the image a crash at that point would leave).
    void setOnWrite(std::function<void(const char*)> onWrite) {
        std::lock_guard guard(lock_);
        onWrite_ = std::move(onWrite);
    }

    [[nodiscard]] Fault current() {
        std::lock_guard guard(lock_);
        return fault_;
    }

private:
    struct File {
        sqlite3_file base;
        const char* name; // SQLite keeps it valid until the file is closed
        sqlite3_file* real;
    };

    FaultyFileSystem() {
        // Above the file system the chat store's files are reached by, as its faults would be.
        Platform::SQLite::installServedFileSystem();
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty";
        vfs_.pNext = nullptr;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultyFileSystem::open;
        vfs_.xDelete = &FaultyFileSystem::remove;
        vfs_.xAccess = &FaultyFileSystem::access;
        methods_.iVersion = 1;
        methods_.xClose = [](sqlite3_file* file) {
            sqlite3_file* real = self(file).real;
            return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
        };
        methods_.xRead = [](sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
            switch (shared().faultOf(file)) {
            case Fault::unreachable:
            case Fault::readError:
                return SQLITE_IOERR_READ;
            case Fault::dropped:
                std::memset(data, 0, static_cast<std::size_t>(amount));
                return SQLITE_IOERR_SHORT_READ;
            default:
                return real(file)->pMethods->xRead(real(file), data, amount, offset);
            }
        };
        methods_.xWrite = [](sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
            shared().writing(self(file).name);
            switch (shared().faultOf(file)) {
            case Fault::unreachable:
            case Fault::dropped:
            case Fault::writeError:
                return SQLITE_IOERR_WRITE;
            case Fault::full:
                return SQLITE_FULL;
            default:
                return real(file)->pMethods->xWrite(real(file), data, amount, offset);
            }
        };
        methods_.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) {
            if (cutOff(shared().faultOf(file))) {
                return SQLITE_IOERR_TRUNCATE;
            }
            return real(file)->pMethods->xTruncate(real(file), size);
        };
        methods_.xSync = [](sqlite3_file* file, int flags) {
            if (const Fault fault = shared().faultOf(file); cutOff(fault) || fault == Fault::syncError) {
                return SQLITE_IOERR_FSYNC;
            }
            return real(file)->pMethods->xSync(real(file), flags);
        };
        methods_.xFileSize = [](sqlite3_file* file, sqlite3_int64* size) {
            if (cutOff(shared().faultOf(file))) {
                return SQLITE_IOERR_FSTAT;
            }
            return real(file)->pMethods->xFileSize(real(file), size);
        };
        methods_.xLock = [](sqlite3_file* file, int level) {
            switch (shared().faultOf(file)) {
            case Fault::unreachable:
            case Fault::dropped:
                return SQLITE_IOERR_LOCK;
            case Fault::busy:
                if (level > SQLITE_LOCK_SHARED) {
                    return SQLITE_BUSY;
                }
                break;
            default:
                break;
            }
            return real(file)->pMethods->xLock(real(file), level);
        };
        methods_.xUnlock = [](sqlite3_file* file, int level) {
            return real(file)->pMethods->xUnlock(real(file), level);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* file, int* result) {
            if (cutOff(shared().faultOf(file))) {
                return SQLITE_IOERR_CHECKRESERVEDLOCK;
            }
            return real(file)->pMethods->xCheckReservedLock(real(file), result);
        };
        methods_.xFileControl = [](sqlite3_file* file, int op, void* argument) {
            return real(file)->pMethods->xFileControl(real(file), op, argument);
        };
        methods_.xSectorSize = [](sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* file) {
            return real(file)->pMethods->xDeviceCharacteristics(real(file));
        };
        sqlite3_vfs_register(&vfs_, 1);
    }

    static FaultyFileSystem& owner(sqlite3_vfs* vfs) { return *static_cast<FaultyFileSystem*>(vfs->pAppData); }
    static File& self(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* real(sqlite3_file* file) { return self(file).real; }

    /// The fault an access of the file `name` meets; runs the hooks when there is one.
    Fault faultOf(const char* name, bool opening = false) {
        Fault fault = Fault::none;
        {
            std::lock_guard guard(lock_);
            if (name != nullptr && !folder_.empty() && std::strncmp(name, folder_.c_str(), folder_.size()) == 0) {
                fault = fault_;
            }
        }
        if (fault != Fault::none) {
            accessed(opening);
        }
        return fault;
    }
    Fault faultOf(sqlite3_file* file) { return faultOf(self(file).name); }
    void writing(const char* name) {
        std::function<void(const char*)> onWrite;
        {
            std::lock_guard guard(lock_);
            if (name != nullptr && !folder_.empty() && std::strncmp(name, folder_.c_str(), folder_.size()) == 0) {
                onWrite = onWrite_;
            }
        }
        if (onWrite) {
            onWrite(name);
        }
    }
    /// Whether nothing of the file can be reached at all.
    static bool cutOff(Fault fault) { return fault == Fault::unreachable || fault == Fault::dropped; }
    void accessed(bool opening) {
        std::function<void()> onOpen;
        std::function<void()> onAccess;
        {
            std::lock_guard guard(lock_);
            onOpen = opening ? onOpen_ : nullptr;
            onAccess = onAccess_;
        }
        if (onOpen) {
            onOpen();
        }
        if (onAccess) {
            onAccess();
        }
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyFileSystem& fileSystem = owner(vfs);
        File& wrapper = self(file);
        wrapper.base.pMethods = nullptr;
        wrapper.name = name;
        wrapper.real = reinterpret_cast<sqlite3_file*>(&wrapper + 1);
        const Fault fault = fileSystem.faultOf(name, true);
        if (cutOff(fault) || fault == Fault::cannotOpen) {
            return SQLITE_CANTOPEN;
        }
        if (fault == Fault::readOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int code = fileSystem.real_->xOpen(fileSystem.real_, name, wrapper.real, flags, outFlags);
        if (wrapper.real->pMethods != nullptr) {
            wrapper.base.pMethods = &fileSystem.methods_;
        }
        return code;
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
        FaultyFileSystem& fileSystem = owner(vfs);
        if (const Fault fault = fileSystem.faultOf(name);
            cutOff(fault) || (fault == Fault::commitLost && std::string_view(name).ends_with("-journal"))) {
            return SQLITE_IOERR_DELETE;
        }
        return fileSystem.real_->xDelete(fileSystem.real_, name, syncDirectory);
    }
    static int access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
        FaultyFileSystem& fileSystem = owner(vfs);
        if (cutOff(fileSystem.faultOf(name))) {
            return SQLITE_IOERR_ACCESS;
        }
        return fileSystem.real_->xAccess(fileSystem.real_, name, flags, result);
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::mutex lock_;
    std::string folder_;             // guarded by lock_
    Fault fault_ = Fault::none;      // guarded by lock_
    std::function<void()> onOpen_;   // guarded by lock_
    std::function<void()> onAccess_; // guarded by lock_
    std::function<void(const char*)> onWrite_; // guarded by lock_
};

/// A fault of the shared faulty file system on `folder` for the scope's length.
class FileSystemFault {
public:
    FileSystemFault(std::filesystem::path folder, FaultyFileSystem::Fault fault) : folder_(std::move(folder)) {
        set(fault);
    }
    ~FileSystemFault() {
        FaultyFileSystem::shared().set({}, FaultyFileSystem::Fault::none);
        FaultyFileSystem::shared().setOnOpen({});
        FaultyFileSystem::shared().setOnAccess({});
        FaultyFileSystem::shared().setOnWrite({});
    }
    FileSystemFault(const FileSystemFault&) = delete;
    FileSystemFault& operator=(const FileSystemFault&) = delete;

    void set(FaultyFileSystem::Fault fault) const { FaultyFileSystem::shared().set(folder_, fault); }

private:
    std::filesystem::path folder_;
};

} // namespace RuvoPersistence::Testing
