#pragma once

#include <NoticeBoardUI/Common/Sources/Notifications/NotificationStorageType.hpp>

#include <Platform/FileKeeper/FileKeeperServiceType.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/LogKit/LogKitType.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace NoticeBoardUI {

/// The file "notifications.json" in the centre's data folder: a JSON array of `StorageRecord`. Keeps no copy:
/// each operation reads the file anew and each change rewrites it whole, atomically, so a reader or a crash sees
/// either the old file or the new one.
class DXNotificationStorage final : public NotificationStorageType {
public:
    static constexpr std::string_view fileName = "notifications.json";
    /// Where `save` moves a file it cannot read before replacing it, so its marks can still be recovered.
    static constexpr std::string_view unreadableCopySuffix = ".bad";
    /// How long ago a temporary file must have last been written before a write takes it for a leftover: a write
    /// ends well within it even on a busy disk, so such a file belongs to no write still under way in any process.
    static constexpr std::chrono::seconds leftoverTemporaryFileAge{60};

    /// Reads the current time, against which the age of a temporary file is measured.
    using CurrentDate = std::function<Platform::Foundation::Date()>;

    /// Whether `name` has the form of the temporary file a write makes beside the file: the file's name, a dot and
    /// six letters or digits.
    [[nodiscard]] static bool isTemporaryFileName(std::string_view name);

    /// Creates `directory` when nothing is there; a failure is left for the first write to report. Read failures
    /// are logged through `log` (the process's writer when none is given); `currentDate` is the system clock when
    /// none is given.
    DXNotificationStorage(const Platform::Foundation::URL& directory,
                          std::shared_ptr<Platform::FileKeeper::FileKeeperServiceType> fileManager,
                          std::shared_ptr<Platform::LogKit::LogKitType> log = nullptr, CurrentDate currentDate = {});

    [[nodiscard]] const Platform::Foundation::URL& fileURL() const override { return fileURL_; }
    /// No file or a zero-byte file gives no records.
    [[nodiscard]] std::vector<StorageRecord> loadRecords() const override;
    /// A file that cannot be read or decoded counts as empty: it is moved aside to the ".bad" copy (replacing an
    /// older one) and replaced. Every write first removes the temporary files that interrupted writes left, those
    /// last written `leftoverTemporaryFileAge` seconds ago or earlier.
    void save(const std::vector<Notification>& notifications) override;
    /// Never clears `wasAutoPresented`: it becomes true when either side has it. Load failures pass on unwritten.
    void update(const Notification& notification) override;
    /// Rewrites the file even when nothing changed, creating "[]" when there was none.
    void resetAutoModalFlags() override;

    /// The file's bytes as records: empty bytes give none; anything but an array of records fails `decodeFailed`.
    [[nodiscard]] static std::vector<StorageRecord> decodeRecords(std::string_view bytes);

private:
    void writeRecords(const std::vector<StorageRecord>& records) const;
    void createDirectoryIfNeeded(const Platform::Foundation::URL& directory) const;

    std::shared_ptr<Platform::FileKeeper::FileKeeperServiceType> fileManager_;
    Platform::Foundation::URL fileURL_;
    Platform::LogKit::LogCategory category_;
    CurrentDate currentDate_;
};

} // namespace NoticeBoardUI
