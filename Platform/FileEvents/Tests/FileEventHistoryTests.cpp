#include <Platform/FileEvents/FileEventFlags.hpp>
#include <Platform/FileEvents/FileEventHistory.hpp>

#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace Platform::FileEvents {
void PrintTo(const FileEventRecord& record, std::ostream* out) {
    *out << "{" << record.path << ", " << record.eventID << ", 0x" << std::hex << record.flags << std::dec << "}";
}
} // namespace Platform::FileEvents

namespace {

using namespace Platform::FileEvents;
namespace F = FileEventFlags;
namespace fs = std::filesystem;

class TemporaryRoot {
public:
    TemporaryRoot() {
        std::string pattern = (fs::temp_directory_path() / "file-events-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryRoot() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

void write(const std::string& path, const std::string& text = "x") {
    std::ofstream(path) << text;
}

std::vector<FileEventRecord> replay(FileEventHistory& history, const std::vector<std::string>& under,
                                    std::uint64_t since, std::uint64_t* result = nullptr) {
    std::vector<FileEventRecord> records;
    std::uint64_t last = history.replayEvents(under, since, [&](const FileEventRecord& r) { records.push_back(r); });
    if (result) {
        *result = last;
    }
    return records;
}

class FileEventHistoryTest : public ::testing::Test {
protected:
    TemporaryRoot root;
    std::string r = root.path();
};

TEST_F(FileEventHistoryTest, ReplaysFileAndFolderChangesCoalescedPerPathUntilDelivered) {
    FileEventHistory history(r, nullptr);
    std::uint64_t start = history.currentEventID();
    EXPECT_EQ(start, 0u);

    write(r + "/a.txt");
    fs::create_directory(r + "/d");
    fs::rename(r + "/a.txt", r + "/b.txt");
    fs::remove(r + "/d");
    write(r + "/c");
    fs::remove(r + "/c");

    std::uint64_t last = 0;
    auto records = replay(history, {r}, start, &last);
    std::vector<FileEventRecord> expected{
        {r + "/a.txt", 1, F::itemCreated | F::itemModified | F::itemRenamed},
        {r + "/d", 2, F::itemCreated | F::itemRemoved | F::itemIsDir},
        {r + "/b.txt", 3, F::itemRenamed},
        {r + "/c", 4, F::itemCreated | F::itemModified | F::itemRemoved},
    };
    EXPECT_EQ(records, expected);
    EXPECT_EQ(last, 4u);

    // Delivered records take no more events: the next write of b.txt is a record of its own.
    write(r + "/b.txt", "more");
    EXPECT_EQ(replay(history, {r}, last, &last), (std::vector<FileEventRecord>{{r + "/b.txt", 5, F::itemModified}}));
    EXPECT_EQ(last, 5u);
}

TEST_F(FileEventHistoryTest, EmptyFolderListsAndQuietHistoriesGiveTheCurrentIdentifier) {
    fs::create_directory(r + "/watched");
    fs::create_directory(r + "/other");
    FileEventHistory history(r, nullptr);
    EXPECT_EQ(history.currentEventID(), 0u);
    write(r + "/other/f");
    std::uint64_t last = 0;
    EXPECT_TRUE(replay(history, {}, 0, &last).empty());
    EXPECT_EQ(last, 1u);

    write(r + "/other/g");
    EXPECT_TRUE(replay(history, {r + "/watched"}, 1, &last).empty());
    EXPECT_EQ(last, 2u) << "the current identifier, not since";
    EXPECT_EQ(history.currentEventID(), 2u);
}

TEST_F(FileEventHistoryTest, NewFoldersAreWatchedAndTheirContentsReportedAsCreated) {
    FileEventHistory history(r, nullptr);
    std::uint64_t start = history.currentEventID();
    fs::create_directories(r + "/n/m");
    write(r + "/n/m/f");
    auto records = replay(history, {r}, start);
    std::vector<std::string> paths;
    for (const auto& record : records) {
        paths.push_back(record.path);
    }
    EXPECT_NE(std::find(paths.begin(), paths.end(), r + "/n/m/f"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), r + "/n/m"), paths.end());
    EXPECT_TRUE(history.watchOf(r + "/n/m").has_value());
}

TEST_F(FileEventHistoryTest, FoldersMovedInsideTheTreeKeepTheirWatchesAndMovedOutOnesLoseThem) {
    TemporaryRoot outside;
    fs::create_directories(r + "/d/sub");
    fs::create_directories(r + "/gone");
    FileEventHistory history(r, nullptr);
    std::uint64_t last = history.currentEventID();
    fs::rename(r + "/d", r + "/e");
    fs::rename(r + "/gone", outside.path() + "/gone");
    (void)history.currentEventID();
    EXPECT_TRUE(history.watchOf(r + "/e/sub").has_value());
    EXPECT_FALSE(history.watchOf(r + "/d/sub").has_value());
    EXPECT_FALSE(history.watchOf(r + "/gone").has_value());
    last = history.currentEventID();

    write(r + "/e/sub/f");
    write(outside.path() + "/gone/f");
    EXPECT_EQ(replay(history, {r}, last),
              (std::vector<FileEventRecord>{{r + "/e/sub/f", last + 1, F::itemCreated | F::itemModified}}));
}

TEST_F(FileEventHistoryTest, ExcludedFoldersAreNotWatched) {
    fs::create_directories(r + "/skip/inner");
    fs::create_directories(r + "/keep");
    FileEventHistory history(r, [&](const std::string& path) { return path == r + "/skip"; });
    std::uint64_t last = history.currentEventID();
    write(r + "/skip/inner/f");
    write(r + "/keep/f");
    EXPECT_EQ(replay(history, {r}, last),
              (std::vector<FileEventRecord>{{r + "/keep/f", last + 1, F::itemCreated | F::itemModified}}));
    EXPECT_FALSE(history.watchOf(r + "/skip/inner").has_value());
}

TEST_F(FileEventHistoryTest, DroppedRecordsBecomeAUserDroppedRecordOnTheRootFirst) {
    FileEventHistory history(r, nullptr, 10);
    std::uint64_t start = history.currentEventID();
    for (int i = 0; i < 20; ++i) {
        write(r + "/f" + std::to_string(i));
    }
    auto records = replay(history, {r + "/sub"}, start);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), (FileEventRecord{r, 10, F::userDropped}));

    std::uint64_t last = 0;
    records = replay(history, {r}, start, &last);
    ASSERT_EQ(records.size(), 11u);
    EXPECT_EQ(records.front().flags, F::userDropped);
    EXPECT_EQ(records[1].path, r + "/f10");
    EXPECT_EQ(last, 20u);
    EXPECT_TRUE(replay(history, {r}, last).empty()) << "nothing was dropped after the checkpoint";
}

TEST_F(FileEventHistoryTest, KernelOverflowAndRootChangesReachEveryReplay) {
    fs::create_directory(r + "/sub");
    FileEventHistory history(r, nullptr);
    std::uint64_t start = history.currentEventID();
    history.ingest({{-1, IN_Q_OVERFLOW, 0, ""}});
    fs::remove(r + "/sub");
    fs::remove(r);
    auto records = replay(history, {r + "/sub"}, start);
    EXPECT_EQ(records, (std::vector<FileEventRecord>{{r, 1, F::kernelDropped | F::rootChanged},
                                                     {r + "/sub", 2, F::itemRemoved | F::itemIsDir}}))
        << "the root's undelivered record takes the later flags";
}

TEST_F(FileEventHistoryTest, VolumeIdentifierIsTheHistorysOwnForEveryExistingPath) {
    fs::create_directory(r + "/sub");
    FileEventHistory history(r, nullptr);
    std::string uuid = history.volumeUUID(r);
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(history.volumeUUID(r + "/sub"), uuid);
    EXPECT_EQ(FileEventHistory(r, nullptr).volumeUUID(r).size(), 36u);
    EXPECT_NE(FileEventHistory(r, nullptr).volumeUUID(r), uuid) << "a new history is a new volume";
    try {
        (void)history.volumeUUID(r + "/missing");
        FAIL() << "expected a system error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::error_code(ENOENT, std::generic_category()));
    }
}

} // namespace
