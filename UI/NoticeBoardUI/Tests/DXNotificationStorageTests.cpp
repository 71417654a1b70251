#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationError.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationStorage.hpp>

#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>
#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::ErrorKind;
namespace fs = std::filesystem;
using Platform::LogKit::Testing::RecordingLogKit;

std::string wireJSON(const std::string& id, bool autoModal = false) {
    return R"({"id":")" + id +
           R"(","title":{"localizations":{}},"message":{"localizations":{}},"timestamp":1700000000,)"
           R"("image":"generic","presentations":["teaser"])" +
           (autoModal ? R"(,"autoModal":true})" : "}");
}

std::string recordJSON(const std::string& id, bool isRead, bool isDismissed = false, bool wasAutoPresented = false,
                       bool autoModal = false) {
    auto flag = [](bool value) { return value ? "true" : "false"; };
    return R"({"notification":)" + wireJSON(id, autoModal) + R"(,"isRead":)" + flag(isRead) + R"(,"isDismissed":)" +
           flag(isDismissed) + R"(,"wasAutoPresented":)" + flag(wasAutoPresented) + "}";
}

DXNotification storedWire(const std::string& id, bool autoModal = false) {
    return Platform::Foundation::JSONDecoder().decode<DXNotification>(wireJSON(id, autoModal));
}

Notification notification(const std::string& id, bool isRead = false, bool isDismissed = false,
                          bool wasAutoPresented = false) {
    DXNotification record = storedWire(id);
    Notification value{.id = id,
                       .title = "",
                       .message = "",
                       .timestamp = record.timestamp,
                       .image = record.image,
                       .presentations = record.presentations,
                       .dxNotification = record};
    value.isRead = isRead;
    value.isDismissed = isDismissed;
    value.wasAutoPresented = wasAutoPresented;
    return value;
}

struct Marks {
    std::string id;
    bool isRead;
    bool isDismissed;
    bool wasAutoPresented;
    friend bool operator==(const Marks&, const Marks&) = default;
};

std::vector<Marks> marks(const std::vector<StorageRecord>& records) {
    std::vector<Marks> result;
    for (const auto& record : records) {
        result.push_back({record.notification.id, record.isRead, record.isDismissed, record.wasAutoPresented});
    }
    return result;
}

template <typename Operation> std::optional<ErrorKind> failureOf(Operation&& operation) {
    try {
        operation();
    } catch (const DXNotificationError& error) {
        return error.kind();
    }
    return std::nullopt;
}

class DXNotificationStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "notification-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder = root / "data";
    }
    void TearDown() override { fs::remove_all(root); }

    DXNotificationStorage& storage() {
        if (!storage_) {
            storage_.emplace(Platform::Foundation::URL::fileURL(folder, true), files, log, [this] { return now; });
        }
        return *storage_;
    }
    [[nodiscard]] fs::path file() const { return folder / "notifications.json"; }
    void writeFile(const fs::path& path, const std::string& contents) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    /// Dates the last write of `path` `seconds` before `now`.
    void age(const fs::path& path, double seconds) const {
        const double since1970 = now.timeIntervalSince1970() - seconds;
        const auto whole = static_cast<std::time_t>(std::floor(since1970));
        const timespec times[2] = {{whole, 0}, {whole, static_cast<long>((since1970 - whole) * 1e9)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }
    /// Moves `now` on by more than a write's temporary file is kept, as when the next write comes long after.
    void muchLater() { now = now.addingTimeInterval(3600); }
    [[nodiscard]] static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    [[nodiscard]] ino_t inode() const {
        struct stat info {};
        return ::stat(file().c_str(), &info) == 0 ? info.st_ino : 0;
    }
    [[nodiscard]] std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::ranges::sort(names);
        return names;
    }

    fs::path root;
    fs::path folder;
    std::shared_ptr<Platform::FileKeeper::LinuxFileKeeperService> files =
        std::make_shared<Platform::FileKeeper::LinuxFileKeeperService>();
    std::shared_ptr<RecordingLogKit> log = std::make_shared<RecordingLogKit>();
    /// What the storage reads as the current time: a whole second, so that whole-second ages are exact.
    Platform::Foundation::Date now = Platform::Foundation::Date::fromTimeIntervalSince1970(
        std::floor(Platform::Foundation::Date::now().timeIntervalSince1970()));
    std::optional<DXNotificationStorage> storage_;
};

TEST_F(DXNotificationStorageTest, ConstructionCreatesTheFolderAndNamesTheFile) {
    EXPECT_EQ(storage().fileURL().path(), file().string());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(DXNotificationStorageTest, LoadReadsEveryFileFormOrFailsAsAWhole) {
    struct Case {
        const char* name;
        std::optional<std::string> contents;     // none: no file
        std::optional<std::vector<Marks>> marks; // none: decodeFailed
    };
    const std::string bare = R"({"notification":)" + wireJSON("a") + R"(,"isRead":true,"extra":1})";
    const std::vector<Case> cases = {
        {"no file", std::nullopt, std::vector<Marks>{}},
        {"zero bytes", "", std::vector<Marks>{}},
        {"white space only", " \n\t", std::nullopt},
        {"empty array", "[]", std::vector<Marks>{}},
        {"optional marks absent, extra keys ignored", "[" + bare + "]", std::vector<Marks>{{"a", true, false, false}}},
        {"all marks", "[" + recordJSON("a", false, true, true) + "," + recordJSON("b", true) + "]",
         std::vector<Marks>{{"a", false, true, true}, {"b", true, false, false}}},
        {"isRead missing",
         "[" + recordJSON("a", true) + R"(,{"notification":)" + wireJSON("b") + R"(,"isDismissed":true}])",
         std::nullopt},
        {"isRead not a boolean", R"([{"notification":)" + wireJSON("a") + R"(,"isRead":"yes"}])", std::nullopt},
        {"wire record refused", R"([{"notification":{"id":"a"},"isRead":true}])", std::nullopt},
        {"object at the top", "{}", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file());
        if (c.contents) {
            writeFile(file(), *c.contents);
        }
        std::vector<StorageRecord> records;
        const auto failure = failureOf([&] { records = storage().loadRecords(); });
        if (c.marks) {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(marks(records), *c.marks);
        } else {
            EXPECT_EQ(failure, ErrorKind::decodeFailed);
        }
    }
    EXPECT_TRUE(log->lines().empty()) << "decode failures are not logged";
}

TEST_F(DXNotificationStorageTest, AnUnreadableFileFailsReadFailedAndLogsTheCause) {
    fs::create_directories(file()); // exists, but reads fail
    EXPECT_EQ(failureOf([&] { (void)storage().loadRecords(); }), ErrorKind::readFailed);
    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].level, Platform::LogKit::LogLevel::error);
    EXPECT_EQ(lines[0].category, "NotificationCenter");
    EXPECT_EQ(lines[0].file, "Notifications/DXNotificationStorage");
    EXPECT_NE(lines[0].message.find(file().string()), std::string::npos) << lines[0].message;
}

TEST_F(DXNotificationStorageTest, WithoutAFileUpdateWritesNothingAndResetAndSaveCreateIt) {
    EXPECT_EQ(failureOf([&] { storage().update(notification("a", true)); }), std::nullopt);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(failureOf([&] { storage().resetAutoModalFlags(); }), std::nullopt);
    EXPECT_EQ(readFile(file()), "[]");
    fs::remove(file());
    storage().save({notification("a", true, true, true)});
    EXPECT_EQ(readFile(file()), "[" + recordJSON("a", false) + "]") << "every key written, given marks ignored";
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"notifications.json"}) << "no temporary file left";
}

TEST_F(DXNotificationStorageTest, SaveCarriesStoredMarksByIDAndDropsTheRest) {
    writeFile(file(), "[" + recordJSON("gone", true, true, true) + "," + recordJSON("kept", true, false, true) + "," +
                          recordJSON("dup", true) + "," + recordJSON("dup", false, true) + "]");
    storage().save(
        {notification("new", true, true, true), notification("kept", false, true, false), notification("dup")});
    EXPECT_EQ(
        marks(storage().loadRecords()),
        (std::vector<Marks>{{"new", false, false, false}, {"kept", true, false, true}, {"dup", true, true, false}}));
    storage().save({});
    EXPECT_EQ(readFile(file()), "[]");
}

TEST_F(DXNotificationStorageTest, SaveOverAFileItCannotReadKeepsItAsTheBadCopyAndStartsWithoutMarks) {
    const fs::path bad = folder / "notifications.json.bad";
    writeFile(bad, "older copy");
    writeFile(file(), "[" + recordJSON("a", true, true, true) + ",");
    storage().save({notification("a", true)});
    EXPECT_EQ(marks(storage().loadRecords()), (std::vector<Marks>{{"a", false, false, false}}));
    EXPECT_EQ(readFile(bad), "[" + recordJSON("a", true, true, true) + ",");

    // A rename needs no read: an unreadable item moves aside just the same.
    fs::remove(bad);
    fs::remove(file());
    fs::create_directories(file() / "inside");
    storage().save({notification("b")});
    EXPECT_TRUE(fs::is_directory(bad / "inside"));
    EXPECT_EQ(marks(storage().loadRecords()), (std::vector<Marks>{{"b", false, false, false}}));
}

TEST_F(DXNotificationStorageTest, AFailedWriteLeavesTheOldItemAndNoTemporaryFile) {
    // Neither the move aside nor the replacing rename can take a non-empty folder's place.
    fs::create_directories(file() / "inside");
    fs::create_directories(folder / "notifications.json.bad" / "inside");
    EXPECT_EQ(failureOf([&] { storage().save({notification("a")}); }), ErrorKind::writeFailed);
    EXPECT_TRUE(fs::is_directory(file() / "inside"));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"notifications.json", "notifications.json.bad"}));
}

// A write killed before its rename leaves its temporary file; a later write removes such files and nothing else.
TEST_F(DXNotificationStorageTest, AWriteRemovesTheTemporaryFilesOfInterruptedWritesOnly) {
    writeFile(file(), "[" + recordJSON("a", true) + "]");
    writeFile(folder / "notifications.json.Q1w2E3", "[" + recordJSON("torn", false));
    writeFile(folder / "notifications.json.000000", "");
    writeFile(folder / "notifications.json.bad", "older copy");
    writeFile(folder / "notifications.json.bak", "someone else's");
    writeFile(folder / "promo" / "index.html", "<p>");
    fs::create_directories(folder / "notifications.json.Zz9Zz9");
    fs::create_symlink(root / "outside", folder / "notifications.json.L1nk00");
    writeFile(root / "outside", "not ours");

    muchLater();
    storage().update(notification("a", false, true));

    EXPECT_EQ(folderEntries(),
              (std::vector<std::string>{"notifications.json", "notifications.json.L1nk00", "notifications.json.Zz9Zz9",
                                        "notifications.json.bad", "notifications.json.bak", "promo"}));
    EXPECT_EQ(readFile(folder / "notifications.json.bad"), "older copy");
    EXPECT_EQ(readFile(root / "outside"), "not ours");
    EXPECT_EQ(marks(storage().loadRecords()), (std::vector<Marks>{{"a", false, true, false}}));

    writeFile(folder / "notifications.json.aB3dE5", "[");
    storage().save({notification("a")});
    EXPECT_FALSE(fs::exists(folder / "notifications.json.aB3dE5"));
}

// Another process writing the same folder has its temporary file there until its rename: a write leaves such a
// file alone while it can still be under way.
TEST_F(DXNotificationStorageTest, AWriteKeepsATemporaryFileAWriteMayStillBeFilling) {
    const double leftover = DXNotificationStorage::leftoverTemporaryFileAge.count();
    const struct {
        const char* name;
        double age; // seconds since its last write
        bool kept;
    } cases[] = {
        {"notifications.json.Fr3sh0", 0, true},
        {"notifications.json.n3arly", leftover - 1, true},
        {"notifications.json.0ld000", leftover, false},
        {"notifications.json.ag3d00", 3600, false},
    };
    writeFile(file(), "[" + recordJSON("a", true) + "]");
    for (const auto& c : cases) {
        writeFile(folder / c.name, "[" + recordJSON(c.name, true) + "]");
        age(folder / c.name, c.age);
    }

    storage().save({notification("a")});
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(folder / c.name), c.kept) << c.name;
    }
    EXPECT_EQ(marks(storage().loadRecords()), (std::vector<Marks>{{"a", true, false, false}}));

    // The other writer's save then lands whole.
    std::error_code renamed;
    fs::rename(folder / "notifications.json.Fr3sh0", file(), renamed);
    ASSERT_FALSE(renamed) << renamed.message();
    EXPECT_EQ(marks(storage().loadRecords()), (std::vector<Marks>{{"notifications.json.Fr3sh0", true, false, false}}));
}

TEST_F(DXNotificationStorageTest, UpdateStoresTheMarksOfTheFirstRecordAndNeverClearsAutoPresented) {
    writeFile(file(), "[" + recordJSON("a", true, false, true) + "," + recordJSON("b", false) + "," +
                          recordJSON("b", false) + "]");
    storage().update(notification("a", false, true, false));
    storage().update(notification("b", true, false, true));
    EXPECT_EQ(marks(storage().loadRecords()),
              (std::vector<Marks>{{"a", false, true, true}, {"b", true, false, true}, {"b", false, false, false}}));

    const ino_t before = inode();
    storage().update(notification("unknown", true));
    EXPECT_EQ(inode(), before) << "an unknown id rewrites nothing";

    writeFile(file(), "[");
    EXPECT_EQ(failureOf([&] { storage().update(notification("a", true)); }), ErrorKind::decodeFailed);
    EXPECT_EQ(readFile(file()), "[");
}

TEST_F(DXNotificationStorageTest, ResetClearsAutoModalReadAndPresentedMarksAndAlwaysRewrites) {
    writeFile(file(),
              "[" + recordJSON("auto", true, true, true, true) + "," + recordJSON("plain", true, true, true) + "]");
    storage().resetAutoModalFlags();
    EXPECT_EQ(marks(storage().loadRecords()),
              (std::vector<Marks>{{"auto", false, true, false}, {"plain", true, true, true}}));

    writeFile(file(), "[" + recordJSON("plain", true) + "]");
    const ino_t before = inode();
    storage().resetAutoModalFlags();
    EXPECT_NE(inode(), before);
    EXPECT_EQ(readFile(file()), "[" + recordJSON("plain", true) + "]");

    writeFile(file(), "nope");
    EXPECT_EQ(failureOf([&] { storage().resetAutoModalFlags(); }), ErrorKind::decodeFailed);
    EXPECT_EQ(readFile(file()), "nope");
}

TEST_F(DXNotificationStorageTest, APlainFileAtTheFolderPathMakesEveryWriteFail) {
    writeFile(folder, "not a folder");
    EXPECT_EQ(failureOf([&] { (void)storage().loadRecords(); }), std::nullopt);
    EXPECT_EQ(failureOf([&] { storage().save({notification("a")}); }), ErrorKind::writeFailed);
    EXPECT_EQ(failureOf([&] { storage().resetAutoModalFlags(); }), ErrorKind::writeFailed);
    EXPECT_EQ(failureOf([&] { storage().update(notification("a")); }), std::nullopt) << "no record, no write";
    EXPECT_EQ(readFile(folder), "not a folder");
}

// A writer killed at any moment leaves the old file or the new one, and a reader beside it never sees a half.
TEST_F(DXNotificationStorageTest, AWriterKilledMidWriteLeavesAWholeFile) {
    std::vector<Notification> first;
    std::vector<Notification> second;
    for (int index = 0; index < 400; ++index) {
        first.push_back(notification("first-" + std::to_string(index)));
        second.push_back(notification("second-" + std::to_string(index)));
    }
    storage().save(first);
    auto wholeList = [&](const std::vector<StorageRecord>& records) {
        if (records.size() != first.size()) {
            return false;
        }
        const std::string prefix = records.front().notification.id.substr(0, records.front().notification.id.find('-'));
        for (std::size_t index = 0; index < records.size(); ++index) {
            if (records[index].notification.id != prefix + "-" + std::to_string(index)) {
                return false;
            }
        }
        return true;
    };

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool flip = false;; flip = !flip) {
                try {
                    storage().save(flip ? first : second);
                } catch (...) {
                    ::_exit(2);
                }
            }
        }
        // Read until the writer has replaced the file a few times, then kill it wherever it is.
        int changes = 0;
        std::string last = storage().loadRecords().front().notification.id;
        for (int reads = 0; reads < 2000 && changes < 3; ++reads) {
            const auto records = storage().loadRecords();
            ASSERT_TRUE(wholeList(records));
            if (records.front().notification.id != last) {
                last = records.front().notification.id;
                ++changes;
            }
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_TRUE(wholeList(storage().loadRecords()));
    }
    // Whatever the kills left half-written beside the file, a write once it is old clears it.
    muchLater();
    storage().save(first);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"notifications.json"});
}

} // namespace
} // namespace NoticeBoardUI
