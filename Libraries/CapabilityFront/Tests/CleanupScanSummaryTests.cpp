/*
 * Checks the text that modelSummary builds from a finished cleanup scan, and the helpers that
 * decide which fact, unavailable-group and left-out-duplicates lines go with it. Scans are built
 * by hand on top of base, so no engine runs and each test sets just the fields it is about. The
 * golden test joins many summaries into one text and compares it with a stored file, while the
 * other two tests pin single rules with exact strings or null checks. Both time points are fixed
 * constants, which keeps the texts the same on every run.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/CleanupScanSummary.hpp>

#include <AgentAbilitiesCore/Definitions/ScanDuplicatesTool.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CapabilityFront;
using namespace CleanupFixtures;
using AgentAbilitiesCore::CleanupToolNames;
using AgentAbilitiesCore::ScanTool;
using Platform::Foundation::Date;

// Fixed rather than read from the clock, since a changing age in the summary would break the
// golden comparison.
const Date scanTime = Date::fromTimeIntervalSince1970(1'741'083'300);
// 300 seconds after the scan, so the age of the scan comes to exactly 5 whole minutes.
const Date askedAt = Date::fromTimeIntervalSince1970(1'741'083'300 + 300);

// Gives the fields that the scans here share. Filters, apps, categories and reclaimable size keep
// their defaults, so a test that needs one must set it itself. The vector is taken by value and
// moved in.
CleanupTreeScan base(std::vector<C> scanned) {
    CleanupTreeScan scan;
    scan.scanID = "scan-3";
    scan.scannedAt = scanTime;
    scan.scanned = std::move(scanned);
    return scan;
}

/// System junk with languages in one row and caches in two, a Trash category, and an unavailable group.
CleanupTreeScan junkScan() {
    // Two scanned categories are needed for the fact tests: r1 and r2 share the icon key
    // user_cache_files, r3 alone has language_files, and Trash has one row. FactsAndEdges relies
    // on exactly this spread, so moving a key to another row changes where facts are filed.
    auto scan = base({C::systemJunk, C::trashBins});
    auto caches = parent(
        "c1", "System Junk", Level::category,
        {parent("r1", "Safari caches", Level::row, {row("l1", 100, Mark::selected)}, "user_cache_files"),
         row("r2", 50, Mark::deselected, "user_cache_files"), row("r3", 30, Mark::deselected, "language_files")});
    // Stands for children that are not listed: 4 entries with 40 bytes together, 0 of them
    // selected.
    caches.more = CleanupTreeNode::Rest{4, 40, 0};
    auto trash = parent("c2", "Trash Bins", Level::category, {row("t1", 900, Mark::deselected, "trash")}, "trash_bins");
    scan.categories = {caches, trash};
    // One group named like its category and one that is part of a larger category, because
    // unavailableGroupLines words the two differently.
    scan.unavailableGroups = {G::mailAttachments, G::userCaches};
    return scan;
}

// Joins one summary per scan under a heading with the scan's name, so a difference in the golden
// file points to its case. The facts pointer may be null, which leaves the fact lines out. Sizes,
// time and version text are the same for all scans.
std::string summaries(const std::vector<std::pair<std::string, CleanupTreeScan>>& scans, const ScanTool::Facts* facts,
                      const CleanupToolNames& names, bool offersCard) {
    std::string text;
    for (const auto& [name, scan] : scans) {
        text += "## " + name + "\n" +
                modelSummary(scan, sizes, askedAt, names, std::string("v1"), facts, offersCard, true) + "\n";
    }
    return text;
}

TEST(CleanupScanSummaryTests, GoldenSummaries) {
    auto nothing = base({C::systemJunk});
    // A category without children gives the summary of a scan that ran and found nothing.
    nothing.categories = {parent("c1", "System Junk", Level::category, {})};
    nothing.unavailableGroups = {G::trashBins};
    // The apps part is optional and has to be given a value before its lists are filled through
    // the arrow. The same step comes before each use of apps below.
    nothing.apps = CleanupTreeScan::Apps{};
    nothing.apps->notFound = {"Zed"};

    auto duplicates = base({C::duplicates});
    duplicates.categories = {parent("d1", "Duplicates", Level::category, {row("g1", 70)})};
    duplicates.filters.folder = "~/Documents";
    // One default kind is enough to make the filter list non-empty, which is what counts as
    // filtering by kind.
    duplicates.filters.duplicateKinds = {AgentAbilitiesCore::DuplicateFileKind{}};
    // Set below the 70 bytes of the only row, so that 10 bytes belong to copies that stay. Without
    // a reclaimable size the summary has no clause about kept copies, as FactsAndEdges shows.
    duplicates.reclaimableSize = 60;
    duplicates.apps = CleanupTreeScan::Apps{};
    duplicates.apps->notFound = {"Report.pdf"};
    // The second entry has neither bytes nor rows, which puts the zero case into the golden text
    // next to a normal one.
    duplicates.apps->others = {{"Elsewhere", 500, 3}, {"Empty", 0, 0}};

    auto installers = base({C::installers});
    installers.categories = {parent("i1", "Installers", Level::category, {row("x1", 10)})};
    installers.filters.files = {"Setup.dmg"};
    installers.apps = CleanupTreeScan::Apps{};
    installers.apps->notFound = {"Setup.dmg"};
    // The quotation marks inside the name bring the escaping of names into the golden text.
    installers.apps->withoutInstalledApp = {"Old \"Tool\".pkg"};
    installers.apps->others = {{"Other installers", 800, 2}};

    std::vector<std::pair<std::string, CleanupTreeScan>> scans{{"junk", junkScan()},
                                                               {"nothing found", nothing},
                                                               {"duplicates in a folder", duplicates},
                                                               {"installers", installers}};
    // The same scan is repeated for each action on named apps, so differences between these three
    // sections come from the action alone. The verb in the heading keeps the sections apart.
    for (const auto action : {NamedAppsAction::uninstall, NamedAppsAction::reset, NamedAppsAction::lookOnly}) {
        auto uninstaller = base({C::uninstaller});
        uninstaller.categories = {parent("u1", "Uninstaller", Level::category, {row("a1", 5)})};
        // Each of the four names takes another path: Notes is in the Trash, Finder is not found
        // but installed, Sparrowick is not found and unsupported, and Zed is not found with no
        // further explanation. Names listed as installed or unsupported therefore also stand in
        // notFound here.
        uninstaller.filters.apps = {"Notes", "Finder", "Zed", "Sparrowick"};
        uninstaller.filters.namedAppsAction = action;
        uninstaller.apps = CleanupTreeScan::Apps{};
        uninstaller.apps->notFound = {"Finder", "Zed", "Sparrowick"};
        uninstaller.apps->installed = {"Finder"};
        uninstaller.apps->unsupported = {"Sparrowick"};
        uninstaller.apps->inTrash = {"Notes"};
        scans.emplace_back(std::string("uninstaller ") + std::string(verb(action)), uninstaller);
    }
    // The skill facts go with bare tool names and no card, the chat facts with the ruvo_ names and
    // a card. The chat run covers one scan, since the first golden file already goes through the
    // rest.
    const auto skill = summaries(scans, &ScanTool::Facts::rSkill(), CleanupToolNames::bare, false);
    EXPECT_EQ(skill, golden("scan_summaries_skill.txt", skill));
    const auto chat = summaries({{"junk", junkScan()}}, &ScanTool::Facts::chat(), CleanupToolNames{"ruvo_"}, true);
    EXPECT_EQ(chat, golden("scan_summaries_chat.txt", chat));
}

TEST(CleanupScanSummaryTests, FactsAndEdges) {
    const auto scan = junkScan();
    const auto& facts = ScanTool::Facts::rSkill();
    // Files every fact line under the id of one node. Asking for an id that has no lines gives a
    // null pointer, which the checks below use to show both where a fact went and where it did not
    // go.
    const auto filed = factLines(scan, facts);
    // A group found in one row files under the row; in two rows under the category.
    EXPECT_NE(filed.lines("r3"), nullptr);
    EXPECT_EQ(filed.lines("r1"), nullptr);
    // The Trash category's own word is also its found group's, so its facts stay with the group's one row.
    EXPECT_NE(filed.lines("t1"), nullptr);
    EXPECT_EQ(filed.lines("c2"), nullptr);
    // Without facts no fact lines and no nothing-selected line.
    const auto bare = modelSummary(scan, sizes, askedAt, CleanupToolNames::bare, std::nullopt, nullptr, false, false);
    EXPECT_EQ(bare.find("      Keeps"), std::string::npos);
    EXPECT_EQ(bare.find(facts.nothingSelectedLine), std::string::npos);
    // Unavailable groups: the category title alone for a group named like its category.
    EXPECT_EQ(
        unavailableGroupLines(scan),
        (std::vector<std::string>{"Mail Attachments \u2014 not part of this edition of Sparrowick",
                                  "User Cache Files (System Junk) \u2014 not part of this edition of Sparrowick"}));
    // A category without its own icon key over two scanned categories with different facts gets none of them.
    auto mixed = base({C::systemJunk, C::trashBins});
    mixed.categories = {parent("m1", "Mixed", Level::category, {row("z", 5)})};
    EXPECT_EQ(factLines(mixed, facts).lines("m1"), nullptr);
    // No reclaimable size, no kept-copies clause; look-only gives the browse step alone.
    auto lookOnly = scan;
    lookOnly.filters.namedAppsAction = NamedAppsAction::lookOnly;
    const auto text =
        modelSummary(lookOnly, sizes, askedAt, CleanupToolNames::bare, std::nullopt, nullptr, false, true);
    EXPECT_EQ(text.find("copies beyond"), std::string::npos);
    // Comparing the end of the text, not just searching it, shows that no cleaning step follows
    // the browse step.
    EXPECT_TRUE(text.ends_with(AgentAbilitiesCore::ScanTool::Texts::browseStep(CleanupToolNames::bare)));
}

TEST(CleanupScanSummaryTests, LeftOutDuplicatesTitles) {
    auto scan = base({C::duplicates});
    // Set before the copies below are made, so each of them has it. A missing total in the folder
    // cases is thus due to the filter and not to a missing size.
    scan.reclaimableSize = 100;
    // Holds the left-out part at 50 bytes in 2 groups, so that only the scan's filters vary
    // between the calls.
    const auto line = [&](const CleanupTreeScan& s) { return leftOutDuplicatesLine(50, 2, s, sizes); };
    const auto plain = line(scan);
    auto folder = scan;
    folder.filters.folder = "~/x";
    auto older = scan;
    older.filters.createdWithinDays = 30;
    // Starts from the folder copy. With two filters at work neither specific title fits, so the
    // general one returns, and the folder filter still suppresses the total.
    auto both = folder;
    both.filters.duplicateKinds = {AgentAbilitiesCore::DuplicateFileKind{}};
    using Texts = AgentAbilitiesCore::ScanDuplicatesTool::Texts;
    // The total is the reclaimable size plus the left-out part: 100 + 50 = 150 bytes. The last
    // argument names the filters to lift and is empty when none is set.
    EXPECT_EQ(plain, Texts::leftOutDuplicatesLine("Other duplicates", "50 B", "2 groups", "150 B", ""));
    EXPECT_EQ(line(folder),
              Texts::leftOutDuplicatesLine("Duplicates in other folders", "50 B", "2 groups", std::nullopt, "folder"));
    EXPECT_EQ(line(older),
              Texts::leftOutDuplicatesLine("Older duplicates", "50 B", "2 groups", "150 B", "created_within_days"));
    EXPECT_EQ(line(both),
              Texts::leftOutDuplicatesLine("Other duplicates", "50 B", "2 groups", std::nullopt, "folder and kinds"));
}

} // namespace
