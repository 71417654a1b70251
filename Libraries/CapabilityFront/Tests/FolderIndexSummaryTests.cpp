/*
 * Checks how FolderIndexDatabase folds the rows of a folder tree into one summary: totals, largest
 * parts and direct children. Each test upserts hand-made rows, with no scanner or folders on disk
 * behind them, and then asks for the summary of an anchor. The optional second argument names the
 * root whose subtree is summed, and the last one asks for children. Expected figures are sums of
 * the planted sizes, so changing a row means working them out again.
 */
#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <Platform/SQLite/DatabaseError.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::TestInfoProvider;
using Platform::Foundation::Date;

// The size serves both as the folder's total and as its bytes of code, and the file count also
// fills the code bucket, so the totals and the extension figures of a summary can be checked from
// the same numbers. Passing false for withBytes leaves the byte figures absent, which is not the
// same as zero.
FolderScanRecord row(const std::string& path, std::int64_t size, std::ptrdiff_t files = 1,
                     std::optional<std::int64_t> onDisk = std::nullopt, std::int64_t largest = 0,
                     bool withBytes = true) {
    auto bytes = withBytes ? std::optional(std::map<ExtensionBucket, std::int64_t>{{ExtensionBucket::code, size}})
                           : std::nullopt;
    return FolderScanRecord(path, files, 0, size, onDisk, largest, Date::fromTimeIntervalSince1970(100),
                            Date::fromTimeIntervalSince1970(50), std::nullopt, std::nullopt,
                            ExtensionHistogram({{ExtensionBucket::code, files}}), std::move(bytes));
}

class FolderIndexSummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<FolderIndexDatabase>(std::make_shared<TestInfoProvider>(temporary.path()));
        store->bootstrap();
    }
    TemporaryFolder temporary;
    std::shared_ptr<FolderIndexDatabase> store;
};

TEST_F(FolderIndexSummaryTest, LargestPartsAreInnermostOtherAnchors) {
    (void)store->upsertFolders({row("/p", 5), row("/p/a1", 600), row("/p/a2", 500), row("/p/a3", 400),
                                row("/p/a5", 300), row("/p/a4", 300), row("/p/a6", 100), row("/p/n", 10000),
                                row("/p/n/m", 50)},
                               Date(), std::nullopt);
    const auto summary = store->anchorSummary("/p", std::nullopt, false);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->representativePath(), "/p");
    EXPECT_EQ(summary->folderCount(), 9);
    EXPECT_EQ(summary->subfolderCount(), 8);
    EXPECT_EQ(summary->totalSizeBytes(), 12255);
    EXPECT_EQ(summary->directSizeBytes(), 5);
    EXPECT_EQ(summary->directFileCount(), 1);
    EXPECT_EQ(summary->extensionHistogram()[ExtensionBucket::code], 9);
    EXPECT_EQ(summary->extensionBytes()->at(ExtensionBucket::code), 12255);
    EXPECT_EQ(summary->oldestFileModifiedAt(), Date::fromTimeIntervalSince1970(50));
    EXPECT_FALSE(summary->children().has_value()) << "not asked for";
    std::vector<std::pair<std::string, std::int64_t>> parts;
    // /p/n is the largest at 10000 but is left out, because another anchor, /p/n/m, lies inside
    // it. Of the rest only five are kept, so /p/a6 with 100 and /p/n/m with 50 drop out. The tie
    // at 300 is settled by path, although a5 was inserted before a4.
    for (const auto& part : summary->largestParts()) {
        parts.emplace_back(part.anchorPath(), part.sizeBytes());
        EXPECT_EQ(store->folderWithID(part.folderID())->scan().path(), part.anchorPath());
    }
    EXPECT_EQ(parts, (std::vector<std::pair<std::string, std::int64_t>>{
                         {"/p/a1", 600}, {"/p/a2", 500}, {"/p/a3", 400}, {"/p/a4", 300}, {"/p/a5", 300}}));
    EXPECT_EQ(store->anchorSummary("/unknown", std::string("/p"), true), std::nullopt);
}

TEST_F(FolderIndexSummaryTest, RootWithoutARowAndPartialByteFigures) {
    const std::string anchor = "/q1/q2/q3/q4/q5";
    (void)store->upsertFolders(
        {row(anchor + "/z1", 10, 2, 4, 1'000'000), row(anchor + "/z0", 20, 3, std::nullopt, 0, false)}, Date(),
        std::nullopt);
    // Without a given root the summary covers the representative's own subtree. Nothing lies below
    // z0, so z1 is not counted although it shares the anchor.
    const auto bySelf = store->anchorSummary(anchor, std::nullopt, false);
    ASSERT_TRUE(bySelf.has_value());
    EXPECT_EQ(bySelf->representativePath(), anchor + "/z0") << "no row at the anchor path: the smallest path";
    EXPECT_EQ(bySelf->folderCount(), 1) << "the subtree of the representative";

    // With the anchor as root both rows count, and both are subfolders. The direct figures are
    // zero because the anchor path has no row of its own.
    const auto whole = store->anchorSummary(anchor, anchor, false);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->folderCount(), 2);
    EXPECT_EQ(whole->subfolderCount(), 2);
    EXPECT_EQ(whole->directFileCount(), 0);
    EXPECT_EQ(whole->directSizeBytes(), 0);
    // z1 contributes its 4 bytes on disk instead of its size of 10, and z0, which has no such
    // measurement, its size of 20. The cap on the largest file then cuts z1's 1'000'000 down to
    // the same 24.
    EXPECT_EQ(whole->totalSizeBytes(), 24) << "on-disk size where measured";
    EXPECT_EQ(whole->largestFileSizeBytes(), 24) << "capped at the subtree's size";
    EXPECT_FALSE(whole->extensionBytes().has_value()) << "one row lacks byte figures";
    EXPECT_EQ(store->anchorSummary(anchor, std::string("/elsewhere"), false), std::nullopt);
}

TEST_F(FolderIndexSummaryTest, ChildrenSplitAfterANonASCIIRoot) {
    // The root's length differs in characters and bytes. If the two were mixed when the root is
    // cut off a path, the child names would start at the wrong place.
    const std::string root = "/r1/r2/r3/r4/\xC3\xBC\xC3\xA9"; // "üé": two scalars, four bytes
    (void)store->upsertFolders({row(root, 1), row(root + "/a", 10, 2), row(root + "/b/c", 30, 4),
                                row(root + "/d", 10, 1), row(root + "/b/c/e", 5, 1)},
                               Date(), std::nullopt);
    const auto summary = store->anchorSummary(root, std::nullopt, true);
    ASSERT_TRUE(summary.has_value());
    ASSERT_TRUE(summary->children().has_value());
    const auto& children = *summary->children();
    ASSERT_EQ(children.size(), 3U);
    // /b has no row, so it carries neither an ID nor an anchor, but it still appears with the sums
    // of what lies below: 30 + 5 bytes and 4 + 1 files.
    EXPECT_EQ(children[0], ChildFolderSummary(std::nullopt, root + "/b", std::nullopt, 35, 5));
    EXPECT_EQ(children[1], ChildFolderSummary(store->folder(root + "/a")->id(), root + "/a", root, 10, 2));
    EXPECT_EQ(children[2].path(), root + "/d") << "equal sizes by name";
    EXPECT_TRUE(summary->largestParts().empty()) << "every row shares the summary's anchor";
}

TEST_F(FolderIndexSummaryTest, ChildrenWhoseRowsAreNotAdjacent) {
    // By path "/r/c1-old" sorts between "/r/c1" and "/r/c1/x": the rows of c1 are not adjacent.
    (void)store->upsertFolders(
        {row("/r", 1), row("/r/c1", 1), row("/r/c1-old", 2), row("/r/c1/x", 4), row("/r/d/e", 8), row("/r/c1/x/y", 16)},
        Date(), std::nullopt);
    const auto summary = store->anchorSummary("/r", std::string("/r"), true);
    ASSERT_TRUE(summary.has_value());
    ASSERT_TRUE(summary->children().has_value());
    // c1 comes to 1 + 4 + 16 = 21 bytes in three files. Grouping only neighbouring rows would
    // split it in two, and matching by bare prefix would add the 2 bytes of c1-old. The order is
    // by falling size: 21, 8, 2.
    EXPECT_EQ(*summary->children(), (std::vector<ChildFolderSummary>{
                                        ChildFolderSummary(store->folder("/r/c1")->id(), "/r/c1",
                                                           store->folder("/r/c1")->anchorPath(), 21, 3),
                                        ChildFolderSummary(std::nullopt, "/r/d", std::nullopt, 8, 1),
                                        ChildFolderSummary(store->folder("/r/c1-old")->id(), "/r/c1-old",
                                                           store->folder("/r/c1-old")->anchorPath(), 2, 1),
                                    }));
    EXPECT_EQ(summary->folderCount(), 6);
    EXPECT_EQ(summary->totalSizeBytes(), 32);
}

// Values the scanner never writes are folded as SQLite folds them: a real in an integer column makes its sum
// real, and a sum past the 64-bit range fails as SQLite's does.
TEST_F(FolderIndexSummaryTest, UnusualValuesFoldAsSQLiteDoes) {
    (void)store->upsertFolders({row("/s", 1, 1), row("/s/a", 2, 2), row("/s/b", 3, 3)}, Date(), std::nullopt);
    // row() takes whole numbers only, so the fraction is put in with SQL. SQLite does not force a
    // column's declared type, and 2.5 stays a real in an integer column.
    store->write(
        [](Platform::SQLite::Database& db) { db.execute("UPDATE folders SET ext_code = 2.5 WHERE path = '/s/a'"); });
    auto summary = store->anchorSummary("/s", std::nullopt, true);
    ASSERT_TRUE(summary.has_value());
    // The real sum is 6.5, and the summary cuts it to 6.
    EXPECT_EQ(summary->extensionHistogram()[ExtensionBucket::code], 6) << "1 + 2.5 + 3, truncated";
    EXPECT_EQ(summary->totalSizeBytes(), 6);
    ASSERT_TRUE(summary->children().has_value());
    EXPECT_EQ(summary->children()->size(), 2U);

    store->write([](Platform::SQLite::Database& db) {
        // Sets /s/a and /s/b to the largest 64-bit integer, so adding any other positive size goes
        // past the range. The summary must then fail with a database error rather than return a
        // wrapped total.
        db.execute("UPDATE folders SET total_size_bytes = 9223372036854775807 WHERE path <> '/s'");
    });
    EXPECT_THROW((void)store->anchorSummary("/s", std::nullopt, true), Platform::SQLite::DatabaseError);
}

} // namespace
