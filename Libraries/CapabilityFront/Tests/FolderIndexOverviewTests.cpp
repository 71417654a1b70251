#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::TestInfoProvider;
using Platform::Foundation::Date;

FolderScanRecord row(const std::string& path, std::int64_t size) {
    return FolderScanRecord(path, 2, 0, size, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            ExtensionHistogram({{ExtensionBucket::text, 2}}), std::nullopt);
}

class FolderIndexOverviewTest : public ::testing::Test {
protected:
    static constexpr std::int64_t nowSeconds = 1'000'000'000;
    const Date now = Date::fromTimeIntervalSince1970(static_cast<double>(nowSeconds) + 0.7);

    void SetUp() override {
        store = std::make_shared<FolderIndexDatabase>(std::make_shared<TestInfoProvider>(temporary.path()));
        store->bootstrap();
        (void)store->upsertFolders({row("/t", 10), row("/s", 50), row("/p/q", 50), row("/p", 100)}, Date(),
                                   std::nullopt);
        const std::int64_t since = nowSeconds - 86400;
        store->appendEventBuckets({EventBucketDelta("/s", since, EventCounters{3, 2, 1, 9, 40}),
                                   EventBucketDelta("/s", since - 1, EventCounters{100, 0, 0, 0, 0}),
                                   EventBucketDelta("/p/q", nowSeconds + 500, EventCounters{1, 1, 0, 0, 0})},
                                  FolderIndexCheckpoint("V", 1));
        const Date at = Date::fromTimeIntervalSince1970(7);
        store->savePredictions({FolderPredictionRecord("/p", "lineage", "1", "x", at),
                                FolderPredictionRecord("/s", "b", "1", "sb", at),
                                FolderPredictionRecord("/s", "a", "1", "sa", at)});
    }
    TemporaryFolder temporary;
    std::shared_ptr<FolderIndexDatabase> store;
};

TEST_F(FolderIndexOverviewTest, AnchorsActivityAndPredictions) {
    const auto overview = store->indexOverview(now, 0, "lineage");
    EXPECT_TRUE(overview.hasPredictionOfModel()) << "a prediction outside every leaf anchor still counts";
    std::vector<std::string> order;
    for (const auto& anchor : overview.anchors()) {
        order.push_back(anchor.anchorPath());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"/p", "/p/q", "/s", "/t"})) << "by size, ties by anchor path";
    const auto& p = overview.anchors()[0];
    EXPECT_FALSE(p.isLeaf());
    EXPECT_TRUE(p.predictions().empty()) << "a non-leaf anchor carries no predictions";
    EXPECT_EQ(p.representativePath(), "/p");
    EXPECT_EQ(p.fileCount(), 2);
    EXPECT_EQ(p.extensionHistogram()[ExtensionBucket::text], 2);

    const auto& s = overview.anchors()[2];
    EXPECT_TRUE(s.isLeaf());
    EXPECT_EQ(s.activity(), ActivityTotals({0, 0}, 3, 2, 1, 40)) << "the bucket a second before the window is out";
    ASSERT_EQ(s.predictions().size(), 2U);
    EXPECT_EQ(s.predictions()[0].modelID(), "a");
    EXPECT_EQ(s.predictions()[1].modelID(), "b");
    EXPECT_EQ(overview.anchors()[1].activity().events(), 1) << "buckets after now count";
    EXPECT_EQ(overview.anchors()[3].activity(), ActivityTotals({0, 0}, 0, 0, 0, 0));
    EXPECT_FALSE(store->indexOverview(now, 1, "other").hasPredictionOfModel());
}

TEST_F(FolderIndexOverviewTest, ActivityDays) {
    const std::pair<std::ptrdiff_t, std::ptrdiff_t> cases[] = {{0, 0}, {1, 0}, {-5, 0}, {7, 6}};
    for (const auto& [days, upper] : cases) {
        const auto overview = store->indexOverview(now, days, "lineage");
        EXPECT_EQ(overview.anchors()[2].activity().daysAgo(), (DayRange{0, upper})) << days;
        EXPECT_EQ(overview.anchors()[2].activity().events(), days == 7 ? 103 : 3) << days;
    }
}

TEST_F(FolderIndexOverviewTest, EmptyIndex) {
    TemporaryFolder other;
    FolderIndexDatabase empty(std::make_shared<TestInfoProvider>(other.path()));
    empty.bootstrap();
    const auto overview = empty.indexOverview(now, 91, "lineage");
    EXPECT_TRUE(overview.anchors().empty());
    EXPECT_FALSE(overview.hasPredictionOfModel());
}

// An anchor is a leaf unless another anchor starts with it, its trailing "/" trimmed, and a "/".
TEST_F(FolderIndexOverviewTest, LeafAnchorsAmongTrailingSlashesAndLookAlikes) {
    const std::vector<std::pair<std::string, std::string>> anchors = {
        {"/l/1", "~/"},  {"/l/2", "~/a"},  {"/l/3", "/x"},  {"/l/4", "/x-1"},
        {"/l/5", "/xa"}, {"/l/6", "/y//"}, {"/l/7", "/y/z"}};
    std::vector<FolderScanRecord> rows;
    for (const auto& [path, anchor] : anchors) {
        rows.push_back(row(path, 1));
    }
    (void)store->upsertFolders(rows, Date(), std::nullopt);
    store->write([&](Platform::SQLite::Database& db) {
        for (const auto& [path, anchor] : anchors) {
            db.execute("UPDATE folders SET anchor_path = ? WHERE path = ?", Platform::SQLite::arguments(anchor, path));
        }
    });
    std::map<std::string, bool> leaves;
    const auto overview = store->indexOverview(now, 1, "lineage");
    for (const auto& anchor : overview.anchors()) {
        leaves[anchor.anchorPath()] = anchor.isLeaf();
    }
    EXPECT_FALSE(leaves.at("~/")) << "~/a lies below it";
    EXPECT_TRUE(leaves.at("~/a"));
    EXPECT_TRUE(leaves.at("/x")) << "/x-1 and /xa only share its letters";
    EXPECT_TRUE(leaves.at("/x-1"));
    EXPECT_FALSE(leaves.at("/y//")) << "trimmed to /y, which /y/z lies below";
    EXPECT_TRUE(leaves.at("/y/z"));
    EXPECT_FALSE(leaves.at("/p"));
    EXPECT_TRUE(leaves.at("/t"));
}

} // namespace
