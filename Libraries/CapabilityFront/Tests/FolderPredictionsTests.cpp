/*
 * Checks how stored prediction rows become payload text, typed views and a verdict on whether they
 * are stale. The payload writers turn values into JSON text, FolderPredictions::make reads such
 * text back into optional fields, and the version functions compare each row with the current
 * release tag. The tests before the fixture work on plain values in memory. The fixture adds an
 * index database on disk, because the full staleness rule also weighs a folder's last event and
 * last scan against the earliest row time.
 */
#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictions.hpp>

#include <Platform/Foundation/EncodingError.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace CapabilityFront {
namespace {

using Platform::Foundation::Date;
using Label = FolderLineage::Label;
using Owner = FolderInsightServiceAPI::FolderPrediction::Owner;

const std::string tag = "2026.1";
// Lineage rows carry the release tag plus an "+apps." suffix. The bare tag does not count as
// current for them, and the suffixed form does not count for an archetype row.
const std::string lineageVersion = tag + "+apps.0123456789abcdef";

// The payload is stored as given, so a test can pass text that the payload writers would not
// produce. By default a row dates from second 100 and has the current release.
FolderPredictionRecord row(const std::string& modelID, std::string payload, double computedAt = 100,
                           std::string version = tag) {
    return FolderPredictionRecord("/p", modelID, std::move(version), std::move(payload),
                                  Date::fromTimeIntervalSince1970(computedAt));
}

TEST(FolderPredictionPayloads, PayloadTextsAreCompactInDeclarationOrderWithoutAbsentKeys) {
    // Whole numbers are written without a fraction, here and for a centroidDistance of 1.
    EXPECT_EQ(coldPayload(0), "0");
    EXPECT_EQ(coldPayload(-1.5), "-1.5");
    // An absent optional drops its key altogether instead of writing null.
    EXPECT_EQ(archetypePayload(std::nullopt, 3, 0.25), R"({"clusterID":3,"centroidDistance":0.25})");
    EXPECT_EQ(archetypePayload("Project", 0, 1), R"({"name":"Project","clusterID":0,"centroidDistance":1})");
    EXPECT_EQ(lineagePayload({Label::orphan, std::nullopt, "b_0123456789abcdef", 0.7}),
              R"({"label":"orphan","ownerKey":"b_0123456789abcdef","score":0.7})");
    EXPECT_EQ(lineagePayload({Label::app, "com.example.App", std::nullopt, 0.9}),
              R"({"label":"app","bundleID":"com.example.App","score":0.9})");
    // JSON has no form for NaN or infinity, so the writers throw instead of giving out text that
    // could not be read back.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)coldPayload(nan), Platform::Foundation::EncodingError);
    EXPECT_THROW((void)archetypePayload(std::nullopt, 1, std::numeric_limits<double>::infinity()),
                 Platform::Foundation::EncodingError);
    EXPECT_THROW((void)lineagePayload({Label::system, std::nullopt, std::nullopt, nan}),
                 Platform::Foundation::EncodingError);
}

// Each case holds one row, so at most one of the three fields can be set. Unreadable text empties
// its field and does not make the whole view fail.
TEST(FolderPredictionPayloads, EachFieldReadsItsPayloadOrIsAbsent) {
    struct Case {
        const char* label;
        FolderPredictionRecord record;
        // The cold payload is the logarithm of this value: "0" reads as exp(0) = 1.0 and "-1.5" as
        // exp(-1.5), about 0.223.
        std::optional<double> coldness;
        std::optional<FolderArchetype> archetype;
        std::optional<FolderLineage> lineage;
    };
    // Key order and unknown keys do not matter. A missing required key, a value of the wrong JSON
    // type or an unknown label drops the whole field; nothing is filled in with a default.
    const std::vector<Case> cases = {
        {"cold zero", row("cold", "0"), 1.0, std::nullopt, std::nullopt},
        {"cold negative", row("cold", "-1.5"), std::exp(-1.5), std::nullopt, std::nullopt},
        {"cold object", row("cold", R"({"value":0})"), std::nullopt, std::nullopt, std::nullopt},
        {"cold text", row("cold", R"("0")"), std::nullopt, std::nullopt, std::nullopt},
        {"archetype without a name", row("archetype", archetypePayload(std::nullopt, 3, 0.25)), std::nullopt,
         FolderArchetype{std::nullopt, 3, 0.25}, std::nullopt},
        {"archetype in another key order with an unknown key",
         row("archetype", R"({"extra":[1],"centroidDistance":2.5,"clusterID":4,"name":"Media"})"), std::nullopt,
         FolderArchetype{"Media", 4, 2.5}, std::nullopt},
        {"archetype missing its distance", row("archetype", R"({"clusterID":4})"), std::nullopt, std::nullopt,
         std::nullopt},
        {"archetype with a text id", row("archetype", R"({"clusterID":"4","centroidDistance":1})"), std::nullopt,
         std::nullopt, std::nullopt},
        {"lineage without owner keys", row("lineage", R"({"label":"unknown","score":0})", 100, lineageVersion),
         std::nullopt, std::nullopt, FolderLineage{Label::unknown, std::nullopt, std::nullopt, 0}},
        {"lineage with another label", row("lineage", R"({"label":"vendor","score":0.5})", 100, lineageVersion),
         std::nullopt, std::nullopt, std::nullopt},
        {"lineage without a score", row("lineage", R"({"label":"system"})", 100, lineageVersion), std::nullopt,
         std::nullopt, std::nullopt},
        {"not UTF-8", row("cold", "\xFF"), std::nullopt, std::nullopt, std::nullopt},
        {"another model", row("owner", "1"), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto view = FolderPredictions::make("/p", {c.record}, false);
        // A view exists as soon as there is a row, even one with a bad payload or another model's
        // id. The check must stop the test here, because the next lines dereference the view.
        ASSERT_TRUE(view) << c.label;
        EXPECT_EQ(view->coldness, c.coldness) << c.label;
        EXPECT_EQ(view->archetype, c.archetype) << c.label;
        EXPECT_EQ(view->lineage, c.lineage) << c.label;
    }
}

TEST(FolderPredictionPayloads, TheLastRowOfEachModelDecidesAndTheEarliestTimeIsKept) {
    EXPECT_EQ(FolderPredictions::make("/p", {}, false), std::nullopt);
    // The last cold row is "{}", which cannot be read, and the earlier "0" is not used in its
    // place, so coldness is absent. For archetype the row with "B" follows the one with "A" and
    // wins.
    const auto view = FolderPredictions::make(
        "/p",
        {row("cold", "0", 100), row("archetype", archetypePayload("A", 1, 1), 50), row("cold", "{}", 120),
         row("archetype", archetypePayload("B", 2, 2), 70), row("other", "x", 10)},
        true);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->path, "/p");
    EXPECT_EQ(view->coldness, std::nullopt);
    EXPECT_EQ(view->archetype, (FolderArchetype{"B", 2, 2}));
    EXPECT_EQ(view->computedAt, Date::fromTimeIntervalSince1970(10)); // other ids count for the time
    // The flag is the one passed to make; the rows here do not decide it.
    EXPECT_TRUE(view->isStale);
}

TEST(FolderPredictionPayloads, TheVersionRule) {
    EXPECT_TRUE(isCurrentPrediction(row("cold", "0"), tag));
    EXPECT_FALSE(isCurrentPrediction(row("cold", "0", 100, "2025.9"), tag));
    EXPECT_FALSE(isCurrentPrediction(row("archetype", "{}", 100, lineageVersion), tag));
    // A model id without a rule of its own is compared with the tag exactly, as cold and archetype
    // are.
    EXPECT_TRUE(isCurrentPrediction(row("other", "0"), tag));
    // The part after "+apps." may differ from the one in lineageVersion; only the release before
    // it has to match.
    EXPECT_TRUE(isCurrentPrediction(row("lineage", "{}", 100, tag + "+apps.fedcba9876543210"), tag));
    EXPECT_FALSE(isCurrentPrediction(row("lineage", "{}", 100, "2025.9+apps.0123456789abcdef"), tag));
    EXPECT_FALSE(isCurrentPrediction(row("lineage", "{}", 100, tag), tag));

    // With no current version to compare against, even a row with the usual tag is stale.
    EXPECT_TRUE(arePredictionVersionsStale({row("cold", "0")}, std::nullopt));
    EXPECT_FALSE(arePredictionVersionsStale({row("cold", "0"), row("lineage", "{}", 1, lineageVersion)}, tag));
    // One outdated row is enough to make the whole set stale.
    EXPECT_TRUE(arePredictionVersionsStale({row("cold", "0"), row("archetype", "{}", 1, "old")}, tag));
}

TEST(FolderPredictionPayloads, OwnersFromLineages) {
    // An app needs its bundle ID and an orphan its owner key. Without it the owner falls back to
    // unknown, which carries no score.
    const std::vector<std::pair<FolderLineage, Owner>> cases = {
        {{Label::app, "com.example.App", std::nullopt, 0.8}, Owner::app("com.example.App", 0.8)},
        {{Label::app, std::nullopt, std::nullopt, 0.8}, Owner::unknown()},
        {{Label::orphan, std::nullopt, "b_0123456789abcdef", 0.6}, Owner::removedApp("b_0123456789abcdef", 0.6)},
        {{Label::orphan, std::nullopt, std::nullopt, 0.6}, Owner::unknown()},
        {{Label::system, std::nullopt, std::nullopt, 0.4}, Owner::system(0.4)},
        {{Label::unknown, std::nullopt, std::nullopt, 0.3}, Owner::unknown()},
    };
    for (const auto& [lineage, owner] : cases) {
        EXPECT_EQ(predictionOwner(lineage), owner) << lineagePayload(lineage);
    }
}

/// The full rule over an index holding one folder whose last event and scan times a test sets.
class FolderPredictionStaleness : public testing::Test {
protected:
    // The folder row has to exist before setTimes runs, since an UPDATE on a missing path changes
    // nothing.
    void SetUp() override {
        store = std::make_shared<FolderIndexDatabase>(std::make_shared<Testing::TestInfoProvider>(temporary.path()));
        store->bootstrap();
        (void)store->upsertFolders({FolderScanRecord("/p", 1, 0, 10, std::nullopt, 10, std::nullopt, std::nullopt,
                                                     std::nullopt, std::nullopt, ExtensionHistogram(), std::nullopt)},
                                   Date::fromTimeIntervalSince1970(40), std::nullopt);
    }
    void setTimes(std::optional<std::int64_t> lastEvent, double lastScan) {
        store->write([&](Platform::SQLite::Database& db) {
            db.execute("UPDATE folders SET last_event_at = ?, last_scanned_at = ? WHERE path = '/p'",
                       Platform::SQLite::arguments(lastEvent, lastScan));
        });
    }
    // The records must not be empty: make returns no view for an empty list, and the view is
    // dereferenced unchecked. Its computedAt, the earliest row time, is what the activity check
    // compares with.
    bool stale(const std::vector<FolderPredictionRecord>& records, bool predictsLineage,
               const std::string& path = "/p") {
        const auto view = FolderPredictions::make(path, records, false);
        return arePredictionsStale(records, path, view->computedAt, tag, predictsLineage, *store);
    }

    // Declared before store so that it is destroyed after it, and the fixture lets go of the
    // database before the folder that holds it.
    Testing::TemporaryFolder temporary;
    std::shared_ptr<FolderIndexDatabase> store;
};

TEST_F(FolderPredictionStaleness, ModelSetVersionsThenActivity) {
    const std::vector<FolderPredictionRecord> coldAndArchetype = {row("cold", "0", 100), row("archetype", "{}", 50)};
    setTimes(std::nullopt, 40);
    EXPECT_FALSE(stale(coldAndArchetype, false));
    // Once lineage is predicted, a set without a lineage row is incomplete and therefore stale.
    // The next line shows the same for a missing archetype row.
    EXPECT_TRUE(stale(coldAndArchetype, true));
    EXPECT_TRUE(stale({row("cold", "0")}, false));

    auto withLineage = coldAndArchetype;
    withLineage.push_back(row("lineage", "{}", 100, tag + "+apps.ffffffffffffffff"));
    EXPECT_FALSE(stale(withLineage, true));
    // A lineage row of another release counts only when lineage is predicted.
    withLineage.back() = row("lineage", "{}", 100, "2025.9+apps.ffffffffffffffff");
    EXPECT_TRUE(stale(withLineage, true));
    EXPECT_FALSE(stale(withLineage, false));
    EXPECT_TRUE(stale({row("cold", "0", 100), row("archetype", "{}", 50, "2025.9")}, false));

    // computedAt is 50: an event at 60 or a scan at 60 is later.
    setTimes(60, 40);
    EXPECT_TRUE(stale(coldAndArchetype, false));
    // The event at 50 only equals computedAt, so the scan at 60 alone makes the set stale.
    setTimes(50, 60);
    EXPECT_TRUE(stale(coldAndArchetype, false));
    // Equal times are not later, so activity in the same second as the earliest row leaves the set
    // fresh.
    setTimes(50, 50);
    EXPECT_FALSE(stale(coldAndArchetype, false));
    // A folder no longer in the index is not stale by activity.
    EXPECT_FALSE(stale(coldAndArchetype, false, "/gone"));
    // These rows pass the model and version checks, so the verdict depends on the folder's times.
    // Reading them from a closed store throws instead of giving an answer.
    store->close();
    EXPECT_THROW((void)stale(coldAndArchetype, false), FolderIndexDatabaseError);
}

} // namespace
} // namespace CapabilityFront
