#include <Platform/SQLite/DatabaseError.hpp>

#include <sqlcipher/sqlite3.h>

#include <fmt/format.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace Platform::SQLite {

namespace {

/// The first open of a file that failed on this thread since the last statement began, with the system's error.
/// SQLite's file system makes other calls after a failed open (a read-only try, a look for the file) that overwrite
/// errno before the failure is reported, so the error SQLite keeps may be theirs.
struct FailedOpen {
    std::string path;
    int error = 0;
};
thread_local FailedOpen failedOpen;

using SystemOpen = int (*)(const char*, int, int);
SystemOpen systemOpen = nullptr;

int openKeepingItsError(const char* path, int flags, int mode) {
    const int descriptor = systemOpen(path, flags, mode);
    if (descriptor < 0) {
        const int error = errno;
        noteFailedOpen(path, error);
        errno = error;
    }
    return descriptor;
}

// Set once, before any connection is opened: SQLite's file system takes its calls as they are when it opens a file.
const bool opensKeepTheirError = [] {
    sqlite3_vfs* system = sqlite3_vfs_find("unix");
    if (system == nullptr || system->iVersion < 3 || system->xGetSystemCall == nullptr) {
        return false;
    }
    systemOpen = reinterpret_cast<SystemOpen>(system->xGetSystemCall(system, "open"));
    return systemOpen != nullptr &&
           system->xSetSystemCall(system, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openKeepingItsError)) ==
               SQLITE_OK;
}();

} // namespace

void beginSystemCalls() noexcept {
    failedOpen.error = 0;
}

void noteFailedOpen(const char* path, int error) {
    if (failedOpen.error == 0) {
        failedOpen = {path, error};
    }
}

DatabaseError::DatabaseError(int extendedResultCode, std::string message, std::string sql)
    : extendedResultCode_(extendedResultCode), message_(std::move(message)), sql_(std::move(sql)) {}

std::string DatabaseError::description() const {
    std::string text = fmt::format("SQLite error {}: {}", resultCode(), message_);
    if (!sql_.empty()) {
        text += fmt::format(" - while executing `{}`", sql_);
    }
    return text;
}

std::string failureMessage(sqlite3* connection, int code) {
    if (!connection) {
        return sqlite3_errstr(code);
    }
    std::string message = sqlite3_errmsg(connection);
    switch (sqlite3_errcode(connection)) {
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        if (failedOpen.error != 0) {
            message += " (" + failedOpen.path + ": " + std::generic_category().message(failedOpen.error) + ")";
        } else if (const int error = sqlite3_system_errno(connection); error != 0) {
            message += " (" + std::generic_category().message(error) + ")";
        }
        break;
    default:
        break;
    }
    return message;
}

RecordNotFoundError::RecordNotFoundError(std::string tableName, std::string key)
    : tableName_(std::move(tableName)), key_(std::move(key)) {}

std::string RecordNotFoundError::description() const {
    return fmt::format("Key not found in table {}: [{}]", tableName_, key_);
}

} // namespace Platform::SQLite
