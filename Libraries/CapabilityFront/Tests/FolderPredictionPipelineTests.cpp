/*
 * Exercises the folder prediction pipeline from construction to stored rows, with a real index in
 * a temporary folder, toy models and a scripted inventory of apps. The fixture joins these parts
 * and hands the pipeline its clock and log sink, so a test sets up folders and answers, runs the
 * pipeline, then reads call counts, log lines and stored rows. A background pass goes through
 * beginStalePass, repeated runStalePassChunk calls and endStalePass, and the caller carries the
 * pass value between them. On-demand predict runs inside an executor job that supplies a
 * cancellation token. The owner decision and the apps version are also tested as plain static
 * functions.
 */
#include "FolderPredictionTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/features/Blake2b.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageHashing.hpp>
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceError.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace CapabilityFront {
namespace {

using Platform::Foundation::Date;
using Platform::ModelRuntime::FeatureProvider;
using Platform::ModelRuntime::FeatureValue;
using Platform::ModelRuntime::MultiArray;
using Testing::folderScan;
using Type = Platform::OSLog::LogType;

// The pipeline made here holds callbacks that point back into the fixture (clock, models,
// inventory), so it must not outlive the test body. Settings in models should be changed before
// makePipeline, because the release is read during construction.
class FolderPredictionPipelineTest : public testing::Test {
protected:
    void SetUp() override {
        // The index lives below the temporary folder, so tests do not share rows. It is
        // bootstrapped before the query is built on top of it and before a test stores folders.
        database =
            std::make_shared<Testing::ScriptedDatabase>(std::make_shared<Testing::TestInfoProvider>(temporary.path()));
        database->bootstrap();
        query = std::make_shared<Testing::ScriptedQuery>(database);
    }

    std::unique_ptr<FolderPredictionPipeline> makePipeline() {
        // The clock callback reads the fixture's date at the time of the call, so the computed
        // dates in the stored rows can be compared exactly.
        return std::make_unique<FolderPredictionPipeline>(
            query, database, models.source(), inventory.function(), [this] { return now; }, sink);
    }
    /// Two folders of one anchor and one of another.
    void fill() {
        (void)database->upsertFolders({folderScan(anchor), folderScan(first), folderScan(second), folderScan(other)},
                                      now, std::nullopt);
    }
    std::vector<FolderPredictionRecord> stored(const std::string& path) { return database->predictions(path); }
    // Joins path and model in the order of the rows, so one comparison checks which rows exist,
    // how many there are and how they are ordered.
    static std::vector<std::string> modelIDs(const std::vector<FolderPredictionRecord>& rows) {
        std::vector<std::string> ids;
        for (const auto& row : rows) {
            ids.push_back(row.folderPath() + " " + row.modelID());
        }
        return ids;
    }
    // Builds a record that was never stored in the index. A scripted list can return it as a
    // folder in need of prediction, but reading its features finds nothing, so it yields no rows.
    FolderRecord record(const std::string& path) {
        return FolderRecord(0, std::nullopt, folderScan(path), "~/x", EventCounters{}, std::nullopt, std::nullopt,
                            std::nullopt, 0);
    }
    std::vector<FolderRecord> records(const std::string& prefix, int count) {
        std::vector<FolderRecord> list;
        for (int index = 0; index < count; ++index) {
            // Starting at 1000 keeps four digits in each suffix for the counts used here, so
            // string order equals numeric order. With 512 records the last suffix is 1000 + 511 =
            // 1511.
            list.push_back(record(prefix + std::to_string(1000 + index)));
        }
        return list;
    }

    const std::string home = realHomeDirectoryPath();
    const std::string anchor = home + "/Projects/site/web/app";
    const std::string first = anchor + "/src";
    const std::string second = anchor + "/docs";
    const std::string other = home + "/Projects/other/web/app";
    Date now = Date::fromTimeIntervalSince1970(1'700'000'000);
    // Declared before the database and the query, so it is destroyed after the fixture has let go
    // of both.
    Testing::TemporaryFolder temporary;
    Testing::ToyModels models;
    Testing::FakeInventory inventory;
    std::shared_ptr<Testing::RecordingLogSink> sink = std::make_shared<Testing::RecordingLogSink>();
    std::shared_ptr<Testing::ScriptedDatabase> database;
    std::shared_ptr<Testing::ScriptedQuery> query;
    // Cancellation callback for chunks that should run to their end.
    const std::function<bool()> never = [] { return false; };
};

// Covers the four combinations that matter: nothing missing, no contract, no names, and both. The
// last case shows that the lineage warning precedes the names warning, and that an empty list of
// names counts the same as an absent one.
TEST_F(FolderPredictionPipelineTest, ConstructionWarnsInOrderForAMissingContractAndMissingTemplateNames) {
    struct Case {
        bool withLineage;
        std::optional<std::vector<std::string>> templateNames;
        std::vector<std::string> expected;
    };
    const std::string noLineage = "Release toy-2 has no lineage contract — folder owners are not predicted";
    const std::string noNames = "Release toy-2 has no archetype template names — archetype facts will carry nil names";
    for (const auto& c : std::vector<Case>{{true, std::vector<std::string>{"idle"}, {}},
                                           {false, std::vector<std::string>{"idle"}, {noLineage}},
                                           {true, std::nullopt, {noNames}},
                                           {false, std::vector<std::string>{}, {noLineage, noNames}}}) {
        // The sink is shared by the cases, so lines of the previous construction would otherwise
        // show up in this comparison.
        sink->clear();
        models.withLineage = c.withLineage;
        models.templateNames = c.templateNames;
        const auto pipeline = makePipeline();
        EXPECT_EQ(pipeline->releaseTag(), "toy-2");
        EXPECT_EQ(pipeline->hasLineageModel(), c.withLineage);
        EXPECT_EQ(sink->messages(), c.expected);
        for (const auto& line : sink->lines()) {
            EXPECT_EQ(line.type, Type::default_);
            EXPECT_EQ(line.category, "FolderPredictions");
            EXPECT_EQ(line.source, "FolderIntelligenceService/FolderPredictionPipeline");
        }
    }
}

TEST_F(FolderPredictionPipelineTest, AMissingRequiredEntryOrModelFailsConstruction) {
    auto source = models.source();
    const auto release = models.release();
    // Removes the cold entry from an otherwise valid release, so the missing entry is the one
    // reason for the failure. A missing lineage entry, in contrast, gives a warning and a working
    // pipeline.
    source.releaseMetadata = [&] {
        auto withoutCold = release.models();
        withoutCold.erase("cold");
        return ModelReleaseMetadata(release.tag(), withoutCold);
    };
    EXPECT_THROW(FolderPredictionPipeline(query, database, source, inventory.function()), FolderIntelligenceError);
    // Restores the complete release first, so the second failure can come from the model loader
    // alone.
    source = models.source();
    source.model = [](FolderIntelligenceModelAsset asset) -> FolderIntelligenceModels::ModelPointer {
        throw FolderIntelligenceError::modelNotBundled(std::string(rawValue(asset)));
    };
    EXPECT_THROW(FolderPredictionPipeline(query, database, source, inventory.function()), FolderIntelligenceError);
}

// The version has to change when the set of apps changes, but not when the host lists the same
// apps in another order or twice. Sorting and removing duplicates before hashing gives that.
TEST_F(FolderPredictionPipelineTest, TheAppsVersionHashesSortedDistinctCandidatesAndInstalledIdentifiers) {
    const std::vector<LineageCandidateApp> candidates{Testing::candidateApp("B"), Testing::candidateApp("A"),
                                                      Testing::candidateApp("A")};
    const std::set<std::string> installed{"C", "B"};
    // Candidates B, A, A become A, B, then comes the marker line, then the installed set as B, C.
    // The marker keeps an identifier that moves from one group to the other from giving the same
    // text.
    EXPECT_EQ(FolderPredictionPipeline::lineageAppsText(candidates, installed), "A\nB\n#installed\nB\nC");
    // b2sum -l 64 of that text
    EXPECT_EQ(FolderPredictionPipeline::lineageAppsVersion("t", candidates, installed), "t+apps.e5369cef7c579e6e");

    inventory.candidateIDs = {"B", "", "A", "A"};
    inventory.installedIDs = {"C"};
    const auto apps = makePipeline()->refreshLineageApps();
    ASSERT_EQ(apps->candidates.size(), 2u); // the empty identifier is dropped, the last A kept
    // The order of the inventory is kept here: B stays before A. Sorting applies to the hashed
    // text, not to the candidates that are paired with folders.
    EXPECT_EQ(apps->candidates[0].bundleID, "B");
    EXPECT_EQ(apps->candidates[1].bundleID, "A");
    // The hashes cover candidates and installed identifiers together. A candidate that the
    // installed set does not name, such as A, still counts as installed.
    EXPECT_EQ(apps->installedHashes,
              (std::unordered_set<std::string>{LineageHashing::bundleHash("A"), LineageHashing::bundleHash("B"),
                                               LineageHashing::bundleHash("C"), LineageHashing::bundleHash("")}));
    // The text is built from the identifiers as the inventory gave them, before the candidate list
    // is cleaned up, and its installed part is the union of both groups. The digest length of 8
    // bytes gives 16 hex digits after the prefix.
    EXPECT_EQ(apps->version, "toy-2+apps." + Blake2b::hexDigest("\nA\nB\n#installed\n\nA\nB\nC", 8));
}

TEST_F(FolderPredictionPipelineTest, PassesDoNotOverlapAndReadTheInventoryOnlyWithALineageModel) {
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    EXPECT_EQ(pass.now, now);
    EXPECT_FALSE(pass.isDrained);
    EXPECT_EQ(pass.cursor, std::nullopt);
    ASSERT_NE(pass.lineageApps, nullptr);
    // One pipeline allows a single open pass. The caller has to end it before beginning another,
    // and the rejected attempt does not read the inventory: the count below is 2 for the two
    // successful begins.
    EXPECT_THROW((void)pipeline->beginStalePass(), FolderPredictionPipelineError);
    pipeline->endStalePass();
    EXPECT_NO_THROW((void)pipeline->beginStalePass());
    EXPECT_EQ(inventory.reads, 2);

    // The open pass belongs to its pipeline: the first one still has a pass running here, yet the
    // new pipeline can begin its own.
    models.withLineage = false;
    const auto withoutLineage = makePipeline();
    EXPECT_EQ(withoutLineage->beginStalePass().lineageApps, nullptr);
    EXPECT_EQ(inventory.reads, 2);
}

// Four folders under two anchors are stored. Cold and archetype results depend on the anchor and
// are shared by its folders, while the owner is worked out for each folder, hence 2, 2 and 4 model
// calls.
TEST_F(FolderPredictionPipelineTest, AChunkPredictsEachAnchorOnceAndOwnersPerFolderThenDrains) {
    fill();
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    pipeline->runStalePassChunk(pass, never);
    EXPECT_TRUE(pass.isDrained);
    EXPECT_EQ(models.cold->calls, 2);       // one per anchor
    EXPECT_EQ(models.archetypes->calls, 2); // one per anchor
    EXPECT_EQ(models.lineage->calls, 4);    // one batch per folder
    // The feature input is shared in the same way as the model results: four folders need two
    // reads.
    EXPECT_EQ(query->anchorReads, 2);
    EXPECT_EQ(sink->messages(), std::vector<std::string>{});
    const auto rows = stored(first);
    // Stored rows come back ordered by model identifier: archetype, cold, lineage. The indexes
    // used below rely on that.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].modelID(), "archetype");
    EXPECT_EQ(rows[0].modelVersion(), "toy-2");
    EXPECT_EQ(rows[1].modelID(), "cold");
    EXPECT_EQ(rows[1].payload(), stored(second)[1].payload()); // the anchor's payload
    EXPECT_NE(rows[1].payload(), stored(other)[1].payload());
    EXPECT_EQ(rows[2].modelID(), "lineage");
    // Owner rows carry the release tag extended by the digest of the apps, unlike the other two
    // models, which use the bare tag. A different set of apps therefore gives a different version.
    EXPECT_EQ(rows[2].modelVersion(), pass.lineageApps->version);
    EXPECT_EQ(rows[2].computedAt(), now);
    EXPECT_EQ(stored(first)[0].payload(), stored(second)[0].payload());

    // Everything is current now: the next chunk drains at once.
    auto again = pass;
    // The copied pass is already drained, so the flag is reset to see the chunk set it again from
    // fresh queries.
    again.isDrained = false;
    const int saves = database->saves;
    pipeline->runStalePassChunk(again, never);
    EXPECT_TRUE(again.isDrained);
    // A chunk without work does not call save at all, not even with an empty list.
    EXPECT_EQ(database->saves, saves);
}

// The three models share one cursor. It may move only as far as the full list that ends earliest:
// going on to "/m/1511" would jump over lineage folders that lie after "/k/1511" and did not fit
// in the list.
TEST_F(FolderPredictionPipelineTest, TheCursorIsTheSmallestLastPathOfAFullList) {
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    database->scripted["cold"] = records("/m/", 512);     // last "/m/1511"
    // Its last path "/a/1039" is smaller than the other two. A short list has already reached its
    // end, though, so it must not hold the cursor back.
    database->scripted["archetype"] = records("/a/", 40); // short list: no candidate
    database->scripted["lineage"] = records("/k/", 512);  // last "/k/1511", before M
    pipeline->runStalePassChunk(pass, never);
    EXPECT_FALSE(pass.isDrained);
    EXPECT_EQ(pass.cursor, "/k/1511");
    EXPECT_EQ(database->saves, 0); // none of them is indexed: no rows

    // One record fewer than a full list is enough to count as finished. The archetype script still
    // gives its 40 records, so none of the three lists is full and the pass drains.
    database->scripted["cold"] = records("/m/", 511);
    database->scripted["lineage"] = {};
    pipeline->runStalePassChunk(pass, never);
    EXPECT_TRUE(pass.isDrained);
    EXPECT_EQ(pass.cursor, "/k/1511"); // kept
}

TEST_F(FolderPredictionPipelineTest, TheThreeQueriesTakeTheCursorAndTheirVersions) {
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    pass.cursor = "/b";
    pipeline->runStalePassChunk(pass, never);
    EXPECT_EQ(database->queriedModels, (std::vector<std::string>{"cold", "archetype", "lineage"}));

    // The existing pipeline sees this change, because the inventory callback reads the identifiers
    // when it is called.
    inventory.candidateIDs = {};
    // The first pass is still open, and beginning another without this call would throw.
    pipeline->endStalePass();
    sink->clear();
    database->queriedModels.clear();
    auto withoutApps = pipeline->beginStalePass();
    // The release does have a lineage model. Without candidates there is nothing to pair a folder
    // with, so the pass goes on as if the model were absent, and the lineage query below is not
    // made.
    EXPECT_EQ(withoutApps.lineageApps, nullptr);
    EXPECT_EQ(sink->messages(),
              std::vector<std::string>{"No installed apps to pair folders with — skipping lineage for this pass"});
    pipeline->runStalePassChunk(withoutApps, never);
    EXPECT_EQ(database->queriedModels, (std::vector<std::string>{"cold", "archetype"}));
}

TEST_F(FolderPredictionPipelineTest, AFolderGetsOnlyTheRowsOfTheListsItIsIn) {
    fill();
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    // Taken from the real index, so the feature reads of the chunk find the folder. The scripts
    // replace only the lists of folders that need a prediction.
    const auto folder = database->folder(first);
    database->scripted["cold"] = {*folder};
    // An empty list is an answer too. Without this entry the real index would be asked and would
    // report the folder as lacking this model.
    database->scripted["archetype"] = {};
    database->scripted["lineage"] = {*folder};
    pipeline->runStalePassChunk(pass, never);
    EXPECT_EQ(modelIDs(stored(first)), (std::vector<std::string>{first + " cold", first + " lineage"}));
    EXPECT_TRUE(stored(second).empty());
}

// A failure is remembered for the anchor just like a result. The second folder reports the same
// error without another model call or feature read, so a broken anchor costs one attempt per
// chunk.
TEST_F(FolderPredictionPipelineTest, AFailedAnchorRunIsLoggedForEveryFolderOfTheAnchorWithoutARerun) {
    fill();
    models.cold->answer = [](const FeatureProvider&) -> FeatureProvider { throw std::runtime_error("cold broke"); };
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    const auto a = *database->folder(first);
    const auto b = *database->folder(second);
    // Path order, since "docs" sorts before "src". The log lines below follow it.
    database->scripted["cold"] = {b, a};
    database->scripted["archetype"] = {};
    database->scripted["lineage"] = {};
    pipeline->runStalePassChunk(pass, never);
    EXPECT_EQ(models.cold->calls, 1);
    EXPECT_EQ(query->anchorReads, 1);
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{"Skipping cold for " + second + ": cold broke",
                                                          "Skipping cold for " + first + ": cold broke"}));
    EXPECT_EQ(sink->lines()[0].type, Type::error);
    // Neither folder produced a row, so save is not called.
    EXPECT_EQ(database->saves, 0);
}

TEST_F(FolderPredictionPipelineTest, AMissingOrFailedAnchorInputSkipsTheAnchorModelsButNotTheOwner) {
    fill();
    // The input is asked for with the path of the folder being handled, not with a common anchor
    // key. Blocking this one path leaves "docs" and "src" of the same anchor able to read theirs.
    query->missingAnchorPaths = {anchor}; // the anchor's first folder in path order
    query->failingAnchorPaths = {other};
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    pipeline->runStalePassChunk(pass, never);
    const auto messages = sink->messages();
    EXPECT_NE(std::ranges::find(messages, "Skipping " + anchor + ": no longer indexed"), messages.end());
    EXPECT_NE(std::ranges::find(messages, "Skipping " + other + ": feature input failed: anchor read failed"),
              messages.end());
    // The owner has its own feature input, so a failed anchor read leaves this folder with its
    // lineage row.
    EXPECT_EQ(modelIDs(stored(other)), std::vector<std::string>{other + " lineage"});
    // A none answer is not cached: the second folder of the anchor asks again and gets its rows.
    EXPECT_EQ(modelIDs(stored(second)),
              (std::vector<std::string>{second + " archetype", second + " cold", second + " lineage"}));
    EXPECT_EQ(modelIDs(stored(anchor)), std::vector<std::string>{anchor + " lineage"});
    for (const auto& line : sink->lines()) {
        // A folder that has left the index is an expected event and is logged as info, while a
        // read that throws is logged as an error.
        EXPECT_EQ(line.type, line.message.ends_with("no longer indexed") ? Type::info : Type::error);
    }
}

TEST_F(FolderPredictionPipelineTest, AClusterOutsideTheDistancesFailsTheArchetypeOnly) {
    fill();
    models.archetypes->answer = [](const FeatureProvider&) {
        MultiArray distances({3}, Platform::ModelRuntime::ArrayDataType::float64);
        for (std::size_t index = 0; index < 3; ++index) {
            distances.set(index, 1.0 + static_cast<double>(index));
        }
        FeatureProvider output;
        MultiArray cluster({1}, Platform::ModelRuntime::ArrayDataType::float64);
        // The distances have valid positions 0 to 2, so cluster 5 points past their end. The
        // output has to be rejected before that position is read.
        cluster.set(0, 5);
        output.set("cluster_id", FeatureValue(std::move(cluster)));
        output.set("distances", FeatureValue(std::move(distances)));
        return output;
    };
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    // Empty scripts keep the other two models out of the chunk, so the sink holds the archetype
    // message alone.
    database->scripted["cold"] = {};
    database->scripted["lineage"] = {};
    database->scripted["archetype"] = {*database->folder(first)};
    pipeline->runStalePassChunk(pass, never);
    EXPECT_EQ(sink->messages(),
              std::vector<std::string>{"Skipping archetype for " + first + ": " +
                                       FolderIntelligenceError::unexpectedModelOutput("distances").description()});
    EXPECT_TRUE(stored(first).empty());
}

TEST_F(FolderPredictionPipelineTest, ACancelledChunkSavesWhatItMadeAndStillMovesTheCursor) {
    fill();
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    int asked = 0;
    // The first question gets 1 > 1, which is false, and the second gets 2 > 1, which is true. One
    // folder is therefore completed with its three rows before the chunk stops.
    pipeline->runStalePassChunk(pass, [&] { return ++asked > 1; });
    EXPECT_EQ(database->saves, 1);
    // "other" sorts first.
    EXPECT_EQ(modelIDs(stored(other)),
              (std::vector<std::string>{other + " archetype", other + " cold", other + " lineage"}));
    EXPECT_TRUE(stored(anchor).empty());
    // Whether the pass is drained follows from the length of the lists, not from how many folders
    // were handled before the cancellation.
    EXPECT_TRUE(pass.isDrained); // the lists were short
}

TEST_F(FolderPredictionPipelineTest, AFailingQueryOrSaveThrowsAndLeavesThePassUnchanged) {
    fill();
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    // Sorts before the absolute paths of the stored folders, so the chunk still finds work and
    // gets as far as the save that is made to fail.
    pass.cursor = "/";
    database->failQueries = true;
    EXPECT_THROW(pipeline->runStalePassChunk(pass, never), std::runtime_error);
    // Queries must work again, or the second run would stop before it reaches the save.
    database->failQueries = false;
    database->failSaves = true;
    EXPECT_THROW(pipeline->runStalePassChunk(pass, never), std::runtime_error);
    // Cursor and flag change only after a successful save, so the caller can repeat the same chunk
    // with the same pass.
    EXPECT_EQ(pass.cursor, "/");
    EXPECT_FALSE(pass.isDrained);
}

TEST_F(FolderPredictionPipelineTest, TheLineageFeatureNamesLeaveOutTheTwoHashes) {
    fill();
    const auto pipeline = makePipeline();
    auto pass = pipeline->beginStalePass();
    database->scripted["cold"] = {};
    database->scripted["archetype"] = {};
    database->scripted["lineage"] = {*database->folder(first)};
    pipeline->runStalePassChunk(pass, never);
    // Stops the test here if the model never ran, because the next check dereferences the
    // optional.
    ASSERT_TRUE(models.lineage->lastInputNames);
    // The model input holds the two feature names and the two hashes, nothing else.
    EXPECT_EQ(*models.lineage->lastInputNames,
              (std::vector<std::string>{"anchor_depth", "anchor_hash", "bundle_id_hash", "events_last_7d"}));

    models.lineageInputs = {"anchor_hash", "no_such_feature"};
    sink->clear();
    const auto broken = makePipeline(); // an unknown name fails each folder's owner, not the construction
    auto brokenPass = broken->beginStalePass();
    broken->runStalePassChunk(brokenPass, never);
    // Two candidate apps are on offer, but the folder is reported once: the failure concerns the
    // folder's features, not the single pairs.
    ASSERT_EQ(sink->messages().size(), 1u);
    EXPECT_TRUE(sink->messages()[0].starts_with("Skipping lineage for " + first + ": "));
}

// One row of the decision table. The prior hash and score go to the first pair only; the test
// gives later pairs a prior that would win if it were looked at.
struct DecisionCase {
    const char* name;
    std::vector<double> probabilities;
    std::string priorHash;
    double priorScore;
    bool calibrationFallback;
    FolderLineage expected;
};

// A best probability that reaches 0.8 names the app. Otherwise a prior that reaches 0.6 can make
// the folder system-owned or orphaned, and failing that the owner is unknown and the score is the
// best probability.
TEST(FolderPredictionPipelineDecision, TheOwnerFollowsTheThresholdsAndTheFirstPairsPrior) {
    using Label = FolderLineage::Label;
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // Differs from the next hash only in not being in the installed set. That turns the same prior
    // of 0.7 into an orphan for this one and into an unknown owner for the other.
    const std::string gone = LineageHashing::bundleHash("com.example.Gone");
    const std::string kept = LineageHashing::bundleHash("com.example.Kept");
    const std::vector<DecisionCase> cases{
        {"strong candidate", {0.3, 0.85}, "", 0, false, {Label::app, "app1", std::nullopt, 0.85}},
        {"system prior", {0.5}, "__system__", 0.7, false, {Label::system, std::nullopt, std::nullopt, 0.7}},
        {"removed app", {0.5}, gone, 0.7, false, {Label::orphan, std::nullopt, gone, 0.7}},
        {"prior still installed", {0.5}, kept, 0.7, false, {Label::unknown, std::nullopt, std::nullopt, 0.5}},
        {"weak prior", {0.5}, gone, 0.59, false, {Label::unknown, std::nullopt, std::nullopt, 0.5}},
        {"empty prior", {0.5}, "", 0.9, false, {Label::unknown, std::nullopt, std::nullopt, 0.5}},
        {"calibration fallback", {0.95}, "", 0, true, {Label::unknown, std::nullopt, std::nullopt, 0.95}},
        {"tie keeps the earlier", {0.9, 0.9}, "", 0, false, {Label::app, "app0", std::nullopt, 0.9}},
        {"NaN never replaces", {0.81, nan}, "", 0, false, {Label::app, "app0", std::nullopt, 0.81}},
        {"a NaN first is kept", {nan, 0.99}, "", 0, false, {Label::unknown, std::nullopt, std::nullopt, nan}},
    };
    const std::unordered_set<std::string> installed{kept};
    for (const auto& c : cases) {
        const ModelReleaseMetadata::LineageDeviceContract contract({}, 0.8, 0.6, c.calibrationFallback, false,
                                                                   "__system__");
        std::vector<LineageCandidateApp> candidates;
        std::vector<LineageModelOutput> outputs;
        // The decoy prior shows its worth in the case with a leading NaN: no candidate wins there,
        // so reading the second pair's "__system__" at 1.0 would give a system owner instead of
        // the expected unknown.
        for (std::size_t index = 0; index < c.probabilities.size(); ++index) {
            candidates.push_back(Testing::candidateApp("app" + std::to_string(index)));
            // Only the first pair's prior counts.
            outputs.emplace_back(c.probabilities[index], index == 0 ? c.priorHash : "__system__",
                                 index == 0 ? c.priorScore : 1.0);
        }
        const auto decided = FolderPredictionPipeline::decideLineage(candidates, outputs, installed, contract);
        EXPECT_EQ(decided.label, c.expected.label) << c.name;
        EXPECT_EQ(decided.bundleID, c.expected.bundleID) << c.name;
        EXPECT_EQ(decided.ownerKey, c.expected.ownerKey) << c.name;
        // NaN is not equal to itself, so an equality check would fail even for the right result.
        if (std::isnan(c.expected.score)) {
            EXPECT_TRUE(std::isnan(decided.score)) << c.name;
        } else {
            EXPECT_EQ(decided.score, c.expected.score) << c.name;
        }
    }
    const ModelReleaseMetadata::LineageDeviceContract contract({}, 0.8, 0.6, false, false, "__system__");
    // Without pairs there is neither a probability nor a prior to look at, and the result is an
    // unknown owner with score 0.
    EXPECT_EQ(FolderPredictionPipeline::decideLineage({}, {}, installed, contract),
              (FolderLineage{Label::unknown, std::nullopt, std::nullopt, 0}));
}

TEST_F(FolderPredictionPipelineTest, OnDemandPredictsEveryModelAndReturnsTheRowsInOrder) {
    fill();
    IndexWorkExecutor executor("test.predictions");
    const auto pipeline = makePipeline();
    std::vector<FolderPredictionRecord> rows;
    executor.submit([&](const IndexWorkExecutor::Token& token) {
        // The path that is not indexed adds no rows and raises no error, and the paths around it
        // are still predicted.
        rows = pipeline->predict({first, "/not/indexed", second}, *token);
    });
    // The job writes the rows captured by reference, so they may be read only once the executor is
    // idle.
    executor.waitUntilIdle();
    // Returned rows follow the requested paths and, within a path, the order cold, archetype,
    // lineage. Rows read back from the index are ordered by model identifier instead.
    EXPECT_EQ(modelIDs(rows), (std::vector<std::string>{first + " cold", first + " archetype", first + " lineage",
                                                        second + " cold", second + " archetype", second + " lineage"}));
    EXPECT_EQ(models.cold->calls, 1);
    EXPECT_EQ(inventory.reads, 1); // no latest apps yet: one refresh for the call
    EXPECT_EQ(stored(first).size(), 3u);
    // The rows of both folders are written with a single save at the end of the call.
    EXPECT_EQ(database->saves, 1);

    // Not stale is no reason to skip; the latest apps are reused.
    executor.submit([&](const IndexWorkExecutor::Token& token) { rows = pipeline->predict({first}, *token); });
    executor.waitUntilIdle();
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(inventory.reads, 1);
}

TEST_F(FolderPredictionPipelineTest, OnDemandCancelledAfterTheFirstPathSavesAndReturnsItsRows) {
    fill();
    IndexWorkExecutor executor("test.predictions");
    const auto pipeline = makePipeline();
    // Cancels while the first path's owner input is being read, which is the last of its three
    // models. The path is still finished, since cancellation takes effect between paths.
    query->onLineageInput = [&](const std::string&) { executor.cancelPending(); };
    std::vector<FolderPredictionRecord> rows;
    executor.submit([&](const IndexWorkExecutor::Token& token) { rows = pipeline->predict({first, second}, *token); });
    executor.waitUntilIdle();
    EXPECT_EQ(modelIDs(rows), (std::vector<std::string>{first + " cold", first + " archetype", first + " lineage"}));
    EXPECT_EQ(stored(first).size(), 3u);
    EXPECT_TRUE(stored(second).empty());
}

TEST_F(FolderPredictionPipelineTest, OnDemandStopsAtTheFirstErrorAndSkipsOwnersWithoutApps) {
    fill();
    IndexWorkExecutor executor("test.predictions");
    inventory.candidateIDs = {};
    const auto pipeline = makePipeline();
    std::vector<FolderPredictionRecord> rows;
    executor.submit([&](const IndexWorkExecutor::Token& token) { rows = pipeline->predict({first}, *token); });
    executor.waitUntilIdle();
    EXPECT_EQ(modelIDs(rows), (std::vector<std::string>{first + " cold", first + " archetype"}));
    EXPECT_EQ(sink->messages(), std::vector<std::string>{}); // no warning on demand

    query->failingAnchorPaths = {other};
    // The successful call above has already saved once, so the comparison below needs the current
    // count.
    const int saves = database->saves;
    std::exception_ptr error;
    executor.submit([&](const IndexWorkExecutor::Token& token) {
        try {
            (void)pipeline->predict({second, other}, *token);
        } catch (...) {
            // Carries the error out of the job, so that it can be checked on the test's side after
            // the executor is idle.
            error = std::current_exception();
        }
    });
    executor.waitUntilIdle();
    EXPECT_EQ(Platform::Core::describe(error), "anchor read failed");
    // The first path had been predicted when the second one failed, yet nothing is stored. An
    // error discards the rows of the whole call, whereas a cancellation keeps those already made.
    EXPECT_EQ(database->saves, saves);
    EXPECT_TRUE(stored(second).empty());

    models.withLineage = false;
    const auto withoutLineage = makePipeline();
    executor.submit([&](const IndexWorkExecutor::Token& token) { rows = withoutLineage->predict({second}, *token); });
    executor.waitUntilIdle();
    EXPECT_EQ(modelIDs(rows), (std::vector<std::string>{second + " cold", second + " archetype"}));
}

} // namespace
} // namespace CapabilityFront
