/*
 * Tests FakeCleaningEngine, the in-memory engine that holds trees of cleanable items and answers
 * scans, selections, cleans and moves on them. A tree enters either through addTree, to be found
 * by a later scan, or through storeScan, which returns the id of a finished scan at once. From
 * then on the scan id leads to shared state: the ticked leaves, from which a selection version is
 * derived, and the items left. A clean must bring the current version, so a test reads the
 * selection after its last change and before cleaning. Later tests cover scripted answers and use
 * from two threads.
 */
#include "ChatHandlerFixtures.hpp"
#include "CleanupTreeAliases.hpp"

#include <CapabilityFront/Cleanup/CleanupSelectionVersion.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace CapabilityFront;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityProgress;
using AgentAbilitiesCore::CleanupTreeKind;
using AgentAbilitiesCore::CleanupTreeView;
using ChatHandlerFixtures::Engine;
using ChatHandlerFixtures::Op;
using CleanupFixtures::C;
using Mark = CleanupTreeNode::Mark;

// Matches the caches row of the sample tree and nothing else in it, so results under this filter
// are easy to tell from unfiltered ones.
const CleanupTreeFilter cachesFilter{CleanupTreeFilter::Key::group, "user_caches"};

// The sample tree has caches/a (300), caches/b (200) and logs/a (50) under System Junk, and
// trash/a (1000) under Trash Bins, 1550 in total. The recommended ticks are caches/a and logs/a,
// hence 350. Most numbers in the tests below come from these four leaves.
TEST(FakeCleaningEngineTests, ScanRollsUpTheRecommendedTicks) {
    // A fixed clock makes scannedAt comparable.
    Engine engine({.now = [] { return Platform::Foundation::Date(1000); }});
    engine.addTree(ChatHandlerFixtures::junkAndTrashTree());
    std::vector<double> progress;
    const auto scan = engine.scan({C::systemJunk, C::trashBins}, CleanupTreeItems::all, CleanupTreeFilters::none(),
                                  [&progress](const CapabilityProgress& p) { progress.push_back(p.fraction()); });
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->scanID, "scan-1");
    EXPECT_EQ(scan->scannedAt, Platform::Foundation::Date(1000));
    EXPECT_EQ(scan->totalSize(), 1550);
    EXPECT_EQ(scan->selectedSize(), 350);
    ASSERT_EQ(scan->categories.size(), 2U);
    // System Junk is mixed because caches/b is not ticked, while its logs row has its single leaf
    // ticked and counts as selected.
    EXPECT_EQ(scan->categories[0].mark, Mark::mixed);
    EXPECT_EQ(scan->categories[0].children[1].mark, Mark::selected);
    EXPECT_EQ(scan->categories[1].mark, Mark::deselected);
    // Progress is reported exactly twice, at the start and at the end.
    EXPECT_EQ(progress, (std::vector<double>{0, 1}));

    // With the cleanup module's settings the scan finds the items but ticks none of them. It is
    // also logged as an operation of its own, scanWithSettings.
    const auto quiet = engine.scan({C::systemJunk}, CleanupTreeItems::all, CleanupTreeFilters::none(),
                                   CleanupScanSettings::cleanupModule(), nullptr);
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->selectedSize(), 0);
    EXPECT_EQ(quiet->categories.size(), 1U);

    // Narrowing to user logs leaves logs/a alone, 50 bytes, and the scan carries the filters it
    // was made with.
    auto groups = CleanupTreeFilters::none();
    groups.groups = {CleanupTreeGroup::userLogs};
    const auto logs = engine.scan({C::systemJunk}, CleanupTreeItems::all, groups, nullptr);
    ASSERT_TRUE(logs);
    EXPECT_EQ(logs->totalSize(), 50);
    EXPECT_EQ(logs->filters, groups);

    // A log entry names one category even when more were asked for: the first scan covered two,
    // yet its entry says system_junk.
    EXPECT_EQ(engine.calls(),
              (std::vector<Engine::Call>{
                  {Op::scan, "system_junk"}, {Op::scanWithSettings, "system_junk"}, {Op::scan, "system_junk"}}));
    // No added tree has this category, so the scan fails and does not come back empty.
    EXPECT_FALSE(engine.scan({C::duplicates}, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr));
}

// Browses one stored scan level by level, with paging, filters and the selected view, and ends
// with the two kinds of unknown id.
TEST(FakeCleaningEngineTests, LevelsPageAndFilter) {
    Engine engine;
    const auto scanID = engine.storeScan(ChatHandlerFixtures::junkAndTrashTree());

    const auto top = engine.level(scanID, std::nullopt, CleanupLevelReading(CleanupTreeView::all, 0, 1));
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->level.isTop);
    // The page holds the offset, the rows shown, the rows that match and the rows there are. Here
    // one of two rows is shown; under the caches filter below it is {0, 1, 1, 2}, although up to
    // 40 rows were asked for.
    EXPECT_EQ(top->page, (CleanupPage{0, 1, 2, 2}));
    ASSERT_EQ(top->level.node.children.size(), 1U);
    EXPECT_EQ(top->level.node.children[0].id, "system_junk");
    // The rest sums up what the page cut off: one row, Trash Bins, with 1000 bytes and nothing
    // selected.
    EXPECT_EQ(top->level.node.more, (CleanupTreeNode::Rest{1, 1000, 0}));
    // The version is made from the scan id and the ids of the ticked leaves in the whole scan, so
    // paging does not change it.
    EXPECT_EQ(top->selectionVersion, CleanupSelectionVersion::make(scanID, {"caches/a", "logs/a"}));
    EXPECT_EQ(top->empty, std::nullopt);

    const auto second = engine.level(scanID, std::nullopt, CleanupLevelReading(CleanupTreeView::all, 1, 1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->level.node.children[0].id, "trash_bins");
    // The last page has nothing after it, which is shown by an absent rest and not by one full of
    // zeros.
    EXPECT_EQ(second->level.node.more, std::nullopt);

    CleanupLevelReading filtered(cachesFilter, CleanupTreeView::all, std::nullopt, std::nullopt, 0, 40);
    const auto junk = engine.level(scanID, std::string("system_junk"), filtered);
    ASSERT_TRUE(junk);
    ASSERT_EQ(junk->level.node.children.size(), 1U);
    EXPECT_EQ(junk->level.node.children[0].id, "caches");
    EXPECT_EQ(junk->page, (CleanupPage{0, 1, 1, 2}));
    // A category has no crumbs, as the top itself is not listed; the caches row further down has
    // its category as the one crumb.
    EXPECT_EQ(junk->level.breadcrumb.size(), 0U);
    EXPECT_EQ(junk->cardNow.filter, cachesFilter);

    // A known node whose rows are all filtered out is a success marked viewEmpty. The selected
    // view of the unticked trash gives the same mark.
    const auto trash = engine.level(scanID, std::string("trash_bins"), filtered);
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->empty, AgentAbilitiesCore::CleanupEmpty::viewEmpty);
    const auto selectedOnly =
        engine.level(scanID, std::string("trash_bins"), CleanupLevelReading(CleanupTreeView::selected, 0, 40));
    EXPECT_EQ(selectedOnly->empty, AgentAbilitiesCore::CleanupEmpty::viewEmpty);

    // Without a reading the call returns the plain level, with no page or version around it.
    const auto caches = engine.level(scanID, std::string("caches"));
    ASSERT_TRUE(caches);
    EXPECT_EQ(caches->breadcrumb,
              (std::vector<CleanupTreeLevel::Crumb>{{"system_junk", "System Junk", CleanupTreeNode::Level::category}}));
    EXPECT_EQ(caches->node.children.size(), 2U);
    // An unknown node in a known scan and an unknown scan are separate failures, so a caller can
    // tell which id was wrong.
    EXPECT_EQ(engine.level(scanID, std::string("nope")).error(), CapabilityFailure::unknownNode());
    EXPECT_EQ(engine.level("scan-404", std::nullopt).error(), CapabilityFailure::scanNotFound());
}

// Follows one selection from the recommended ticks through a change, a refused clean and an
// accepted one, then looks at what is left in the scan.
TEST(FakeCleaningEngineTests, SelectChangesTheVersionAndStaleCleansAreRefused) {
    Engine engine;
    const auto scanID = engine.storeScan(ChatHandlerFixtures::junkAndTrashTree());
    const auto before = engine.selection(scanID);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->version, CleanupSelectionVersion::make(scanID, {"caches/a", "logs/a"}));
    // Trash Bins has no ticks and so gets no entry. System Junk is partial, with 350 of its 550
    // bytes selected.
    ASSERT_EQ(before->entries.size(), 1U);
    EXPECT_EQ(before->entries[0].selectedSize, 350);
    EXPECT_TRUE(before->entries[0].isPartial);

    // The first set is ticked and the second unticked, and naming a row acts on its leaves: 350 +
    // 1000 - 50 = 1300.
    const auto changed = engine.select(scanID, {"trash"}, {"logs"});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->selectedSize(), 1300);
    const auto after = engine.selection(scanID);
    EXPECT_NE(after->version, before->version);

    // One unknown id refuses the whole change. caches/b is valid but stays unticked, as the next
    // check shows.
    EXPECT_EQ(engine.select(scanID, {"caches/b", "nope"}, {}).error(), CapabilityFailure::unknownNode());
    EXPECT_EQ(engine.tickedLeaves(scanID), (std::set<std::string>{"caches/a", "trash/a"}));

    // The version was read before the change, so it no longer describes what would be removed. The
    // clean is refused and both ticks stay.
    const auto stale = engine.clean(scanID, before->version, nullptr);
    ASSERT_FALSE(stale);
    EXPECT_EQ(stale.error(), CapabilityFailure::selectionChanged());
    EXPECT_EQ(engine.tickedLeaves(scanID).size(), 2U);

    std::vector<double> progress;
    const auto cleaned = engine.clean(scanID, after->version, true,
                                      [&progress](const CapabilityProgress& p) { progress.push_back(p.fraction()); });
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->freed, 1300);
    // There is one outcome per category that had ticks, under the category's title. freedRows
    // splits the same 1300 bytes by row title.
    EXPECT_EQ(cleaned->outcomes, (std::vector<CleanupTreeCleanResult::Outcome>{
                                     {"System Junk", CleanupTreeCleanResult::Outcome::Status::succeeded, 300, 0, 0},
                                     {"Trash Bins", CleanupTreeCleanResult::Outcome::Status::succeeded, 1000, 0, 0}}));
    EXPECT_EQ(cleaned->freedRows, (std::map<std::string, std::int64_t>{{"Trash", 1000}, {"User Cache Files", 300}}));
    EXPECT_EQ(progress, (std::vector<double>{0, 1}));
    // Cleaned leaves leave the scan together with their ticks. caches/b and logs/a remain, 200 +
    // 50 = 250.
    EXPECT_TRUE(engine.tickedLeaves(scanID).empty());
    const auto rest = engine.scan(scanID);
    EXPECT_EQ(rest->totalSize(), 250);
    // The trash category stays in the scan even though its last row is gone.
    EXPECT_EQ(rest->categories[1].children.size(), 0U);
    // Of the two recommended leaves caches/a has been cleaned, so going back to the recommendation
    // ticks logs/a alone.
    EXPECT_EQ(engine.selectRecommended(scanID)->selectedSize(), 50);
}

// A selection change can combine a reset, node ids, row names and a filter. All of them must
// resolve before any tick moves.
TEST(FakeCleaningEngineTests, ChangeSelectionResolvesEverythingFirst) {
    Engine engine;
    const auto scanID = engine.storeScan(ChatHandlerFixtures::junkAndTrashTree());
    const auto versionBefore = engine.selection(scanID)->version;

    // The id trash exists but the name Nobody does not. The unchanged version proves that trash
    // was not ticked before the failure.
    const CleanupSelectionChange unknown(std::nullopt, {"trash"}, {"Nobody"}, CleanupRowSelection::all, std::nullopt,
                                         std::nullopt, std::nullopt);
    EXPECT_FALSE(engine.changeSelection(scanID, unknown));
    EXPECT_EQ(engine.selection(scanID)->version, versionBefore);

    // The reset clears the ticks first, then the Trash row is ticked whole, so the result is 1000
    // and not 1350. The report still gives the state before the change: 350 bytes in 2 leaves.
    const CleanupSelectionChange whole(CleanupSelectionReset::nothing, {}, {"Trash"}, CleanupRowSelection::all,
                                       std::nullopt, std::nullopt, std::nullopt);
    const auto report = engine.changeSelection(scanID, whole);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->versionBefore, versionBefore);
    EXPECT_EQ(report->selectedBefore, (CleanupLeafTotals{350, 2}));
    EXPECT_EQ(report->applied, (std::vector<CleanupAppliedMode>{{"Trash", CleanupAppliedMode::Mode::whole}}));
    EXPECT_EQ(report->names.found, (std::vector<std::string>{"Trash"}));
    EXPECT_EQ(report->report.scan.selectedSize(), 1000);
    EXPECT_EQ(report->report.selectionVersion, CleanupSelectionVersion::make(scanID, {"trash/a"}));

    // There is no reset, so trash/a stays ticked. With no row selection given, the filtered rows
    // are ticked in smart mode, which takes the recommended caches/a and leaves caches/b.
    const CleanupSelectionChange byFilter(std::nullopt, {}, {}, std::nullopt, std::nullopt, cachesFilter, std::nullopt);
    const auto smart = engine.changeSelection(scanID, byFilter);
    ASSERT_TRUE(smart);
    EXPECT_EQ(smart->applied[0].mode, CleanupAppliedMode::Mode::smart);
    EXPECT_EQ(engine.tickedLeaves(scanID), (std::set<std::string>{"caches/a", "trash/a"}));
    EXPECT_EQ(smart->report.cardNow.filter, cachesFilter);

    // Naming system_junk limits the reset to that category, so caches/a loses its tick while
    // trash/a keeps it.
    const auto cleared =
        engine.changeSelection(scanID, CleanupSelectionChange(CleanupSelectionReset::nothing, {}, {}, std::nullopt,
                                                              "system_junk", std::nullopt, std::nullopt));
    ASSERT_TRUE(cleared);
    EXPECT_EQ(engine.tickedLeaves(scanID), (std::set<std::string>{"trash/a"}));
    EXPECT_EQ(engine.scanReport(scanID, std::nullopt, CleanupTreeView::all)->totals.selected,
              (CleanupLeafTotals{1000, 1}));
}

TEST(FakeCleaningEngineTests, StoredLetGoAndExpiredScans) {
    // With the clock at 0 and 60 seconds allowed, a stored scan can be cleaned until 60.
    Engine engine({.now = [] { return Platform::Foundation::Date(0); }, .cleanableSeconds = 60});
    const auto first = engine.storeScan(ChatHandlerFixtures::junkAndTrashTree());
    const auto second = engine.storeScan(ChatHandlerFixtures::junkAndTrashTree());
    auto stored = engine.storedScans();
    ASSERT_EQ(stored.size(), 2U);
    // Scans are listed in the order they were stored.
    EXPECT_EQ(stored[0].scanID, first);
    EXPECT_EQ(stored[0].cleanableUntil, Platform::Foundation::Date(60));
    EXPECT_EQ(stored[0].found, (CleanupLeafTotals{1550, 4}));
    EXPECT_EQ(stored[0].selected, (CleanupLeafTotals{350, 2}));

    // A scan that was let go is no longer listed or readable, but the engine still remembers its
    // id for wasLetGo.
    engine.letGo(first);
    EXPECT_TRUE(engine.wasLetGo(first));
    EXPECT_FALSE(engine.wasLetGo(second));
    EXPECT_EQ(engine.scan(first).error(), CapabilityFailure::scanNotFound());
    EXPECT_EQ(engine.storedScans().size(), 1U);

    // An expired scan can still be read. The clean gets the current version, so its refusal comes
    // from the expiry and not from a stale selection.
    engine.expire(second);
    EXPECT_TRUE(engine.hasExpired(second));
    const auto version = engine.selection(second)->version;
    EXPECT_EQ(engine.clean(second, version, nullptr).error(), CapabilityFailure::scanExpired());
}

TEST(FakeCleaningEngineTests, MovesTitlesAndOpenApps) {
    Engine engine;
    // The builder nests by call order: a row goes under the latest category and a leaf under the
    // latest row.
    const auto scanID = engine.storeScan(Engine::TreeBuilder(CleanupTreeKind::applications)
                                             .category(C::installers, "Installers")
                                             .row("editor", "Editor")
                                             .leaf("editor/app", 4000)
                                             .row("viewer", "Viewer")
                                             .leaf("viewer/app", 300)
                                             .build());
    // Apps that already exist are matched by row title, Viewer, and not by the node id viewer.
    engine.setExistingApps({"Viewer"});
    // A move may succeed in part. Both rows are reported, and the one that stayed behind carries a
    // reason.
    const auto moved = engine.move(scanID, {"editor", "viewer"}, CleanupTreeMoveDestination::applications);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->rows, (std::vector<CleanupTreeMoveResult::Row>{
                               {"editor", "Editor", 4000, std::nullopt},
                               {"viewer", "Viewer", 300, std::string(CleanupTreeMoveResult::existsReason)}}));
    // The editor's 4000 bytes have left the scan, so moving it again fails below.
    EXPECT_EQ(engine.scan(scanID)->totalSize(), 300);
    EXPECT_FALSE(engine.move(scanID, {"editor"}, CleanupTreeMoveDestination::applications));

    engine.setOutcomeTitles({{"Installers", "Applications"}});
    EXPECT_EQ(engine.moduleTitle("Installers"), "Applications");
    // A title with no replacement comes back unchanged.
    EXPECT_EQ(engine.moduleTitle("Trash"), "Trash");
    engine.setOpenApps({"Mail"});
    EXPECT_EQ(engine.openApps(scanID), (std::vector<std::string>{"Mail"}));
}

// With remembersRemovals on, cleans and moves also change what later scans find, as they would on
// a real disk.
TEST(FakeCleaningEngineTests, RemembersCleansAndMovesWhenSetTo) {
    Engine engine({.remembersRemovals = true});
    engine.addTree(ChatHandlerFixtures::junkAndTrashTree());
    engine.addTree(Engine::TreeBuilder(CleanupTreeKind::applications)
                       .category(C::installers, "Installers")
                       .row("editor", "Editor")
                       .leaf("editor/app", 4000)
                       .row("viewer", "Viewer")
                       .leaf("viewer/app", 300)
                       .build());
    const std::vector<C> junk{C::systemJunk, C::trashBins};
    const auto first = engine.scan(junk, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr);
    ASSERT_TRUE(first);
    // Nothing was reselected, so this clean takes the recommended 350 bytes and the next scan
    // finds 1200.
    ASSERT_TRUE(engine.clean(first->scanID, engine.selection(first->scanID)->version, nullptr));
    const auto second = engine.scan(junk, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->totalSize(), first->totalSize() - 350);
    // The logs row lost its only leaf, so it is gone; the caches row keeps its unticked leaf.
    ASSERT_EQ(second->categories[0].children.size(), 1U);
    EXPECT_EQ(second->categories[0].children[0].children.size(), 1U);

    const auto installers = engine.scan({C::installers}, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr);
    // The move took the editor, 4000 of 4300 bytes, so a new scan finds the viewer's 300.
    ASSERT_TRUE(engine.move(installers->scanID, {"editor"}, CleanupTreeMoveDestination::applications));
    EXPECT_EQ(engine.scan({C::installers}, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr)->totalSize(),
              300);

    // By default a clean changes only its own scan.
    Engine plain;
    plain.addTree(ChatHandlerFixtures::junkAndTrashTree());
    const auto scan = plain.scan(junk, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr);
    ASSERT_TRUE(plain.clean(scan->scanID, plain.selection(scan->scanID)->version, nullptr));
    EXPECT_EQ(plain.scan(junk, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr)->totalSize(), 1550);
}

// With narrowsToApps on, a group that takes apps is cut down to the named ones. Names that match
// nothing are reported and do not fail the scan.
TEST(FakeCleaningEngineTests, NarrowsGroupsThatTakeAppsToTheNamedApps) {
    Engine engine({.narrowsToApps = true});
    engine.addTree(ChatHandlerFixtures::junkAndTrashTree());
    auto filters = CleanupTreeFilters::none();
    filters.groups = {CleanupTreeGroup::userCaches};
    filters.apps = {"caches/b", "Nonexistent App"};
    const auto named = engine.scan({C::systemJunk}, CleanupTreeItems::all, filters, nullptr);
    ASSERT_TRUE(named);
    // Only caches/b matches, so 200 of the 500 bytes in the caches remain.
    EXPECT_EQ(named->totalSize(), 200);
    ASSERT_TRUE(named->apps);
    EXPECT_EQ(named->apps->found, std::vector<std::string>{"caches/b"});
    EXPECT_EQ(named->apps->notFound, std::vector<std::string>{"Nonexistent App"});

    // When no name matches, the scan succeeds with nothing in it; it must not fall back to the
    // whole group.
    filters.apps = {"Nonexistent App"};
    const auto nothing = engine.scan({C::systemJunk}, CleanupTreeItems::all, filters, nullptr);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->totalSize(), 0);
    EXPECT_EQ(nothing->selectedSize(), 0);
    EXPECT_EQ(nothing->apps->notFound, std::vector<std::string>{"Nonexistent App"});

    // Without names the tree's own app facts stay.
    filters.apps.clear();
    EXPECT_FALSE(engine.scan({C::systemJunk}, CleanupTreeItems::all, filters, nullptr)->apps.has_value());
}

TEST(FakeCleaningEngineTests, ScriptedAnswers) {
    Engine engine;
    const auto scanID = engine.storeScan(ChatHandlerFixtures::junkAndTrashTree());
    // A scripted answer is used up by one call of its operation, so the second scan succeeds.
    engine.scriptNext(Op::storedScan, {.failure = CapabilityFailure::busy()});
    EXPECT_EQ(engine.scan(scanID).error(), CapabilityFailure::busy());
    EXPECT_TRUE(engine.scan(scanID));

    // A held call answers only once the test releases it; the engine keeps serving others meanwhile.
    std::promise<void> release;
    engine.scriptNext(Op::selection, {.release = release.get_future().share()});
    // The async policy matters: a deferred call would not start before get, and the loop below
    // would never end.
    auto held = std::async(std::launch::async, [&] { return engine.selection(scanID); });
    // The engine logs a call before it waits, so seeing the entry means the held call has arrived.
    // The two scans above ensure that the log is not empty.
    while (engine.calls().back().operation != Op::selection) {
        std::this_thread::yield();
    }
    // This must return while the selection is still held. If it blocked, the release below would
    // never be reached.
    EXPECT_TRUE(engine.scan(scanID));
    release.set_value();
    EXPECT_TRUE(held.get());

    const auto calls = engine.calls();
    // The call that failed as busy is logged like the other three, while storeScan leaves no
    // entry.
    EXPECT_EQ(calls.size(), 4U);
    EXPECT_EQ(calls.front(), (Engine::Call{Op::storedScan, scanID}));
}

// Runs reads and changes on the same scan at once, which the engine has to serialize itself
// because the test takes no lock.
TEST(FakeCleaningEngineTests, TwoThreadsBrowseAndSelect) {
    Engine engine;
    const auto scanID = engine.storeScan(ChatHandlerFixtures::junkAndTrashTree());
    std::atomic<int> failures = 0;
    std::thread browser([&] {
        for (int round = 0; round < 200; ++round) {
            // The offset alternates between 0 and 1, so both rows of System Junk are read, one per
            // page.
            const auto level = engine.level(scanID, std::string("system_junk"),
                                            CleanupLevelReading(CleanupTreeView::all, round % 2, 1));
            failures += level ? 0 : 1;
        }
    });
    std::thread selector([&] {
        for (int round = 0; round < 200; ++round) {
            // Even rounds tick the trash and odd ones untick it. Round 199 comes last, so the
            // ticks end as they began.
            const auto scan =
                round % 2 == 0 ? engine.select(scanID, {"trash"}, {}) : engine.select(scanID, {}, {"trash"});
            failures += scan ? 0 : 1;
        }
    });
    // Both threads must be done before the totals are read; 200 calls from each make 400.
    browser.join();
    selector.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(engine.calls().size(), 400U);
    EXPECT_EQ(engine.tickedLeaves(scanID), (std::set<std::string>{"caches/a", "logs/a"}));
}

} // namespace
