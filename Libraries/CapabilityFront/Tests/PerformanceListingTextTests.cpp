/*
 * Checks the wording of Performance listings against literal strings, from single rows up to whole
 * listings. Task rows use the shared task() fixture, while item rows and listings use the bare
 * records made by resultItem and document, to which each test adds just the fields it is about.
 * Whatever a test leaves unset must therefore be missing from its expected text too. Names,
 * queries and ignored ids share one quoting form, in which inner double quotes become single ones.
 */
#include "PerformanceFixtures.hpp"

#include <CapabilityFront/System/PerformanceListingText.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace PerformanceFixtures;
using Marker = PerformanceListingText::Marker;

const PerformanceListingText text(SizeFormat::sizeText);

// State, usage, needs and identifier stay unset, so the row is just marker, id and quoted name.
// The path is filled in but appears in no expected row.
Performance::Item resultItem(std::string id, std::string name) {
    Performance::Item item;
    item.id = std::move(id);
    item.name = std::move(name);
    item.path = "/Library/LaunchAgents/x.plist";
    return item;
}

// row() takes its words as they are: the quotes around A pass through unchanged. The dash appears
// only with notes, and "; " stands between notes, so a single note has no separator.
TEST(PerformanceListingText, RowsJoinTheirNotesAfterAnEmDash) {
    EXPECT_EQ(PerformanceListingText::row(Marker::selected, "a \"A\"", {}), "- [x] a \"A\"");
    const std::vector<std::string> notes{"one", "two"};
    EXPECT_EQ(PerformanceListingText::row(Marker::cannotBeSelected, "b", notes), "- [-] b \u2014 one; two");
    EXPECT_EQ(PerformanceListingText::row(Marker::notSelected, "c", std::span(notes).first(1)), "- [ ] c \u2014 one");
}

// Rows start with the key's raw name and its own title. The fixture's host title ends in " task",
// so its use would show up here at once.
TEST(PerformanceListingText, TaskRowsNameTheKeysTitleAndTheNotesThatApply) {
    struct Case {
        Performance::Task task;
        bool selected;
        const char* row;
    };
    // An estimate of 0 still prints "up to 0 bytes", while an absent one prints nothing. Sizes are
    // decimal: 18,530,897,920 / 1,000,000,000 = 18.53, shown as 18.5 GB, where units of 1024 would
    // give about 17.3. Needs and missing follow the order of their own lists, which is why the
    // helper comes first in one and last in the other.
    const Case cases[] = {
        {task(Key::repairDiskPermissions, true, false), false,
         "- [ ] repair_disk_permissions \"Repair Disk Permissions\""},
        {task(Key::reindexSpotlight, true, false, 0), true,
         "- [x] reindex_spotlight \"Reindex Spotlight\" \u2014 up to 0 bytes"},
        {task(Key::freeUpPurgeableSpace, true, true, 18'530'897'920, {Need::helper, Need::fullDiskAccess},
              {Need::fullDiskAccess, Need::helper}),
         true,
         "- [x] free_up_purgeable_space \"Free Up Purgeable Space\" \u2014 recommended; up to 18.5 GB; needs the "
         "helper; needs Full Disk Access; missing: Full Disk Access; missing: the helper is not allowed"},
        // A task that does not apply shows only why, even when selected or recommended.
        {task(Key::freeUpRAM, false, true, 100, {Need::helper}, {Need::helper}, NotApplicable::intelOnly), true,
         "- [-] free_up_ram \"Free Up RAM\" \u2014 does not apply: Intel Macs only"},
        {task(Key::runPeriodicScripts, false, false, {}, {}, {}, NotApplicable::removedInMacOS14), false,
         "- [-] run_periodic_scripts \"Run Periodic Scripts\" \u2014 does not apply: removed in macOS 14"},
        {task(Key::thinLocalSnapshots, false, false, {}, {}, {}, NotApplicable::noLocalSnapshots), false,
         "- [-] thin_local_snapshots \"Thin Time Machine Snapshot\" \u2014 does not apply: no local snapshots"},
        {task(Key::thinLocalSnapshots, false, false), true,
         "- [-] thin_local_snapshots \"Thin Time Machine Snapshot\" \u2014 does not apply"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(text.taskRow(testCase.task, testCase.selected), testCase.row);
    }
}

TEST(PerformanceListingText, ItemRowsShowStateMemoryAndHelperInNameForm) {
    auto plain = resultItem("login.a", "Alpha");
    // The name form keeps a row on one line and its quoting unambiguous: the inner double quotes
    // turn into single quotes and the line break into a space.
    auto full = resultItem("background.b", "Beta \"Agent\"\nnew line");
    full.identifier = "com.example.beta";
    full.state = State::notRunning;
    // The CPU figure has no place in the row; only memory is shown, 1,500,000 bytes as 1.5 MB.
    full.usage = Performance::Usage{.cpuPercent = 2.0, .memoryBytes = 1'500'000};
    full.needs = std::vector{Need::helper};
    auto cpuOnly = resultItem("background.c", "Gamma");
    cpuOnly.state = State::notLoaded;
    // Usage without a memory figure adds no note, so the row ends after the state.
    cpuOnly.usage = Performance::Usage{.cpuPercent = 2.0};
    // The 200 characters exceed the limit of 80, which includes the ellipsis: 79 are kept and one
    // is added.
    auto longName = resultItem("login.long", std::string(200, 'n'));
    // A name of nothing but spaces and tabs is trimmed away, yet its quotes stay. The identifier
    // is set here, so its brackets are printed; "plain" leaves it unset and has none.
    auto blank = resultItem("login.blank", " \t ");
    blank.identifier = "";

    EXPECT_EQ(text.itemRow(plain, false), "- [ ] login.a \"Alpha\"");
    EXPECT_EQ(text.itemRow(full, true),
              "- [x] background.b \"Beta 'Agent' new line\" (\"com.example.beta\") \u2014 not "
              "running; memory 1.5 MB; needs the helper");
    EXPECT_EQ(text.itemRow(cpuOnly, false), "- [ ] background.c \"Gamma\" \u2014 not loaded");
    // 79 characters and the ellipsis, then quoted.
    EXPECT_EQ(text.itemRow(longName, false), "- [ ] login.long \"" + std::string(79, 'n') + "\u2026\"");
    EXPECT_EQ(text.itemRow(blank, false), "- [ ] login.blank \"\" (\"\")");
}

// The counts are fixed at one each and do not follow the lists a test adds. The fourth summary
// value, the background memory, starts absent, and the memory clause is then left out.
Performance document(Performance::Scope scope) {
    Performance document;
    document.listID = "perf-7";
    document.listedAt = listedAt;
    document.scope = scope;
    document.summary = {1, 1, 1, std::nullopt};
    return document;
}

// Rows keep the order of the list and take their marker from selectedIDs. Three of the four ids
// are selected, hence "3 of 4". The Counts line still says one login item, because it comes from
// the summary and not from the four rows.
TEST(PerformanceListingText, HeaderNamesTheCardAndItsSelection) {
    auto card = document(Performance::Scope::loginItems);
    card.loginItems = std::vector{resultItem("login.a", "A"), resultItem("login.b", "B"), resultItem("login.c", "C"),
                                  resultItem("login.d", "D")};
    card.selectedIDs = {"login.a", "login.b", "login.d"};
    // The first two values give "step 1 of 2"; the run id is not printed.
    card.step = ResultSchemaV2::Scan::Step{1, 2, "run-1"};
    EXPECT_EQ(text.listingLines(card, true, 4, {}), "Performance list perf-7, scope login_items, step 1 of 2: 3 of 4 "
                                                    "selected.\n"
                                                    "Login items:\n"
                                                    "- [x] login.a \"A\"\n"
                                                    "- [x] login.b \"B\"\n"
                                                    "- [ ] login.c \"C\"\n"
                                                    "- [x] login.d \"D\"\n"
                                                    "Counts: 1 recommended maintenance tasks, 1 login items, 1 "
                                                    "background items.");

    auto all = document(Performance::Scope::all);
    all.query = "Dr\"op";
    // Empty lists are not absent ones: all three headings appear here, while the card above, with
    // just its login items set, shows a single heading.
    all.maintenanceTasks = std::vector<Performance::Task>{};
    all.loginItems = std::vector<Performance::Item>{};
    all.backgroundItems = std::vector<Performance::Item>{};
    all.summary.backgroundMemoryBytes = 2'000'000;
    // The query's inner quote becomes a single quote in both the header and the closing lines.
    // Empty maintenance tasks get no "Nothing matches" line, although their section is listed.
    EXPECT_EQ(text.listingLines(all, false, 0, {}),
              "Performance, scope all, query \"Dr'op\":\n"
              "Maintenance tasks:\n"
              "Login items:\n"
              "Background items:\n"
              "Counts: 1 recommended maintenance tasks, 1 login items, 1 background items, the listed background "
              "items use 2.0 MB of memory.\n"
              "Nothing matches \"Dr'op\" among the login items.\n"
              "Nothing matches \"Dr'op\" among the background items.");
}

// A "Nothing matches" line needs a section that is present and empty. Here the background section
// has a row and the login section is absent, so neither gets one.
TEST(PerformanceListingText, NothingMatchesOnlyForListedEmptySections) {
    auto background = document(Performance::Scope::backgroundItems);
    background.query = "zoom";
    background.backgroundItems = std::vector{resultItem("background.z", "Zoom")};
    // Zero is a known figure and is printed as "0 bytes"; only an absent value drops the clause.
    background.summary.backgroundMemoryBytes = 0;
    EXPECT_EQ(text.listingLines(background, false, 1, {}),
              "Performance, scope background_items, query \"zoom\":\n"
              "Background items:\n"
              "- [ ] background.z \"Zoom\"\n"
              "Counts: 1 recommended maintenance tasks, 1 login items, 1 background items, the listed background "
              "items use 0 bytes of memory.");

    auto login = document(Performance::Scope::loginItems);
    login.query = "zoom";
    login.loginItems = std::vector<Performance::Item>{};
    EXPECT_EQ(text.listingLines(login, false, 0, {}), "Performance, scope login_items, query \"zoom\":\n"
                                                      "Login items:\n"
                                                      "Counts: 1 recommended maintenance tasks, 1 login items, 1 "
                                                      "background items.\n"
                                                      "Nothing matches \"zoom\" among the login items.");
}

TEST(PerformanceListingText, IgnoredLineNamesTheFirstFiftyInNameForm) {
    auto tasks = document(Performance::Scope::maintenanceTasks);
    tasks.maintenanceTasks = std::vector<Performance::Task>{};
    // With no background list and no query in this document, the clause says "the background
    // items" and not "the listed background items".
    tasks.summary.backgroundMemoryBytes = 3'000;
    std::vector<std::string> ignored{"odd \"one\""};
    // Adds id1 to id59 after the odd one, 60 entries in all, ten more than the line may name.
    for (int index = 1; index < 60; ++index) {
        ignored.push_back("id" + std::to_string(index));
    }
    const auto lines = text.listingLines(tasks, false, 0, ignored);
    std::string expected = "Performance, scope maintenance_tasks:\n"
                           "Maintenance tasks:\n"
                           "Counts: 1 recommended maintenance tasks, 1 login items, 1 background items, the "
                           "background items use 3 KB of memory.\n"
                           "Ignored, cannot be selected in this list: \"odd 'one'\"";
    // The odd id already takes one of the fifty places, so id1 to id49 follow. The ten from id50
    // on are dropped without a note, and the line ends in a plain full stop.
    for (int index = 1; index < 50; ++index) {
        expected += ", \"id" + std::to_string(index) + "\"";
    }
    EXPECT_EQ(lines, expected + ".");
}

} // namespace
