/*
 * Checks the JSON documents built for the chat from cleanup scans, tree levels, selection changes
 * and finished cleans, along with the failures and tool outputs around them. Helper functions
 * build fixed reports, the document builders turn them into JSON, and the result is compared with
 * a golden text, key by key, or both. The helpers return fresh values, so a test may alter its
 * copy freely. The junk report feeds the scan, level, selection and clean goldens alike, so a
 * change to it can show up in several golden texts at once.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/ChatCleanupDocuments.hpp>
#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace CleanupFixtures;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityFailureData;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeKind;
using AgentAbilitiesCore::ResultSchemaV2::PermissionNotice;
using Platform::Foundation::Date;
using Platform::Foundation::JSONObject;

// This is 2025-03-04 10:15:00 UTC. It is fixed because reports carry it into documents that are
// compared with stored text, which a clock reading would change on every run.
const Date scannedAt = Date::fromTimeIntervalSince1970(1741083300);

std::string prettyDocument(const CapabilityJSON& value) {
    return handlerEncoder(true).encode(value);
}

// Compares encoded text rather than JSON values, so key order and whitespace count as much as the
// values do.
void expectDocumentGolden(const std::string& name, const CapabilityJSON& value) {
    const auto text = prettyDocument(value);
    // A mismatch is recorded without ending the test, so later documents in the same test are
    // still compared; the name tells which one differed.
    EXPECT_EQ(text, golden(name, text)) << name;
}

/// Two junk categories: the first keyed with a duplicate key among its rows, the second plain.
CleanupScanReport junkReport() {
    auto cache = row("r1", 100, Mark::selected);
    cache.more = CleanupTreeNode::Rest{3, 30, 10};
    cache.summary = "Caches of apps";
    auto logs = row("r2", 50);
    auto other = row("r3", 20);
    auto app = row("r4", 40);
    // Rows r3 and r4 both get app facts, but only r4 gets a last-opened date, so facts with and
    // without a date both reach the documents.
    other.app = AgentAbilitiesCore::ResultSchemaV2::AppFacts{};
    app.app = AgentAbilitiesCore::ResultSchemaV2::AppFacts{};
    // Twenty hours after 10:15 UTC is 06:15 on the next day. The expected day is therefore
    // 2025-03-05, which cannot be confused with the day of the scan.
    app.app->lastOpenedAt = Date::fromTimeIntervalSince1970(1741083300 + 20 * 3600);
    // The order of the children matters: RowObjects reaches r2 as children[1] and r3 as
    // children[2].
    auto system = parent("c1", "System Junk", Level::category, {cache, logs, other});
    auto purgeable = parent("c2", "Purgeable", Level::category, {app});

    CleanupScanReport report;
    report.scan.scanID = "scan-1";
    report.scan.scannedAt = scannedAt;
    report.scan.categories = {system, purgeable};
    report.scan.scanned = {CleanupTreeCategory::systemJunk};
    report.tree = CleanupTreeKind::junk;
    report.scope.categories = std::vector<std::string>{"system_junk"};
    report.selectionVersion = "v1";
    report.cleanableUntil = Date::fromTimeIntervalSince1970(1741083300 + 3600);
    // Written by hand, not summed: 100 + 50 + 20 + 40 = 210 over four rows, and only r1 (100) is
    // selected. Changing a row's size or mark means changing these totals too.
    report.totals.found = {210, 4};
    report.totals.selected = {100, 1};
    auto category = keyed("system_junk");
    category.removal = CleanupRemoval::permanent;
    // Row data is looked up by node ID. Rows r3 and r4 get no entry on purpose, which is what
    // makes them unkeyed in the tests below.
    report.rows["c1"] = category;
    auto first = keyed("caches");
    // The two shares add up to the row's 100, and they differ in removal kind and in selection:
    // the first is selected in full, the second not at all.
    first.removalBySource = {{"Safari", CleanupRemoval::trash, 60, 2, {60, 2}},
                             {"Mail", CleanupRemoval::permanent, 40, 1, {0, 0}}};
    first.removal = CleanupRemoval::permanent;
    first.keptByStandard = {CleanupKeptByStandard::languagesInUse};
    first.autoApplies = true;
    report.rows["r1"] = first;
    // Repeats the key of r1, so the key alone cannot tell the two siblings apart. The title checks
    // in RowObjects depend on this clash.
    report.rows["r2"] = keyed("caches");
    // Row data made without keyed(), so c2 covers the case of a node that has an entry but was
    // given no key, unlike r4, which has no entry.
    auto reclaim = CleanupRowData{};
    reclaim.removal = CleanupRemoval::systemReclaim;
    reclaim.isAppData = true;
    report.rows["c2"] = reclaim;
    // One filter that matched and one that matched nothing and carries a reason, so both forms
    // appear in the golden text.
    report.filters = {CleanupFilterValue{{CleanupTreeFilter::Key::unused, "true"}, 2, 70, true, std::nullopt},
                      CleanupFilterValue{{CleanupTreeFilter::Key::vendor, "Acme"}, 0, 0, false, "not in this scan"}};
    report.notScanned = {CleanupNotScanned{CleanupTreeGroup::userLogs, std::nullopt, "settings"}};
    report.confirmAlerts = {{"Quit apps", "Safari is open", "Quit", "Cancel", {}}};
    report.cardNow = CleanupCardNow{std::nullopt,
                                    AgentAbilitiesCore::CleanupTreeView::all,
                                    {CleanupCardNow::Button::review, CleanupCardNow::Button::confirm},
                                    AgentAbilitiesCore::CleanupConfirmKind::cleanUp};
    report.listed = CleanupListedApps{3, 1};
    return report;
}

/// An uninstaller scan of named apps that found nothing because access was missing.
CleanupScanReport uninstallerReport() {
    // The only row has size 0, so the report counts as having found nothing. That is the
    // precondition for the empty reasons checked in ScanDocuments and for accessMissing to be
    // true.
    CleanupScanReport report;
    report.scan.scanID = "scan-2";
    report.scan.scannedAt = scannedAt;
    auto apps = parent("c1", "Applications", Level::category, {row("a1", 0)});
    apps.children[0].title = "Notes";
    report.scan.categories = {apps};
    report.scan.filters.apps = {"Notes"};
    // Zed stands in the second list and is also the name that the suggestion Zen belongs to; the
    // two entries have to use the same spelling to describe one app.
    report.scan.apps = CleanupTreeScan::Apps({"Notes"}, {"Zed"}, {}, {}, {}, {}, {}, {}, {{"Zed", {"Zen"}}},
                                             CleanupTreeScan::Apps::SimilarImages{4, {}, {}, true});
    report.tree = CleanupTreeKind::uninstaller;
    report.rows["c1"] = keyed("applications");
    report.rows["a1"] = keyed("notes");
    report.skipped = CleanupSkipped{{{CleanupTreeGroup::userCaches, true}}, std::vector<CleanupSkipped::IgnoreList>{}};
    report.cleanableUntil = scannedAt;
    return report;
}

// The loss value decides the outcome: with nothingFound an empty report counts as missing access,
// while RemovalKindsAndAccessMissing shows that lessFound does not.
const std::vector<PermissionNotice> missingAccess{
    PermissionNotice{"full_disk_access", "Sparrowick", {"Applications"}, PermissionNotice::Loss::nothingFound}};

// Covers both goldens and the precedence of the empty reason: a missing-access notice first, then
// the caller's flag, then nothing_found.
TEST(ChatCleanupDocumentsTests, ScanDocuments) {
    expectDocumentGolden("chat_scan_keyed.json", chatScanDocument(junkReport(), {}, false, sizes));
    const auto unkeyed = chatScanDocument(uninstallerReport(), missingAccess, true, sizes);
    expectDocumentGolden("chat_scan_unkeyed.json", unkeyed);
    // The flag passed above is true, which alone would give not_scanned, so this shows that the
    // notice wins over it. The result of find is dereferenced directly, so this form suits only
    // keys that must be present; absent ones are tested with contains.
    EXPECT_EQ(*unkeyed.objectValue()->find("empty"), CapabilityJSON("access_missing"));
    // Without the notice the caller's flag decides, then nothing found.
    EXPECT_EQ(*chatScanDocument(uninstallerReport(), {}, true, sizes).objectValue()->find("empty"),
              CapabilityJSON("not_scanned"));
    EXPECT_EQ(*chatScanDocument(uninstallerReport(), {}, false, sizes).objectValue()->find("empty"),
              CapabilityJSON("nothing_found"));
}

// The three last arguments of chatRow are the depth of children to write, whether only keyed
// children are listed, and whether a title may be dropped when the key is enough.
TEST(ChatCleanupDocumentsTests, RowObjects) {
    const auto report = junkReport();
    const auto& system = report.scan.categories[0];
    // Keyed-only lists only keyed children; the rest are counted.
    const auto keyedOnly = chatRow(system, report.rows, 1, true, true);
    // Rows r1 and r2 have keys and r3 has none, so two are listed and one is counted. Together
    // they account for all three children, and no row vanishes silently.
    EXPECT_EQ(keyedOnly.objectValue()->find("children")->arrayValue()->size(), 2U);
    EXPECT_EQ(*keyedOnly.objectValue()->find("not_listed"), CapabilityJSON(1));
    // Siblings sharing a key keep their titles at depth 0.
    for (const auto& child : *keyedOnly.objectValue()->find("children")->arrayValue()) {
        EXPECT_TRUE(child.objectValue()->contains("title"));
        EXPECT_FALSE(child.objectValue()->contains("item_count"));
    }
    // A key-unique keyed row at depth 0 drops its title; unkeyed rows keep theirs.
    EXPECT_FALSE(chatRow(system, report.rows, 0, false, true).objectValue()->contains("title"));
    // Same row and depth as the check above with only the last flag turned off, so the flag alone
    // brings the title back.
    EXPECT_TRUE(chatRow(system, report.rows, 0, false, false).objectValue()->contains("title"));
    EXPECT_TRUE(chatRow(system.children[2], report.rows, 0, false, true).objectValue()->contains("title"));
    // No keyed child: nothing listed, every child counted.
    const auto& purgeable = report.scan.categories[1];
    // The single child r4 has no row data, so none is listed and one is counted. The children key
    // is then left out rather than written as an empty array.
    const auto bare = chatRow(purgeable, report.rows, 1, true, true);
    EXPECT_FALSE(bare.objectValue()->contains("children"));
    EXPECT_EQ(*bare.objectValue()->find("not_listed"), CapabilityJSON(1));
    // App facts carry the last-opened day only.
    const auto facts = chatRow(purgeable.children[0], report.rows, 1, false, true);
    EXPECT_EQ(*facts.objectValue()->find("facts"),
              CapabilityJSON(JSONObject{{"kind", "app"}, {"last_opened", "2025-03-05"}}));
    // A childless node has neither key at any depth.
    const auto leaf = chatRow(system.children[1], report.rows, 3, false, true);
    EXPECT_FALSE(leaf.objectValue()->contains("children"));
    EXPECT_FALSE(leaf.objectValue()->contains("not_listed"));
}

// Wraps the junk report as one level of the tree. The top form gets a made-up root holding both
// categories; the nested form is category c1 and also fills the breadcrumb, the reading and the
// empty reason.
CleanupLevelReport levelReport(bool top) {
    const auto report = junkReport();
    CleanupLevelReport level;
    level.level.scanID = "scan-1";
    level.level.isTop = top;
    if (top) {
        level.level.node = parent("top", "Scan", Level::category, report.scan.categories);
    } else {
        level.level.node = report.scan.categories[0];
        level.level.breadcrumb = {CleanupTreeLevel::Crumb{"c1", "System Junk", Level::category}};
        level.reading.filter = CleanupTreeFilter{CleanupTreeFilter::Key::plugins, "TRUE"};
        level.reading.sort = AgentAbilitiesCore::CleanupSortKey::size;
        level.reading.order = AgentAbilitiesCore::CleanupSortOrder::descending;
        // The reason and the list below are set so that the missing-access call in LevelDocuments
        // has something to replace and something to drop.
        level.empty = AgentAbilitiesCore::CleanupEmpty::notScanned;
        level.notScanned = report.notScanned;
    }
    level.rows = report.rows;
    level.page = CleanupPage{0, 3, 3, 4};
    level.totals = report.totals;
    level.cardNow = report.cardNow;
    return level;
}

TEST(ChatCleanupDocumentsTests, LevelDocuments) {
    const auto top = chatLevelDocument(levelReport(true), false, sizes);
    expectDocumentGolden("chat_level_top.json", top);
    // The made-up root is not shown: node is null, and its two categories appear as the rows.
    EXPECT_TRUE(top.objectValue()->find("node")->isNull());
    EXPECT_EQ(top.objectValue()->find("rows")->arrayValue()->size(), 2U);
    const auto nested = chatLevelDocument(levelReport(false), false, sizes);
    expectDocumentGolden("chat_level_nested.json", nested);
    // The children are already given as rows, so the node object must not repeat them.
    EXPECT_FALSE(nested.objectValue()->find("node")->objectValue()->contains("children"));
    // Access missing replaces the reason and drops the not-scanned list.
    const auto missing = chatLevelDocument(levelReport(false), true, sizes);
    // Only the access flag differs from the nested document above, where the report's own reason
    // is notScanned.
    EXPECT_EQ(*missing.objectValue()->find("empty"), CapabilityJSON("access_missing"));
    EXPECT_FALSE(missing.objectValue()->contains("not_scanned"));
}

// The selection document starts from the scan document and lays its own names and empty reason
// over it. The golden covers the overlay, and the second half covers what remains without it.
TEST(ChatCleanupDocumentsTests, SelectionDocument) {
    CleanupSelectionReport selection;
    selection.report = junkReport();
    selection.selectedBefore = {40, 1};
    selection.skippedPickedByUser = 2;
    selection.smartTickedNothing = {"r3"};
    // One change that took effect in full, with no explanation, and one that did nothing and
    // therefore carries a reason and a hint.
    selection.applied = {CleanupAppliedMode{"r1", CleanupAppliedMode::Mode::whole, std::nullopt, std::nullopt},
                         CleanupAppliedMode{"c2", CleanupAppliedMode::Mode::nothing, "picked_by_user", "tick rows"}};
    selection.names.found = {"Caches"};
    selection.empty = AgentAbilitiesCore::CleanupEmpty::nothingSelectable;
    expectDocumentGolden("chat_selection.json", chatSelectionDocument(selection, {}, sizes));
    // Without found names and an empty reason the scan document's values stay.
    selection.names.found.clear();
    // Both overrides have to be cleared. The junk report itself has no app names and no empty
    // reason, so names becomes null and empty disappears.
    selection.empty.reset();
    const auto plain = chatSelectionDocument(selection, {}, sizes);
    EXPECT_TRUE(plain.objectValue()->find("names")->isNull());
    EXPECT_FALSE(plain.objectValue()->contains("empty"));
}

// The argument changes only the stopped mark. The five failure reasons are present either way,
// which lets CleanDocuments prove that a stopped clean leaves them out.
CleanupTreeCleanResult cleanResult(bool stopped) {
    CleanupTreeCleanResult result;
    result.scanID = "scan-1";
    result.freed = 160;
    result.wasStopped = stopped;
    result.outcomes = {{"System Junk", CleanupTreeCleanResult::Outcome::Status::partial, 160, 1, 20}};
    result.reasons = {CleanupFailureReason::appsOpen({"Safari"}), CleanupFailureReason::disksNotConnected({"Backup"}),
                      CleanupFailureReason::helperNotAllowed(), CleanupFailureReason::noPermission(),
                      CleanupFailureReason::unknown()};
    result.namedRows = CleanupTreeCleanResult::NamedRows{{{"Notes", 100}}, {{"Mail", 20}}};
    return result;
}

// Gives one offer whose scan is still kept, with its totals, and one whose scan is gone, for which
// only ID, kind and time are known.
std::vector<CleanupOfferCandidate> offers() {
    CleanupStoredScan stored;
    stored.scanID = "scan-9";
    stored.tree = CleanupTreeKind::duplicates;
    stored.scannedAt = scannedAt;
    stored.cleanableUntil = scannedAt;
    stored.found = {500, 5};
    stored.removal = {CleanupRemoval::trash};
    CleanupScanScopeValue scope;
    scope.folder = "~/Documents";
    return {CleanupOfferCandidate{CleanupOfferCandidate::Scan::kept(stored), CleanupOfferCandidate::Offer::review,
                                  scope, CleanupLeafTotals{400, 4}},
            CleanupOfferCandidate{CleanupOfferCandidate::Scan::notKept("scan-8", CleanupTreeKind::junk, scannedAt),
                                  CleanupOfferCandidate::Offer::ready,
                                  {},
                                  std::nullopt}};
}

TEST(ChatCleanupDocumentsTests, CleanDocuments) {
    const auto report = junkReport();
    // The outcome titled System Junk leads to category c1, whose kind is permanent. The selected
    // trash share of row r1 beneath it adds nothing, since the kinds come from the category's own
    // row data.
    const auto removal = removalKinds(report, cleanResult(false));
    EXPECT_EQ(removal, (std::vector<CleanupRemoval>{CleanupRemoval::permanent}));
    expectDocumentGolden("chat_clean_reasons.json",
                         chatCleanDocument(CleanupCleanStatus::partlyCleaned, "scan-1", cleanResult(false), removal,
                                           report, missingAccess, offers(), sizes));
    const auto stopped = chatCleanDocument(CleanupCleanStatus::stopped, "scan-1", cleanResult(true), removal,
                                           std::nullopt, std::nullopt, std::vector<CleanupOfferCandidate>{}, sizes);
    expectDocumentGolden("chat_clean_stopped.json", stopped);
    EXPECT_FALSE(stopped.objectValue()->contains("reasons"));
    // An empty list of offers is still written, as an empty array.
    EXPECT_EQ(*stopped.objectValue()->find("other_scans"), CapabilityJSON(Platform::Foundation::JSONArray{}));
    // With no clean result there are no outcomes to take removal kinds from, so the kinds are
    // passed empty as well.
    const auto bare = chatCleanDocument(CleanupCleanStatus::notCleaned, "scan-1", std::nullopt, {}, report,
                                        std::nullopt, std::nullopt, sizes);
    expectDocumentGolden("chat_clean_without_result.json", bare);
}

TEST(ChatCleanupDocumentsTests, RemovalKindsAndAccessMissing) {
    auto report = junkReport();
    CleanupTreeCleanResult both;
    // The outcomes run against the scan's order, and the last title matches no category. The
    // expected result can only come from walking the scan and ignoring the unmatched title.
    both.outcomes = {{"Purgeable", {}, 0, 0, 0}, {"System Junk", {}, 0, 0, 0}, {"Elsewhere", {}, 0, 0, 0}};
    // Scan order, each kind once.
    report.rows["c2"].removal = CleanupRemoval::trash;
    EXPECT_EQ(removalKinds(report, both),
              (std::vector<CleanupRemoval>{CleanupRemoval::permanent, CleanupRemoval::trash}));
    // Shares with something selected replace the row's own kind; a category without row data gives nothing.
    report.rows["c1"].removalBySource = {{"Photos", CleanupRemoval::photosRecentlyDeleted, 5, 1, {0, 0}},
                                         {"Files", CleanupRemoval::trash, 5, 1, {5, 1}},
                                         {"More", CleanupRemoval::trash, 5, 1, {5, 1}}};
    // The Purgeable outcome is still in the result, but without row data for c2 it no longer
    // contributes a kind.
    report.rows.erase("c2");
    // The Photos share has nothing selected and drops out, the two trash shares collapse into one,
    // and the category's own permanent kind is not used because there are selected shares.
    EXPECT_EQ(removalKinds(report, both), (std::vector<CleanupRemoval>{CleanupRemoval::trash}));
    // The same notice is not enough here: the junk report did find something, so access does not
    // explain an empty result.
    EXPECT_FALSE(accessMissing(junkReport(), missingAccess));
    EXPECT_TRUE(accessMissing(uninstallerReport(), missingAccess));
    auto lessFound = missingAccess;
    lessFound[0].loss = PermissionNotice::Loss::lessFound;
    EXPECT_FALSE(accessMissing(uninstallerReport(), lessFound));
}

// Checks the last step before a failure reaches the chat: plain failures are given a chat form,
// while those already in that form, and cancellation, come back unchanged.
TEST(ChatCleanupDocumentsTests, ChatFinishedFailures) {
    FakeCleaningEngine engine;
    // Stores exactly one scan, which is the one entry expected in stored_scans below.
    engine.storeScan(FakeCleaningEngine::TreeBuilder(CleanupTreeKind::junk)
                         .category(CleanupTreeCategory::systemJunk, "System Junk")
                         .row("r1", "Caches")
                         .leaf("l1", 10, true)
                         .build());
    const auto nothingSelected = chatFinished(CapabilityFailure::nothingSelected(), engine, sizes);
    EXPECT_EQ(
        nothingSelected.message(),
        R"({"code":"invalid_input","field":"scan_id","reason":"Nothing is selected. Select what to remove first"})");
    const auto notFound = chatFinished(CapabilityFailure::scanNotFound(), engine, sizes);
    EXPECT_EQ(notFound.code(), "scan_not_found");
    const auto& data = std::get<CapabilityFailure::WithData>(notFound.value()).data.data;
    EXPECT_EQ(data.at("stored_scans").arrayValue()->size(), 1U);
    const auto busy = chatFinished(CapabilityFailure::busy(), engine, sizes);
    // Even with no data to add, busy is wrapped. Comparing the whole value pins the wrapper, which
    // the message alone would not reveal.
    EXPECT_EQ(busy, CapabilityFailure::withData(CapabilityFailure::busy(), CapabilityFailureData{}));
    EXPECT_EQ(busy.message(), R"({"code":"busy"})");
    // Taken after the calls above, which did read the engine, so the final comparison covers the
    // loop alone.
    const auto calls = engine.calls().size();
    for (const auto& unchanged : {CapabilityFailure::cancelled(), ChatFailure::moduleMissing(),
                                  CapabilityFailure::withData(CapabilityFailure::scanNotFound(), {})}) {
        EXPECT_EQ(chatFinished(unchanged, engine, sizes), unchanged);
    }
    EXPECT_EQ(engine.calls().size(), calls) << "stored scans are read only for the plain scan-not-found failure";
}

TEST(ChatCleanupDocumentsTests, OutputMakerOnEveryResultType) {
    const auto report = junkReport();
    // The ASSERT after each call that is later dereferenced ends the test when no output came
    // back, so an empty result is never read.
    const auto scan = makeCleanupToolOutput(report.scan, "summary", "outline");
    ASSERT_TRUE(scan);
    EXPECT_EQ(*scan->result.objectValue()->find("scanned_at"), CapabilityJSON("2025-03-04T10:15:00Z"));
    EXPECT_EQ(scan->outline, "outline");
    // The expected object below lists its keys in the other order, so the comparison must not
    // depend on insertion order.
    const auto json = makeCleanupToolOutput(CapabilityJSON(JSONObject{{"b", 2}, {"a", 1.5}}), "s");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->result, CapabilityJSON(JSONObject{{"a", 1.5}, {"b", 2}}));
    const auto level = makeCleanupToolOutput(levelReport(false).level, "s");
    ASSERT_TRUE(level);
    EXPECT_EQ(*level->result.objectValue()->find("kind"), CapabilityJSON("cleanup_tree_level"));
    const auto clean = makeCleanupToolOutput(cleanResult(false), "s", std::nullopt, CapabilityJSON(true));
    ASSERT_TRUE(clean);
    EXPECT_EQ(clean->structured, CapabilityJSON(true));
    // Default-made results have to encode too; having no content is not a reason for giving no
    // output.
    EXPECT_TRUE(makeCleanupToolOutput(CleanupTreeMoveResult{}, "s"));
    EXPECT_TRUE(makeCleanupToolOutput(AgentAbilitiesCore::ResultSchemaV2::Run{}, "s"));
    // A value the encoder refuses gives no output.
    EXPECT_FALSE(makeCleanupToolOutput(CapabilityJSON(std::nan("")), "s"));
}

// Names must match to the letter: a difference in case alone gives no view instead of a near
// match.
TEST(ChatCleanupDocumentsTests, ViewLookupIsExact) {
    EXPECT_EQ(cleanupViewNamed("auto_applicable"), AgentAbilitiesCore::CleanupTreeView::autoApplicable);
    EXPECT_EQ(cleanupViewNamed("Auto_Applicable"), std::nullopt);
    EXPECT_EQ(cleanupViewNamed("selected"), AgentAbilitiesCore::CleanupTreeView::selected);
}

} // namespace
