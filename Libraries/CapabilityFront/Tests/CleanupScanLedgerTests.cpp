/*
 * Exercises how the ledger stores, replaces and forgets scans. Each scan is filed under a key made
 * from its categories and its label, so two scans of the same scope share one entry, while
 * refreshing, declining and cleaning find an entry by its normalised ID. The tests also fix the
 * one-hour age limit, the label wording, and the rule that the ledger stays usable by other
 * threads while it waits for the host to answer.
 */
#include "CleanupTreeAliases.hpp"

#include <CapabilityFront/Cleanup/CleanupScanLedger.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;

namespace {

using CleanupFixtures::C;
using CleanupFixtures::G;
using Platform::Foundation::Date;
using Ledger = CleanupScanLedger;

CleanupTreeScan scanOf(std::string id, std::vector<C> scanned, std::int64_t size = 100, std::int64_t selected = 40,
                       CleanupTreeFilters filters = {}) {
    CleanupTreeScan scan;
    scan.scanID = std::move(id);
    scan.scanned = scanned;
    CleanupTreeNode node;
    node.id = "category";
    node.size = size;
    node.selectedSize = selected;
    scan.categories = {node};
    scan.filters = std::move(filters);
    return scan;
}

// Returned straight from the constructor, so the ledger is built in the caller's variable and need
// not be movable. Both callbacks ignore their text because these tests do not look at messages.
Ledger ledger() {
    return Ledger([](std::string) {}, [](std::string) {});
}

// IDs come out in the order of the ledger's keys, not the order of recording. Tests that compare
// the list unsorted rely on that.
std::vector<std::string> ids(Ledger& ledger) {
    std::vector<std::string> result;
    for (const auto& [key, entry] : ledger.entries()) {
        result.push_back(entry.scanID);
    }
    return result;
}

const Date t0{1000.0};

} // namespace

TEST(CleanupScanLedger, RecordBuildsTheEntry) {
    auto book = ledger();
    auto scan = scanOf("  AB12\n", {C::systemJunk, C::trashBins}, 500, 0);
    // A reclaimable size, even zero, wins over the 500 in the category node, which is why found is
    // 0 below.
    scan.reclaimableSize = 0;
    book.record(scan, t0);
    const auto entries = book.entries();
    ASSERT_EQ(entries.size(), 1U);
    const auto& [key, entry] = *entries.begin();
    // Raw category names, a bar, then the label in lower case.
    EXPECT_EQ(key, "system_junk,trash_bins|system junk, trash bins");
    EXPECT_EQ(entry.scanID, "ab12");
    EXPECT_EQ(entry.found, 0);
    EXPECT_EQ(entry.ready, 0);
    // Nothing is ready in this junk scan, so it is not safe. Further down, duplicates with 30
    // ready are safe and large old files with 30 ready are not, so both the amount and the
    // category count.
    EXPECT_FALSE(entry.isSafe);
    EXPECT_EQ(entry.scannedAt, t0);
    EXPECT_TRUE(entry.scope.has_value());
    // Stays empty even though both categories belong to the junk tree; the entry gets a tree when
    // the scan was of the applications module.
    EXPECT_EQ(entry.tree, std::nullopt);

    book.record(scanOf("cd", {C::duplicates}, 300, 30), t0);
    // Copies the entry, since the map it sits in is a temporary that is gone after this statement.
    const auto dup = book.entries().at("duplicates|duplicates");
    EXPECT_EQ(dup.found, 300);
    EXPECT_TRUE(dup.isSafe);
    book.record(scanOf("ef", {C::largeOldFiles}, 300, 30), t0);
    for (const auto& [key, each] : book.entries()) {
        EXPECT_EQ(each.isSafe, each.scanID == "cd") << each.scanID;
    }
}

TEST(CleanupScanLedger, TreesAndScopes) {
    struct Case {
        const char* label;
        std::vector<C> scanned;
        bool module;
        bool scoped;
        std::optional<CleanupTreeKind> tree;
    };
    // The module flag decides the first two rows: the same two categories have no scope without
    // it, and a scope plus the uninstaller tree with it. With the flag but nothing scanned, the
    // tree is still known and the scope is not.
    const std::vector<Case> cases{
        {"leftovers and installers", {C::appLeftovers, C::installers}, false, false, std::nullopt},
        {"the applications module", {C::appLeftovers, C::installers}, true, true, CleanupTreeKind::uninstaller},
        {"the module with nothing scanned", {}, true, false, CleanupTreeKind::uninstaller},
        {"junk", {C::systemJunk}, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        auto book = ledger();
        CleanupTreeFilters filters;
        filters.scansApplicationsModule = c.module;
        book.record(scanOf("id", c.scanned, 10, 0, filters), t0);
        const auto entry = book.entries().begin()->second;
        EXPECT_EQ(entry.scope.has_value(), c.scoped) << c.label;
        EXPECT_EQ(entry.tree, c.tree) << c.label;
    }
    using K = CleanupTreeKind;
    // A tree comes back when the whole list fits in one. AI clutter and trash bins are both junk,
    // junk with duplicates spans two trees, and an empty list or app updates fit none.
    EXPECT_EQ(Ledger::singleTree(std::vector<C>{}), std::nullopt);
    EXPECT_EQ(Ledger::singleTree(std::vector{C::duplicates}), K::heapView);
    EXPECT_EQ(Ledger::singleTree(std::vector{C::aiClutter, C::trashBins}), K::junk);
    EXPECT_EQ(Ledger::singleTree(std::vector{C::purgeableSpace}), K::purgeable);
    EXPECT_EQ(Ledger::singleTree(std::vector{C::systemJunk, C::duplicates}), std::nullopt);
    EXPECT_EQ(Ledger::singleTree(std::vector{C::appUpdates}), std::nullopt);
}

TEST(CleanupScanLedger, LabelsAndKeys) {
    struct Case {
        const char* label;
        std::function<void(CleanupTreeFilters&)> narrow;
        std::string text;
    };
    using Store = UninstallerFilters::Store;
    using Vendor = UninstallerFilters::Vendor;
    // The filter already holds two groups before a row narrows it, so each text starts with their
    // names. Names inside a part are sorted (Zed, Arc becomes Arc, Zed), the folder is cut to its
    // last component, and the parts keep a fixed order however the filter was filled in.
    const std::vector<Case> cases{
        {"groups", [](auto&) {}, "User Cache Files, User Log Files"},
        {"days", [](auto& f) { f.createdWithinDays = 7; },
         "User Cache Files, User Log Files (created in the last 7 days)"},
        {"every part in row order",
         [](auto& f) {
             f.apps = {"Zed", "Arc"};
             f.namedAppsAction = NamedAppsAction::reset;
             f.folder = "~/Work/Projects/";
             f.files = {"b.dmg", "a.pkg"};
             f.createdWithinDays = 3;
             f.sinceLastScan = true;
             f.appFilters = {.unusedForMonths = 6,
                             .suspicious = true,
                             .store = Store::battleNet,
                             .vendor = Vendor::jetbrains,
                             .plugins = true,
                             .largest = 5};
         },
         "User Cache Files, User Log Files (reset apps: Arc, Zed; folder: Projects; files: a.pkg, b.dmg; created in "
         "the last 3 days; new since the last scan; unused for 6 months; suspicious; store: battle_net; vendor: "
         "jetbrains; plugins; the 5 largest)"},
        {"apps to uninstall", [](auto& f) { f.apps = {"Notes"}; }, "User Cache Files, User Log Files (apps: Notes)"},
        {"store", [](auto& f) { f.appFilters.store = Store::appStore; },
         "User Cache Files, User Log Files (store: app_store)"},
    };
    for (const auto& c : cases) {
        CleanupTreeFilters filters;
        filters.groups = {G::userLogs, G::userCaches};
        c.narrow(filters);
        EXPECT_EQ(Ledger::scopeLabel(scanOf("x", {C::systemJunk}, 1, 0, filters)), c.text) << c.label;
    }
    // The groups are given logs first and still come out caches first. Without that, the same
    // scope could be filed under two keys.
    CleanupTreeFilters groups;
    groups.groups = {G::userLogs, G::userCaches};
    EXPECT_EQ(Ledger::scopeKey(scanOf("x", {C::systemJunk}, 1, 0, groups)),
              "system_junk|user cache files, user log files");
    // With no groups the category titles form the label, again in a fixed order rather than the
    // order passed in.
    EXPECT_EQ(Ledger::scopeLabel(scanOf("x", {C::trashBins, C::aiClutter})),
              std::string(title(C::aiClutter)) + ", " + std::string(title(C::trashBins)));
}

TEST(CleanupScanLedger, SameScopeKeepsTheLaterScanAndIDsAreNormalised) {
    auto book = ledger();
    book.record(scanOf("first", {C::systemJunk}), t0);
    // Same scope and same time: the scan recorded later takes the place of the first.
    book.record(scanOf("Second", {C::systemJunk}), t0);
    EXPECT_EQ(ids(book), std::vector<std::string>{"second"});

    // Refreshing changes the sizes but takes no time, so the entry keeps its first scan time and
    // does not become younger.
    book.refresh(scanOf("  SECOND ", {C::systemJunk}, 900, 10));
    auto entry = book.entries().begin()->second;
    EXPECT_EQ(entry.found, 900);
    EXPECT_EQ(entry.ready, 10);
    EXPECT_EQ(entry.scannedAt, t0);

    book.declined("\tsecond\n");
    EXPECT_TRUE(book.entries().empty());
}

TEST(CleanupScanLedger, AgeDropsOnlyOnRecordAndCleaned) {
    auto book = ledger();
    // Stamped 10000 seconds ahead. Recording another scan at the base time must not drop it for
    // having a negative age.
    book.record(scanOf("future", {C::trashBins}), Date(t0.timeIntervalSinceReferenceDate() + 10000));
    // A later stamp stays current for an earlier record.
    book.record(scanOf("old", {C::duplicates}), t0);
    EXPECT_EQ(ids(book).size(), 2U);
    book.refresh(scanOf("old", {C::duplicates}));
    book.declined("nothing");
    EXPECT_EQ(ids(book).size(), 2U);
    // The limit is one hour, not included: 3599.9 seconds is current and 3600 is not.
    EXPECT_TRUE(Ledger::isCurrent(book.entries().at("duplicates|duplicates"),
                                  Date(t0.timeIntervalSinceReferenceDate() + 3599.9)));
    EXPECT_FALSE(Ledger::isCurrent(book.entries().at("duplicates|duplicates"),
                                   Date(t0.timeIntervalSinceReferenceDate() + 3600)));
    // The ID matches nothing, but the call still drops by age: "old" is 3600 seconds old and goes,
    // while "future" is 6400 seconds ahead and stays.
    book.cleaned("missing", Date(t0.timeIntervalSinceReferenceDate() + 3600));
    EXPECT_EQ(ids(book), std::vector<std::string>{"future"});
}

TEST(CleanupScanLedger, CleanedForgetsSharedAndOverlappingScans) {
    struct Case {
        const char* label;
        std::string cleaned;
        std::vector<std::string> kept;
    };
    // Cleaning removes more than the named scan. Cleaning "junk" also drops "trash", which shares
    // the trash bins, and cleaning "dupes" drops "old" although they share no category, because
    // those two kinds can cover the same files. An unknown ID drops nothing.
    const std::vector<Case> cases{
        {"junk shares a category", "junk", {"dupes", "old", "apps"}},
        {"overlapping clean", "dupes", {"junk", "trash", "apps"}},
        {"unknown id", "none", {"junk", "trash", "dupes", "old", "apps"}},
        {"apps", "apps", {"junk", "trash", "dupes", "old"}},
    };
    for (const auto& c : cases) {
        auto book = ledger();
        book.record(scanOf("junk", {C::systemJunk, C::trashBins}), t0);
        book.record(scanOf("trash", {C::trashBins}), t0);
        book.record(scanOf("dupes", {C::duplicates}), t0);
        book.record(scanOf("old", {C::largeOldFiles}), t0);
        book.record(scanOf("apps", {C::uninstaller}), t0);
        // Uses the recording time, so no entry is lost to age and the rows show the effect of
        // overlap alone.
        book.cleaned(c.cleaned, t0);
        auto kept = ids(book);
        auto expected = c.kept;
        std::ranges::sort(kept);
        std::ranges::sort(expected);
        EXPECT_EQ(kept, expected) << c.label;
    }
}

TEST(CleanupScanLedger, ForgetLetGoAsksEachIDOnceWithTheLedgerUnlocked) {
    auto book = ledger();
    book.record(scanOf("a", {C::duplicates}), t0);
    book.record(scanOf("b", {C::trashBins}), t0);
    std::vector<std::string> asked;
    // Returning true means the host has let go of that scan, and the ledger forgets it.
    book.forgetLetGo([&](const std::string& id) {
        asked.push_back(id);
        // The ledger is free while the host answers.
        book.record(scanOf("c", {C::purgeableSpace}), t0);
        return id == "b";
    });
    // Scan "c" is added during the first question yet is not asked about, so the list of IDs is
    // taken before the questions start. It also survives at the end.
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ids(book), (std::vector<std::string>{"a", "c"}));
}

// Holds one predicate open while four threads write. If the ledger kept its lock during the
// predicate, the writers could not finish and the test would hang rather than fail.
TEST(CleanupScanLedger, ConcurrentRecordRefreshAndSlowPredicate) {
    auto book = ledger();
    book.record(scanOf("slow", {C::duplicates}), t0);
    std::mutex mutex;
    std::condition_variable changed;
    bool asked = false;
    bool others = false;
    std::thread forget([&] {
        book.forgetLetGo([&](const std::string&) {
            std::unique_lock lock(mutex);
            asked = true;
            changed.notify_all();
            // Waits until the writers are done. Waiting releases the mutex, which lets the main
            // thread see that the question was asked, and the condition covers early or spurious
            // wake-ups.
            changed.wait(lock, [&] { return others; });
            return true;
        });
    });
    {
        // Makes sure the predicate is running before a writer starts; otherwise the writes might
        // all happen too early to prove anything.
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return asked; });
    }
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i) {
        writers.emplace_back([&, i] {
            for (int n = 0; n < 50; ++n) {
                // The four writers scan the same scope, so they keep replacing one another under a
                // single key.
                book.record(scanOf("w" + std::to_string(i), {C::trashBins}, n, 0), t0);
                book.refresh(scanOf("w" + std::to_string(i), {C::trashBins}, n + 1, 1));
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    {
        // Set under the mutex so the waiting thread cannot check the flag, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(mutex);
        others = true;
    }
    changed.notify_all();
    // The answer takes effect after the predicate returns, so the ledger is read once this thread
    // has ended.
    forget.join();
    const auto remaining = ids(book);
    // One entry is left, from whichever writer recorded last. Which of the four it is depends on
    // timing, so the test checks just that it is not "slow".
    ASSERT_EQ(remaining.size(), 1U);
    EXPECT_NE(remaining.front(), "slow");
}
