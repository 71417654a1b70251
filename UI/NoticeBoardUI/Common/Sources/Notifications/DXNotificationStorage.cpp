#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationStorage.hpp>

#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationError.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationCenterLog.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace NoticeBoardUI {

namespace {

using Kind = DXNotificationError::Kind;

constexpr std::string_view logFile = "Notifications/DXNotificationStorage";
/// What `mkostemp` fills in: six letters or digits.
constexpr const char* temporarySuffixTemplate = ".XXXXXX";

/// A file made beside the target from `pathTemplate`; removed on destruction unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pathTemplate) : path_(std::move(pathTemplate)) {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        created_ = fd_ >= 0;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        (void)close();
        if (created_ && !renamed_) {
            ::unlink(path_.c_str());
        }
    }

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] bool close() {
        if (fd_ < 0) {
            return true;
        }
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }
    void markRenamed() { renamed_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// The temporary files of writes that were killed before their rename: nothing else would ever remove them. Only
/// plain files of that form go, and only those no write can still be filling and about to rename (another process
/// may write the same folder); the unreadable copy has another form.
void removeLeftoverTemporaryFiles(const std::string& target, Platform::Foundation::Date now) {
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        const auto& entry = *entries;
        struct stat info {};
        if (!DXNotificationStorage::isTemporaryFileName(entry.path().filename().string()) ||
            ::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        const auto modified = Platform::Foundation::Date::fromTimeIntervalSince1970(
            static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9);
        if (now.timeIntervalSince(modified) >=
            std::chrono::duration<double>(DXNotificationStorage::leftoverTemporaryFileAge).count()) {
            (void)::unlink(entry.path().c_str());
        }
    }
}

/// Temporary file in the target's folder, written, flushed to the disk, renamed over the target, then the folder
/// flushed so the rename itself survives a crash.
bool writeAtomically(const std::string& target, std::string_view bytes, Platform::Foundation::Date now) {
    removeLeftoverTemporaryFiles(target, now);
    TemporaryFile temporary(target + temporarySuffixTemplate);
    if (temporary.fd() < 0) {
        return false;
    }
    if (!writeAll(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0 || !temporary.close()) {
        return false;
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        return false;
    }
    temporary.markRenamed();
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    const int folderFD = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFD >= 0) {
        // The new content is in place; a folder that cannot be flushed only weakens the crash guarantee.
        (void)::fsync(folderFD);
        ::close(folderFD);
    }
    return true;
}

} // namespace

DXNotificationStorage::DXNotificationStorage(const Platform::Foundation::URL& directory,
                                             std::shared_ptr<Platform::FileKeeper::FileKeeperServiceType> fileManager,
                                             std::shared_ptr<Platform::LogKit::LogKitType> log, CurrentDate currentDate)
    : fileManager_(std::move(fileManager)), fileURL_(directory.appendingPathComponent(fileName)),
      category_(notificationCenterLogCategory(std::move(log))),
      currentDate_(currentDate ? std::move(currentDate) : CurrentDate(Platform::Foundation::Date::now)) {
    createDirectoryIfNeeded(directory);
}

bool DXNotificationStorage::isTemporaryFileName(std::string_view name) {
    constexpr std::size_t randomLength = 6;
    if (name.size() != fileName.size() + 1 + randomLength || !name.starts_with(fileName) ||
        name[fileName.size()] != '.') {
        return false;
    }
    return std::ranges::all_of(name.substr(fileName.size() + 1), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::vector<StorageRecord> DXNotificationStorage::decodeRecords(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    try {
        return Platform::Foundation::JSONDecoder().decode<std::vector<StorageRecord>>(bytes);
    } catch (const Platform::Foundation::DecodingError&) {
        throw DXNotificationError(Kind::decodeFailed);
    } catch (const DXNotificationError&) {
        throw DXNotificationError(Kind::decodeFailed);
    }
}

std::vector<StorageRecord> DXNotificationStorage::loadRecords() const {
    if (!fileManager_->fileExistsAtPath(fileURL_.path())) {
        return {};
    }
    std::exception_ptr error;
    const auto data = fileManager_->dataAt(fileURL_, &error);
    if (!data) {
        Platform::LogKit::logError(
            category_, [&] { return Platform::Core::describe(error); }, 0, true, logFile);
        throw DXNotificationError(Kind::readFailed);
    }
    const auto& bytes = data->bytes();
    return decodeRecords(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void DXNotificationStorage::save(const std::vector<Notification>& notifications) {
    std::vector<StorageRecord> stored;
    try {
        stored = loadRecords();
    } catch (const DXNotificationError&) {
        // The list replaces the file; its old content stays beside it for whoever wants the marks back. A rename
        // needs no read, so it works on a file that cannot be read too. A failed rename leaves the replacing to the
        // write.
        const std::string copy = fileURL_.path() + std::string(unreadableCopySuffix);
        (void)::rename(fileURL_.path().c_str(), copy.c_str());
    }

    struct Marks {
        bool isRead = false;
        bool isDismissed = false;
        bool wasAutoPresented = false;
    };
    std::map<std::string, Marks, std::less<>> marksByID;
    for (const StorageRecord& record : stored) {
        Marks& marks = marksByID[record.notification.id];
        marks.isRead = marks.isRead || record.isRead;
        marks.isDismissed = marks.isDismissed || record.isDismissed;
        marks.wasAutoPresented = marks.wasAutoPresented || record.wasAutoPresented;
    }

    std::vector<StorageRecord> records;
    records.reserve(notifications.size());
    for (const Notification& notification : notifications) {
        const auto found = marksByID.find(notification.dxNotification.id);
        const Marks marks = found == marksByID.end() ? Marks{} : found->second;
        records.push_back({notification.dxNotification, marks.isRead, marks.isDismissed, marks.wasAutoPresented});
    }
    writeRecords(records);
}

void DXNotificationStorage::update(const Notification& notification) {
    std::vector<StorageRecord> records = loadRecords();
    for (StorageRecord& record : records) {
        if (record.notification.id == notification.id) {
            record.isRead = notification.isRead;
            record.isDismissed = notification.isDismissed;
            record.wasAutoPresented = record.wasAutoPresented || notification.wasAutoPresented;
            writeRecords(records);
            return;
        }
    }
}

void DXNotificationStorage::resetAutoModalFlags() {
    std::vector<StorageRecord> records = loadRecords();
    for (StorageRecord& record : records) {
        if (record.notification.autoModal) {
            record.wasAutoPresented = false;
            record.isRead = false;
        }
    }
    writeRecords(records);
}

void DXNotificationStorage::writeRecords(const std::vector<StorageRecord>& records) const {
    std::string bytes;
    try {
        bytes = Platform::Foundation::JSONEncoder().encode(records);
    } catch (const std::exception&) {
        throw DXNotificationError(Kind::writeFailed);
    }
    if (!writeAtomically(fileURL_.path(), bytes, currentDate_())) {
        throw DXNotificationError(Kind::writeFailed);
    }
}

void DXNotificationStorage::createDirectoryIfNeeded(const Platform::Foundation::URL& directory) const {
    if (fileManager_->fileExistsAtPath(directory.path())) {
        return;
    }
    // A folder that cannot be made surfaces as `writeFailed` at the first write.
    (void)fileManager_->createDirectoryAt(directory, true);
}

} // namespace NoticeBoardUI
