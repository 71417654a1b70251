#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexQuery.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace CapabilityFront {
namespace {

using Platform::Foundation::Date;

/// The real index, counting its tracking-origin reads.
class RecordingDatabase final : public FolderIndexDatabase {
public:
    using FolderIndexDatabase::FolderIndexDatabase;

    std::optional<Date> trackingOrigin() override {
        ++trackingOriginReads;
        return FolderIndexDatabase::trackingOrigin();
    }

    std::atomic<int> trackingOriginReads = 0;
};

FolderScanRecord scan(const std::string& path) {
    return FolderScanRecord(path, 1, 0, 100, std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            ExtensionHistogram(), std::nullopt);
}

class FolderIndexQueryTest : public testing::Test {
protected:
    void SetUp() override {
        database = std::make_shared<RecordingDatabase>(std::make_shared<Testing::TestInfoProvider>(temporary.path()));
        database->bootstrap();
    }
    void fill() {
        (void)database->upsertFolders({scan(anchor), scan(first), scan(second), scan(outside)}, now, std::nullopt);
        database->appendEventBuckets({EventBucketDelta(first, 1'700'000'000 - 21600, EventCounters{3, 2, 1, 0, 50}),
                                      EventBucketDelta(second, 1'700'000'000 - 86400, EventCounters{1, 1, 0, 0, 5})},
                                     FolderIndexCheckpoint("V", 1));
    }

    const std::string home = realHomeDirectoryPath();
    const std::string anchor = home + "/Projects/site/web/app"; // anchors stop four folders below home
    const std::string first = anchor + "/src";
    const std::string second = anchor + "/docs";
    const std::string outside = "/opt/tool/data";
    const Date now = Date::fromTimeIntervalSince1970(1'700'000'000);
    Testing::TemporaryFolder temporary;
    std::shared_ptr<RecordingDatabase> database;
};

TEST_F(FolderIndexQueryTest, AnEmptyIndexGivesNothingAndNeverCallsTheBody) {
    const FolderIndexQuery query(database);
    int calls = 0;
    query.enumerateLineageFeatureInputs(now, [&](const LineageFeatureInput&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(query.lineageFeatureInputs(now).empty());
    EXPECT_TRUE(query.anchorFeatureInputs(now).empty());
    EXPECT_EQ(query.anchorFeatureInput(first, now), std::nullopt);
    EXPECT_EQ(database->trackingOriginReads, 1); // only the list reads it
}

TEST_F(FolderIndexQueryTest, WithoutATrackingOriginEveryAnchorInputHasNoOriginAndNoOlderBuckets) {
    fill();
    const FolderIndexQuery query(database);
    const auto inputs = query.anchorFeatureInputs(now);
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        EXPECT_EQ(input.trackingOrigin, std::nullopt);
        EXPECT_EQ(input.bucketsObserved, BucketsObserved(1, 3, 8, 16, 0));
    }
    EXPECT_EQ(database->trackingOriginReads, 1);

    database->setTrackingOriginIfAbsent(Date::fromTimeIntervalSince1970(1'700'000'000 - 604800 - 10 * 21600));
    const auto tracked = query.anchorFeatureInputs(now);
    EXPECT_EQ(tracked.front().bucketsObserved.older, 10);
    EXPECT_EQ(tracked.front().trackingOrigin, database->trackingOrigin());
}

TEST_F(FolderIndexQueryTest, SingleFolderInputsDescribeTheAnchorOrTheFolder) {
    fill();
    const FolderIndexQuery query(database);
    ASSERT_EQ(database->folder(first)->anchorPath(), database->folder(second)->anchorPath());

    // An unknown folder reads no tracking origin.
    EXPECT_EQ(query.anchorFeatureInput(anchor + "/missing", now), std::nullopt);
    EXPECT_EQ(database->trackingOriginReads, 0);

    const auto ofFirst = query.anchorFeatureInput(first, now);
    const auto ofSecond = query.anchorFeatureInput(second, now);
    ASSERT_TRUE(ofFirst);
    EXPECT_EQ(ofFirst, ofSecond);
    EXPECT_EQ(ofFirst->record.anchorPath(), database->folder(first)->anchorPath());
    EXPECT_EQ(database->trackingOriginReads, 2);

    const auto lineage = query.lineageFeatureInput(first, now);
    ASSERT_TRUE(lineage);
    EXPECT_EQ(lineage->record.path(), first);
    EXPECT_EQ(lineage->featurePath, "~/Projects/site/web/app/src");
    EXPECT_EQ(query.lineageFeatureInput(outside, now)->featurePath, outside);
    EXPECT_EQ(query.lineageFeatureInput("/not/indexed", now), std::nullopt);
}

TEST_F(FolderIndexQueryTest, TheLineageEnumerationStreamsInPathOrderAndStopsAtTheBodysError) {
    fill();
    const FolderIndexQuery query(database);
    std::vector<std::string> paths;
    for (const auto& input : query.lineageFeatureInputs(now)) {
        paths.push_back(input.featurePath);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/opt/tool/data", "~/Projects/site/web/app",
                                               "~/Projects/site/web/app/docs", "~/Projects/site/web/app/src"}));
    int calls = 0;
    EXPECT_THROW(query.enumerateLineageFeatureInputs(now,
                                                     [&](const LineageFeatureInput&) {
                                                         ++calls;
                                                         throw std::runtime_error("stop");
                                                     }),
                 std::runtime_error);
    EXPECT_EQ(calls, 1);
}

TEST_F(FolderIndexQueryTest, FolderFactsPassTheRowsThrough) {
    fill();
    const FolderIndexQuery query(database);
    EXPECT_EQ(query.folderFacts(first), database->folder(first));
    EXPECT_EQ(query.folderFacts(anchor + "/sr"), std::nullopt);
    // The home folder's "Projects" has no row of its own.
    std::vector<std::string> below;
    for (const auto& folder : query.folderFactsInSubtree(home + "/Projects")) {
        below.push_back(folder.scan().path());
    }
    EXPECT_EQ(below, (std::vector<std::string>{anchor, second, first}));
    database->close();
    EXPECT_THROW((void)query.folderFacts(first), FolderIndexDatabaseError);
}

} // namespace
} // namespace CapabilityFront
