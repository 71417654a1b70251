/*
 * Checks the record read for a folder: its counts, bytes, buckets and dates, for plain folders,
 * bundles, working trees and links. Tests lay out real files in a temporary folder, call read and
 * compare. Faults are set on the shared fileSystem beforehand, and because it is shared with the
 * reader, a later read in the same test sees the change.
 */
#include "FolderIndexTesting.hpp"
#include "FolderScanTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/FolderStatReader.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkCancelled.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::FaultyFileSystem;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::writeFile;
using Bucket = ExtensionBucket;
namespace fs = std::filesystem;

class FolderStatReaderTest : public ::testing::Test {
protected:
    // Builds a new reader for each call, so no reading can lean on something an earlier one kept.
    // By default it is never cancelled.
    std::optional<FolderScanRecord> read(
        const std::string& path, std::function<bool()> isCancelled = [] { return false; }) {
        return FolderStatReader{fileSystem, policy}.record(path, isCancelled);
    }
    // Uses at(), so a bucket missing from the map throws instead of passing for zero.
    std::int64_t bytes(const FolderScanRecord& record, Bucket bucket) { return record.extensionBytes()->at(bucket); }

    // The order of these members matters: h comes from temporary and policy from h, so each must
    // be declared after the one it reads. The folder is also destroyed last.
    TemporaryFolder temporary;
    fs::path h = temporary.path();
    std::shared_ptr<FaultyFileSystem> fileSystem = std::make_shared<FaultyFileSystem>();
    std::shared_ptr<IndexPathPolicy> policy = std::make_shared<IndexPathPolicy>(h.string(), std::nullopt, nullptr);
};

TEST_F(FolderStatReaderTest, AnEmptyFolderHasZeroCountsAndTenZeroBuckets) {
    fs::create_directory(h / "empty");
    auto record = read((h / "empty").string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->path(), (h / "empty").string());
    EXPECT_EQ(record->directFileCount(), 0);
    EXPECT_EQ(record->subdirectoryCount(), 0);
    EXPECT_EQ(record->totalSizeBytes(), 0);
    EXPECT_EQ(record->largestFileSizeBytes(), 0);
    // With no files there is no allocated size or child date to report, so these are absent, while
    // counts and logical sizes are plain zeros.
    EXPECT_EQ(record->onDiskSizeBytes(), std::nullopt);
    EXPECT_EQ(record->newestChildModifiedAt(), std::nullopt);
    EXPECT_EQ(record->oldestChildModifiedAt(), std::nullopt);
    EXPECT_TRUE(record->modifiedAt().has_value());
    EXPECT_EQ(record->extensionHistogram(), ExtensionHistogram());
    // The map holds every bucket even when nothing falls into it, so readers need not handle
    // missing keys.
    ASSERT_EQ(record->extensionBytes()->size(), 10u);
    for (const auto& [bucket, value] : *record->extensionBytes()) {
        EXPECT_EQ(value, 0);
    }
    writeFile(h / "file.txt", 3);
    // A path that is a file, or nothing at all, gives no record and does not throw; exceptions are
    // kept for folders that cannot be read.
    EXPECT_EQ(read((h / "file.txt").string()), std::nullopt);
    EXPECT_EQ(read((h / "nothing").string()), std::nullopt);
}

TEST_F(FolderStatReaderTest, APlainFolderCountsItsFilesAndEverySubfolderOneLevelDeep) {
    fs::path p = h / "plain";
    writeFile(p / "a.cpp", 10);
    writeFile(p / "B.JPG", 30);
    // The 1000-byte files lie one level down, so their folders are counted but their bytes are
    // not: the total stays 10 + 30 = 40.
    writeFile(p / ".hidden/inside.txt", 1000);
    writeFile(p / ".Trash/old.txt", 1000);
    writeFile(p / "Tool.app/Contents/x", 1000);
    auto record = read(p.string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->directFileCount(), 2);
    EXPECT_EQ(record->subdirectoryCount(), 3) << "hidden, excluded and bundle folders count";
    EXPECT_EQ(record->totalSizeBytes(), 40);
    EXPECT_EQ(record->largestFileSizeBytes(), 30);
    EXPECT_EQ(record->extensionHistogram()[Bucket::code], 1);
    EXPECT_EQ(record->extensionHistogram()[Bucket::mediaImage], 1) << "JPG in its lower-case bucket";
    EXPECT_EQ(bytes(*record, Bucket::mediaImage), 30);
    EXPECT_TRUE(record->onDiskSizeBytes().has_value());
    EXPECT_TRUE(record->oldestChildModifiedAt() <= record->newestChildModifiedAt());
}

TEST_F(FolderStatReaderTest, FilesOfManyExtensionsEachCountInTheirOwnBucket) {
    // More extensions than a folder's reading keeps classified, in every case, mixed, with names without one,
    // extensions of 15 and 16 characters and two that differ only after their eighth.
    const std::vector<std::string> extensions{
        ".jpg", ".JPG", ".txt",       ".mp3",      ".Zip", ".pdf", "", ".cpp", ".abcdefghijklmno", ".abcdefghijklmnop",
        ".app", ".jPg", ".framework", ".frameworx"};
    fs::path p = h / "mixed";
    ExtensionHistogram histogram;
    std::map<Bucket, std::int64_t> expectedBytes;
    for (std::size_t i = 0; i < 3 * extensions.size(); ++i) {
        // Steps of 5 through 14 extensions share no factor with 14, so 42 files use each extension
        // exactly three times, in mixed order: index 0, 5, 10, 1 and so on.
        const std::string& extension = extensions[(i * 5) % extensions.size()];
        writeFile(p / ("f" + std::to_string(i) + extension), static_cast<std::int64_t>(i + 1));
        // classify takes the extension without its dot. The empty one is handled apart because
        // substr(1) on an empty view throws.
        const Bucket bucket = classify(extension.empty() ? std::string_view{} : std::string_view(extension).substr(1));
        ++histogram[bucket];
        expectedBytes[bucket] += static_cast<std::int64_t>(i + 1);
    }
    // A leading dot does not start an extension, so this name counts as having none and goes to
    // other.
    writeFile(p / ".profile", 100);
    ++histogram[Bucket::other];
    expectedBytes[Bucket::other] += 100;
    auto record = read(p.string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->extensionHistogram(), histogram);
    for (const auto& [bucket, value] : *record->extensionBytes()) {
        // Indexing adds a zero for a bucket no file used, so unused buckets are checked to be
        // empty too.
        EXPECT_EQ(value, expectedBytes[bucket]) << Platform::Foundation::rawValue(bucket);
    }
    // Three spellings of jpg with three files each.
    EXPECT_EQ(histogram[Bucket::mediaImage], 9) << "jpg in any case";
}

TEST_F(FolderStatReaderTest, ABundleCountsEveryFileInsideAndPutsItsBytesInItsOwnBucket) {
    // A bundle is read through all its levels as one item: 5 + 20 + 100 = 125 bytes, all booked to
    // app, while the histogram still files the png under images. Its inner folders are not
    // reported as subfolders.
    fs::path app = h / "Apps" / "Viewer.app";
    writeFile(app / "Contents/Info.plist", 5);
    writeFile(app / "Contents/Resources/icon.png", 20);
    writeFile(app / "Contents/MacOS/viewer", 100);
    auto record = read(app.string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->directFileCount(), 3);
    EXPECT_EQ(record->subdirectoryCount(), 0);
    EXPECT_EQ(record->totalSizeBytes(), 125);
    EXPECT_EQ(record->extensionHistogram()[Bucket::mediaImage], 1) << "counts keep the files' own buckets";
    EXPECT_EQ(bytes(*record, Bucket::app), 125);
    EXPECT_EQ(bytes(*record, Bucket::mediaImage), 0);
}

TEST_F(FolderStatReaderTest, AGitWorkingTreeSkipsItsRepositoryAndKeepsItsFilesBytes) {
    fs::path repo = h / "dev" / "repo";
    // A folder with a .git inside is also read through all its levels, so src/main.cpp counts. The
    // 510 bytes in .git and the 999 in the nested .Trash are left out, which leaves 40 + 7 = 47.
    writeFile(repo / ".git/objects/ab/cdef", 500);
    writeFile(repo / ".git/HEAD", 10);
    writeFile(repo / "src/main.cpp", 40);
    writeFile(repo / "README.md", 7);
    writeFile(repo / "build/.Trash/x.o", 999);
    auto record = read(repo.string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->directFileCount(), 2);
    EXPECT_EQ(record->totalSizeBytes(), 47);
    EXPECT_EQ(bytes(*record, Bucket::code), 40);
    EXPECT_EQ(bytes(*record, Bucket::text), 7);
    EXPECT_EQ(record->subdirectoryCount(), 0);
}

TEST_F(FolderStatReaderTest, FilesWithoutAllocatedSizesFallBackToTheirLogicalSize) {
    fs::path p = h / "sizes";
    writeFile(p / "a.txt", 4000);
    writeFile(p / "b.txt", 100);
    writeFile(p / "c.txt", 5);
    fileSystem->reportsAllocatedSizes = false;
    auto none = read(p.string());
    EXPECT_EQ(none->totalSizeBytes(), 4105);
    // If no file reports an allocated size the result is absent, instead of repeating the logical
    // total as if it had been measured.
    EXPECT_EQ(none->onDiskSizeBytes(), std::nullopt);

    fileSystem->reportsAllocatedSizes = true;
    fileSystem->withoutAllocatedSize = {"b.txt"};
    // The opposite gap to b.txt: c.txt has an allocated size but no logical one, so it adds to the
    // size on disk and nothing to the total, which is 4000 + 100.
    fileSystem->withoutSize = {"c.txt"};
    auto some = read(p.string());
    auto allocated = [](const fs::path& file) {
        struct stat status {};
        ::stat(file.c_str(), &status);
        // st_blocks counts units of 512 bytes, whatever the file system's own block size is.
        return static_cast<std::int64_t>(status.st_blocks) * 512;
    };
    EXPECT_EQ(some->onDiskSizeBytes(), allocated(p / "a.txt") + 100 + allocated(p / "c.txt"));
    EXPECT_EQ(some->directFileCount(), 3) << "a file without a size still counts";
    EXPECT_EQ(some->totalSizeBytes(), 4100);
}

TEST_F(FolderStatReaderTest, LinksCountWithTheirOwnValues) {
    writeFile(h / "big.bin", 100'000);
    fs::create_directory(h / "links");
    fs::create_symlink(h / "big.bin", h / "links" / "big-link.bin");
    fs::create_directory_symlink(h, h / "links" / "home-link");
    auto record = read((h / "links").string());
    EXPECT_EQ(record->directFileCount(), 2) << "a link to a folder is a file too";
    EXPECT_EQ(record->subdirectoryCount(), 0);
    // A link's size is about the length of the path it holds, so a total under 1000 shows that the
    // 100,000 bytes of its target were not added.
    EXPECT_LT(record->totalSizeBytes(), 1000);
    EXPECT_TRUE(read((h / "links" / "home-link").string()).has_value()) << "the existence test follows a link";
}

TEST_F(FolderStatReaderTest, ALargeFolderIsListedWholeInListingOrderWithEachEntrysOwnValues) {
    // Large enough to be statted by several threads and in more than one part.
    const fs::path p = h / "large";
    for (int i = 0; i < 2500; ++i) {
        writeFile(p / ("f" + std::to_string(i) + ".txt"), static_cast<std::size_t>(i % 13));
    }
    fs::create_directory(p / "sub");
    fs::create_symlink(p / "f1.txt", p / "link");
    std::vector<std::string> listed;
    // Read from the same unchanged folder, so both listings should come in the same order.
    // Creating or removing an entry between the two could break the comparison.
    for (const auto& entry : fs::directory_iterator(p)) {
        listed.push_back(entry.path().filename().string());
    }
    std::vector<std::string> visited;
    FolderFileSystem().listDirectory(
        p.string(), [&](std::string_view name, const FolderFileSystem::EntryValues* values) {
            visited.emplace_back(name);
            // Inside the callback a failed ASSERT leaves only this visit; the listing goes on with
            // the next entry.
            ASSERT_NE(values, nullptr) << name;
            const fs::path entry = p / name;
            // symlink_status looks at the link itself, as the listing has to; is_directory on the
            // bare path would follow it.
            EXPECT_EQ(values->isDirectory, fs::is_directory(fs::symlink_status(entry))) << name;
            EXPECT_EQ(values->isSymbolicLink, fs::is_symlink(fs::symlink_status(entry))) << name;
            // Leaves out sub and link: file_size is no use for a folder and would follow the link
            // to its target.
            if (name.starts_with('f')) {
                EXPECT_EQ(values->sizeBytes, static_cast<std::int64_t>(fs::file_size(entry))) << name;
            }
        });
    EXPECT_EQ(visited, listed) << "every entry once, in the listing's order";

    const auto record = read(p.string());
    // The 2500 files plus the link, which counts as a file.
    EXPECT_EQ(record->directFileCount(), 2501);
    EXPECT_EQ(record->subdirectoryCount(), 1);
}

TEST_F(FolderStatReaderTest, CancellationAndUnreadableFoldersThrow) {
    writeFile(h / "one/a.txt", 1);
    // Cancelled from the first question on, so the read must end with the exception and not with a
    // partial record.
    EXPECT_THROW(read((h / "one").string(), [] { return true; }), IndexWorkCancelled);

    fs::path app = h / "Locked.app";
    writeFile(app / "x", 1);
    // An unreadable folder must not pass for an empty or missing one, so the error has to carry
    // both the reason and the folder's path.
    fileSystem->unreadable = {app.string()};
    try {
        (void)read(app.string());
        FAIL() << "expected a permission error";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::make_error_code(std::errc::permission_denied));
        EXPECT_EQ(error.path1(), app);
    }

    // This folder still passes the readability test and then fails while being listed, so the
    // listing's own error has to come through read.
    fileSystem->failingListings = {(h / "one").string()};
    EXPECT_THROW(read((h / "one").string()), fs::filesystem_error);
}

} // namespace
