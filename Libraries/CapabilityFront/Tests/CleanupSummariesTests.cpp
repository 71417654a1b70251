/*
 * Checks what is said after a cleanup: the result, update and failure-reason texts, whether a
 * cleanup fully succeeded, and which next cleanup to offer. The next offer is worked out in two
 * stages: nextCleanupKind sorts a scan by its categories and filters, then nextCleanupTextKind
 * maps that kind and a step number to an offer. nextCleanupSizeText adds a size where the scan
 * knows of other matching groups. Results and scans come from small builders, and the offer tables
 * are also compared with fixed numbers, so the numeric values of the enumerators matter here.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/CleanupSummaries.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <gtest/gtest.h>

#include <bitset>
#include <limits>

namespace {

using namespace CapabilityFront;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeKind;
using Offer = AgentAbilitiesCore::CleanUpTool::AfterCleanOffer;
using Outcome = CleanupTreeCleanResult::Outcome;
using CleanStatus = Outcome::Status;
using CleanupFixtures::C;
using CleanupFixtures::sizes;

// Builds a clean result whose freed total always agrees with its outcomes. For the outcomes of 500
// and 20 bytes used below, freed becomes 520.
CleanupTreeCleanResult result(std::vector<Outcome> outcomes, bool stopped = false) {
    CleanupTreeCleanResult clean;
    clean.scanID = "scan-7";
    clean.freed = 0;
    // Must run before the outcomes are moved into the result, because the moved-from vector can no
    // longer be relied on to hold them.
    for (const auto& outcome : outcomes) {
        clean.freed += outcome.freed;
    }
    clean.outcomes = std::move(outcomes);
    clean.wasStopped = stopped;
    return clean;
}

TEST(CleanupSummariesTests, CleanAndUpdateSummaries) {
    struct Case {
        const char* name;
        CleanupTreeCleanResult result;
    };
    auto withReasons =
        result({{"System Junk", CleanStatus::partial, 500, 2, 40}, {"Trash", CleanStatus::failed, 0, 3, 900}});
    // Failed node ids and reasons are separate fields, and the copies below change them
    // independently.
    withReasons.failedNodeIDs = {"n1"};
    // Takes in each form a reason has here: with a list of names and without. The quotation marks
    // in one app name check that names are escaped in this text as well.
    withReasons.reasons = {CleanupFailureReason::appsOpen({"Safari", "Mail \"2\""}),
                           CleanupFailureReason::disksNotConnected({"Backup"}),
                           CleanupFailureReason::helperNotAllowed(), CleanupFailureReason::noPermission(),
                           CleanupFailureReason::unknown()};
    // Keeps the failures and the reasons, so the absence of a reasons text further down is caused
    // by the stop alone.
    auto stopped = withReasons;
    stopped.wasStopped = true;
    // The failed node id stays while the reasons go, which shows that an id by itself gives no
    // reasons text.
    auto noReasons = withReasons;
    noReasons.reasons.clear();
    const std::vector<Case> cases{
        {"freed everything",
         result({{"System Junk", CleanStatus::succeeded, 500, 0, 0}, {"Trash", CleanStatus::succeeded, 20, 0, 0}})},
        {"with reasons", withReasons},
        {"stopped", stopped},
        {"failed nodes without reasons", noReasons},
        {"no outcomes", result({})},
    };
    std::string text;
    for (const auto& testCase : cases) {
        // Puts all three texts of a case under one heading. A missing reasons text is written as
        // (none), so that its absence is visible in the golden file too.
        text += std::string("## ") + testCase.name + "\n" + cleanSummary(testCase.result, sizes) + "\n-- update\n" +
                updateSummary(testCase.result) + "\n-- reasons\n" +
                reasonsText(testCase.result, "Sparrowick").value_or("(none)") + "\n";
    }
    EXPECT_EQ(text, CleanupFixtures::golden("clean_summaries.txt", text));
    // Repeated outside the golden file, so that regenerating that file cannot hide a change in
    // these two rules.
    EXPECT_FALSE(reasonsText(stopped, "Sparrowick"));
    EXPECT_FALSE(reasonsText(noReasons, "Sparrowick"));
    // The fourth outcome value is the count of what was not done. An update counts it in apps,
    // here 1, and uses the singular.
    EXPECT_TRUE(
        updateSummary(result({{"Pages", CleanStatus::partial, 0, 1, 0}})).ends_with("Pages \u2014 1 app not updated"));
}

// Each refusal differs from an accepted case in one respect, so every condition is shown to be
// enough by itself. An empty result counts as complete.
TEST(CleanupSummariesTests, CompleteSuccess) {
    EXPECT_TRUE(isCompleteSuccess(result({}), false));
    EXPECT_TRUE(isCompleteSuccess(result({{"A", CleanStatus::succeeded, 5, 0, 0}}), false));
    EXPECT_FALSE(isCompleteSuccess(result({{"A", CleanStatus::succeeded, 5, 0, 0}}), true));
    EXPECT_FALSE(isCompleteSuccess(result({{"A", CleanStatus::succeeded, 5, 0, 0}}, true), false));
    // The status decides even when nothing is counted as failed, and the next check shows the
    // reverse: a succeeded status does not outweigh one failed item.
    EXPECT_FALSE(isCompleteSuccess(result({{"A", CleanStatus::partial, 5, 0, 0}}), false));
    EXPECT_FALSE(isCompleteSuccess(result({{"A", CleanStatus::succeeded, 5, 1, 0}}), false));
    auto failedNode = result({});
    // With no outcomes at all, a single failed node id still rules out complete success.
    failedNode.failedNodeIDs = {"n"};
    EXPECT_FALSE(isCompleteSuccess(failedNode, false));
}

TEST(CleanupSummariesTests, HasTickedItems) {
    using namespace CleanupFixtures;
    CleanupTreeScan scan;
    EXPECT_FALSE(hasTickedItems(scan));
    auto ticked = parent("c1", "Junk", Level::category, {row("r1", 10, Mark::selected)});
    // Still has its selected row but claims to have no items, so a look at the marks alone would
    // wrongly count it.
    auto empty = ticked;
    empty.itemCount = 0;
    scan.categories = {parent("c0", "None", Level::category, {row("r0", 1)}), empty};
    EXPECT_FALSE(hasTickedItems(scan));
    // Added last, behind two categories that do not count, so the search has to go past them to
    // find it.
    scan.categories.push_back(ticked);
    EXPECT_TRUE(hasTickedItems(scan));
}

// Leaves out the scan id and time, since sorting a scan into a kind depends on what was scanned
// and how it was filtered.
CleanupTreeScan scanOf(std::vector<C> scanned, CleanupTreeFilters filters = {}) {
    CleanupTreeScan scan;
    scan.scanned = std::move(scanned);
    scan.filters = std::move(filters);
    return scan;
}

// Lets a filter be set up inside an expression: the lambda changes a default value in place and
// that value is returned. This keeps each table row below to one scan and the filters it is about.
CleanupTreeFilters filters(auto&& edit) {
    CleanupTreeFilters value;
    edit(value);
    return value;
}

TEST(CleanupSummariesTests, NextCleanupKinds) {
    using K = NextCleanupKind;
    auto withOthers = scanOf({C::systemJunk}, filters([](auto& f) { f.apps = {"Notes", "Mail"}; }));
    withOthers.apps = CleanupTreeScan::Apps{};
    // Entries hold a title, bytes and a row count. Logs has 50 bytes but 0 rows and is skipped, so
    // the size text below is 300 + 20 = 320 bytes.
    withOthers.apps->others = {{"Caches", 300, 2}, {"Logs", 50, 0}, {"Saved", 20, 1}};
    const auto junk = AgentAbilitiesCore::CleanupTreeCategories::junkCleanup();
    struct Case {
        K kind;
        CleanupTreeScan scan;
    };
    // Filters can outrank the categories: System Junk with Trash is a Trash scan once the group
    // filter names Trash alone. Mixed categories that are neither the whole junk cleanup nor a
    // known pair fall to otherScan, as do an empty scan and an uninstaller scan meant for a reset.
    // The whole junk list is passed in reverse to show that order does not matter.
    const std::vector<Case> cases{
        {K::junkOfNamedApps, withOthers},
        {K::localModelsScan,
         scanOf({C::aiClutter}, filters([](auto& f) { f.groups = {CleanupTreeGroup::localModels}; }))},
        {K::trashScan, scanOf({C::trashBins})},
        {K::trashScan,
         scanOf({C::systemJunk, C::trashBins}, filters([](auto& f) { f.groups = {CleanupTreeGroup::trashBins}; }))},
        {K::mailAttachmentsScan, scanOf({C::mailAttachments})},
        {K::junkGroups, scanOf({C::systemJunk}, filters([](auto& f) { f.groups = {CleanupTreeGroup::userCaches}; }))},
        {K::oneJunkCategory, scanOf({C::systemJunk})},
        {K::wholeJunk, scanOf(std::vector<C>(junk.rbegin(), junk.rend()))},
        {K::otherScan, scanOf({C::systemJunk, C::aiClutter})},
        {K::leftoversOfNamedApps, scanOf({C::appLeftovers}, filters([](auto& f) { f.apps = {"Notes"}; }))},
        {K::allLeftovers, scanOf({C::appLeftovers})},
        {K::namedInstallers, scanOf({C::installers}, filters([](auto& f) { f.files = {"Setup.dmg"}; }))},
        {K::allInstallers, scanOf({C::installers})},
        {K::applicationsScan, scanOf({C::installers, C::appLeftovers})},
        {K::duplicatesInFolder, scanOf({C::duplicates}, filters([](auto& f) { f.folder = "~/Documents"; }))},
        {K::allDuplicates, scanOf({C::duplicates})},
        {K::apps32BitScan, scanOf({C::apps32Bit})},
        {K::unusedAppsScan, scanOf({C::uninstaller}, filters([](auto& f) { f.appFilters.unusedForMonths = 6; }))},
        {K::uninstallerScan, scanOf({C::uninstaller})},
        {K::otherScan, scanOf({C::uninstaller}, filters([](auto& f) { f.namedAppsAction = NamedAppsAction::reset; }))},
        {K::purgeableSpaceScan, scanOf({C::purgeableSpace})},
        {K::otherScan, scanOf({})},
    };
    for (const auto& testCase : cases) {
        // Names the expected kind when a check fails, since the comparison alone does not tell
        // which row it came from.
        SCOPED_TRACE(Platform::Foundation::rawValue(testCase.kind));
        EXPECT_EQ(nextCleanupKind(testCase.scan), testCase.kind);
    }
    EXPECT_EQ(nextCleanupSizeText(withOthers, sizes), "320 B");
    // Without an apps part there are no other groups to add up, so there is no size text instead
    // of a zero.
    EXPECT_EQ(nextCleanupSizeText(scanOf({C::systemJunk}), sizes), std::nullopt);
    // Has rows but no bytes. A row count alone is not enough, as the sum must reach at least 1
    // byte.
    withOthers.apps->others = {{"Logs", 0, 3}};
    EXPECT_EQ(nextCleanupSizeText(withOthers, sizes), std::nullopt) << "below 1 byte";
}

// The sum of the other groups must stay within 64 bits, because signed overflow is undefined in
// C++. It is held at the nearest limit instead of wrapping round.
TEST(CleanupSummariesTests, NextCleanupSizeHoldsAtTheSixtyFourBitLimit) {
    using Others = CleanupTreeScan::Apps::Others;
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::vector<Others> others;
        std::optional<std::string> text;
    };
    // The limit itself is reached without clamping by max - 1 plus 1. Two times max stays at max,
    // and 5 more does not move it. On the lower side min plus -1 stays at min, and min plus max is
    // -1; both are below 1 byte and give no text.
    const Case cases[] = {
        {"exactly the limit", {{"Caches", max - 1, 1}, {"Logs", 1, 1}}, std::to_string(max) + " B"},
        {"past the limit", {{"Caches", max, 1}, {"Logs", max, 1}, {"Saved", 5, 1}}, std::to_string(max) + " B"},
        {"a group without rows does not count", {{"Caches", max, 1}, {"Logs", max, 0}}, std::to_string(max) + " B"},
        {"below the lower limit", {{"Caches", min, 1}, {"Logs", -1, 1}}, std::nullopt},
        {"back from the lower limit", {{"Caches", min, 1}, {"Logs", max, 1}}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto scan = scanOf({C::systemJunk}, filters([](auto& f) { f.apps = {"Notes"}; }));
        scan.apps = CleanupTreeScan::Apps{};
        scan.apps->others = c.others;
        EXPECT_EQ(nextCleanupSizeText(scan, sizes), c.text) << c.name;
    }
}

TEST(CleanupSummariesTests, OffersOfEveryKind) {
    using K = NextCleanupKind;
    // These kinds have one fixed offer. A new kind needs a row here, or its offer goes untested.
    const std::vector<std::pair<K, Offer>> single{
        {K::junkOfNamedApps, Offer::sameGroupForOtherApps},
        {K::localModelsScan, Offer::junkOfAITools},
        {K::trashScan, Offer::restOfJunkCleanupAfterTrash},
        {K::mailAttachmentsScan, Offer::restOfJunkCleanupAfterMail},
        {K::junkGroups, Offer::restOfCategory},
        {K::oneJunkCategory, Offer::restOfJunkCleanup},
        {K::leftoversOfNamedApps, Offer::leftoversOfOtherRemovedApps},
        {K::allLeftovers, Offer::oldInstallers},
        {K::namedInstallers, Offer::otherInstallers},
        {K::allInstallers, Offer::leftoversOfRemovedApps},
        {K::applicationsScan, Offer::duplicates},
        {K::duplicatesInFolder, Offer::duplicatesInOtherFolders},
        {K::allDuplicates, Offer::allOfJunkCleanup},
        {K::apps32BitScan, Offer::unusedApps},
        {K::unusedAppsScan, Offer::leftoversOfAppsAlreadyRemoved},
        {K::uninstallerScan, Offer::leftoversOfAppsAlreadyRemoved},
        {K::purgeableSpaceScan, Offer::allOfJunkCleanup},
        {K::otherScan, Offer::nothing},
    };
    for (const auto& [kind, offer] : single) {
        // Runs through all four steps to show that the step number has no effect on these kinds.
        for (int step = 0; step < 4; ++step) {
            EXPECT_EQ(nextCleanupTextKind(step, kind), offer) << Platform::Foundation::rawValue(kind) << " " << step;
        }
    }
    // The whole junk cleanup is the one kind whose offer moves on with the step, until the fourth
    // step offers nothing.
    const std::vector<Offer> wholeJunk{Offer::leftoversAndInstallersAfterJunk, Offer::duplicatesAfterJunk,
                                       Offer::unusedAppsAfterJunk, Offer::nothing};
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(nextCleanupTextKind(step, K::wholeJunk), wholeJunk[static_cast<std::size_t>(step)]);
    }
    // The two tables stand for the packed constants they replace.
    std::uint32_t sized = 0;
    // Turns the table into a bit mask with one bit per kind. The expected 0x1281 has bits 0, 7, 9
    // and 12 set, so the check also fixes the numeric values of those kinds, and reordering the
    // enumerators would break it.
    for (const auto kind : kindsWithSize) {
        sized |= 1U << static_cast<unsigned>(kind);
    }
    EXPECT_EQ(sized, 0x1281U);
    std::uint32_t steps = 0;
    // Packs one offer into each byte, the first step in the lowest one: 0x12080706 reads as 6, 7,
    // 8 and 18. Four steps fill the 32 bits, and a fifth would need a wider type, since shifting
    // by 32 is undefined.
    for (std::size_t step = 0; step < wholeJunkSteps.size(); ++step) {
        steps |= static_cast<std::uint32_t>(wholeJunkSteps[step]) << (8 * step);
    }
    EXPECT_EQ(steps, 0x12080706U);
}

} // namespace
