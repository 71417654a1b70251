/*
 * Pins what clean and move results look like as JSON and how their value types behave. One sample
 * clean result feeds most tests: it is encoded and compared with golden text, copied through the
 * methods that derive new results, and compared and hashed against fresh copies of itself.
 * Changing the sample therefore means changing the golden file and the expected numbers further
 * down.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeMoveResult.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace CleanupFixtures;
using AgentAbilitiesCore::CleanupTreeCategory;
using Outcome = CleanupTreeCleanResult::Outcome;
using Status = Outcome::Status;
namespace R = AgentAbilitiesCore::ResultSchemaV2;

// The totals agree with each other: the outcomes free 1000 + 200 = 1200, and the freed rows give
// 900 + 300 = 1200. Each call builds a fresh value, so a test may change its copy and still
// compare it with a new one.
CleanupTreeCleanResult sampleClean() {
    CleanupTreeCleanResult result;
    result.scanID = "scan-1";
    result.freed = 1200;
    result.outcomes = {{"System Junk", Status::succeeded, 1000, 0, 0}, {"Trash Bins", Status::partial, 200, 3, 50}};
    result.failedNodeIDs = {"t2"};
    result.reasons = {CleanupFailureReason::appsOpen({"Mail", "Notes"}), CleanupFailureReason::noPermission()};
    result.failureDetails = "Two items were in use.";
    result.scanned = {CleanupTreeCategory::systemJunk, CleanupTreeCategory::trashBins};
    result.namedRows = CleanupTreeCleanResult::NamedRows{{{"Editor", 900}}, {{"Viewer", 20}}};
    result.done = R::Done{R::CleanupAction::uninstall, R::Done::Kind::app, 1};
    result.freedRows = {{"Editor", 900}, {"Caches", 300}};
    return result;
}

TEST(CleanupResultsTests, GoldenCleanAndMove) {
    const auto encoder = handlerEncoder(true);
    CleanupTreeMoveResult move{
        "scan-2",
        CleanupTreeMoveDestination::applications,
        {{"a1", "Editor", 4000, std::nullopt}, {"a2", "Viewer", 300, std::string(CleanupTreeMoveResult::existsReason)}},
        {CleanupTreeCategory::installers}};
    const std::vector<std::pair<std::string, std::string>> cases{
        {"CleanupClean.json", encoder.encode(sampleClean())},
        {"CleanupMove.json", encoder.encode(move)},
    };
    // The newline is added because the golden text ends with one and the encoder's output does
    // not.
    for (const auto& [file, text] : cases) {
        EXPECT_EQ(text + "\n", golden(file, text + "\n")) << file;
    }
    // A row counts as moved when it carries no reason; the second row has the "exists" reason and
    // so is not moved.
    EXPECT_TRUE(move.rows[0].moved());
    EXPECT_FALSE(move.rows[1].moved());
}

TEST(CleanupResultsTests, CleanWritesFiveKeysAndOutcomesFive) {
    const auto value = handlerEncoder().encodeToValue(sampleClean());
    const auto& object = *value.objectValue();
    // The sample fills ten fields, yet five keys come out and one of those is the kind. A field
    // added to the type must stay out of the JSON or this count and the golden text both change.
    ASSERT_EQ(object.size(), 5U);
    EXPECT_EQ(*object.find("kind")->stringValue(), "cleanup_tree_clean");
    const auto& outcomes = *object.find("outcomes")->arrayValue();
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.objectValue()->size(), 5U);
    }
    EXPECT_EQ(*outcomes[1].objectValue()->find("status")->stringValue(), "partial");
    // Raw values match by exact case, so "Partial" gives no status while "partial" is what gets
    // written.
    EXPECT_EQ(Platform::Foundation::fromRawValue<Status>("Partial"), std::nullopt);
}

TEST(CleanupResultsTests, DerivedCopies) {
    const auto result = sampleClean();
    // New outcomes clear the done line but leave the total alone: freed stays 1200 although the
    // one new outcome freed 0.
    const auto replaced = result.replacingOutcomes({{"Junk", Status::failed, 0, 1, 2}});
    EXPECT_EQ(replaced.done, std::nullopt);
    EXPECT_EQ(replaced.freed, 1200);
    EXPECT_EQ(replaced.outcomes, (std::vector<Outcome>{{"Junk", Status::failed, 0, 1, 2}}));
    EXPECT_EQ(replaced.reasons, result.reasons);

    // Zeroes the total, the freed amount in each outcome and the values in the freed rows. Row
    // names, statuses, the failure numbers 3 and 50, the done line and the named rows stay as they
    // were.
    const auto nothing = result.withNothingFreed();
    EXPECT_EQ(nothing.freed, 0);
    EXPECT_EQ(nothing.done, result.done);
    EXPECT_EQ(nothing.outcomes, (std::vector<Outcome>{{"System Junk", Status::succeeded, 0, 0, 0},
                                                      {"Trash Bins", Status::partial, 0, 3, 50}}));
    EXPECT_EQ(nothing.freedRows, (std::map<std::string, std::int64_t>{{"Caches", 0}, {"Editor", 0}}));
    EXPECT_EQ(nothing.namedRows, result.namedRows);

    // With no freed rows to begin with, none are made up.
    auto bare = result;
    bare.freedRows.clear();
    EXPECT_TRUE(bare.withNothingFreed().freedRows.empty());
}

TEST(CleanupResultsTests, ReasonsCompareAndHashByCaseAndNames) {
    using F = CleanupFailureReason;
    const std::hash<F> hash;
    // Names compare in the order given, so callers that want equal reasons must pass the names in
    // the same order.
    EXPECT_NE(F::appsOpen({"A", "B"}), F::appsOpen({"B", "A"}));
    EXPECT_NE(hash(F::appsOpen({"A", "B"})), hash(F::appsOpen({"B", "A"})));
    EXPECT_EQ(hash(F::appsOpen({"A"})), hash(F::appsOpen({"A"})));
    EXPECT_NE(F::appsOpen({"A"}), F::disksNotConnected({"A"}));
    // The case goes into the hash along with the names, so two reasons that list the same app and
    // disk name differ.
    EXPECT_NE(hash(F::appsOpen({"A"})), hash(F::disksNotConnected({"A"})));
    EXPECT_NE(hash(F::helperNotAllowed()), hash(F::noPermission()));
    EXPECT_EQ(F::unknown(), F::unknown());

    auto other = sampleClean();
    EXPECT_EQ(std::hash<CleanupTreeCleanResult>{}(other), std::hash<CleanupTreeCleanResult>{}(sampleClean()));
    // One changed value in the freed rows, 900 to 1, must show up in both equality and the hash.
    other.freedRows["Editor"] = 1;
    EXPECT_NE(other, sampleClean());
    EXPECT_NE(std::hash<CleanupTreeCleanResult>{}(other), std::hash<CleanupTreeCleanResult>{}(sampleClean()));
}

TEST(CleanupResultsTests, MoveDestinationAndRefusal) {
    using D = CleanupTreeMoveDestination;
    EXPECT_EQ(Platform::Foundation::fromRawValue<D>("applications"), D::applications);
    EXPECT_EQ(Platform::Foundation::fromRawValue<D>("Applications"), std::nullopt);
    EXPECT_EQ(title(D::applications), "Applications");
    // A second destination fails this count, a reminder to give it a raw value and a title too.
    EXPECT_EQ(allCleanupTreeMoveDestinations.size(), 1U);
    EXPECT_EQ(CleanupTreeMoveResult::existsReason, "Applications already has an app with this name.");
    EXPECT_EQ(CleanupTreeMoveResult::notMovedHere(),
              AgentAbilitiesCore::CapabilityFailure::unavailable("Items can't be moved here.", false));
}

} // namespace
