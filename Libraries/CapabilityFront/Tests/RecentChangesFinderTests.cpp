/*
 * Checks how an overview of folders and their activity is turned into the list of recently written
 * ones. The finder ranks folders by bytes written, lists up to ten, folds the rest into a count
 * and a sum, and then describes each listed folder by its kind, owner, quiet days and related
 * tools. The fixed time overviewNow is passed in as the present, so ages and observed days come
 * out the same on each run.
 */
#include "FolderEngineFixtures.hpp"

#include <CapabilityFront/FolderIntelligenceEngine/RecentChangesFinder.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CapabilityFront;
using namespace FolderEngineFixtures;

// Gives 2 writes and 1 delete besides the bytes. The name falls back to the id, and the parent's
// name is derived from the id so that a test can tell whose parent was shown.
Folder written(std::string id, std::int64_t bytes, std::string name = "") {
    Folder folder;
    folder.id = id;
    folder.name = name.empty() ? id : name;
    folder.parentName = "in " + id;
    folder.activity = window(3, 2, 1, bytes);
    return folder;
}

// Bytes written decide, not the number of events: 500 writes and 20 deletes with 0 bytes leave the
// list and the totals empty.
TEST(RecentChangesFinder, NothingWritten) {
    Folder busy;
    busy.activity = window(900, 500, 20, 0); // writes and deletes but no bytes
    const auto changes = RecentChangesFinder::find(overview({busy}), 30, overviewNow);
    EXPECT_EQ(changes, RecentChanges(30, {}, 0, 0, 0, 0, 5'000'000, 12'345, 60, "about 2 months"));
}

TEST(RecentChangesFinder, ListsTenMostWrittenInOverviewOrderForTies) {
    std::vector<Folder> folders;
    for (int index = 0; index < 11; ++index) {
        // Even indexes get 100 bytes and odd ones 101, so each value has five ties; f10 gets 7 and
        // is the one that drops off the list.
        folders.push_back(written("f" + std::to_string(index), index == 10 ? 7 : 100 + index % 2));
    }
    const auto changes = RecentChangesFinder::find(overview(folders), 7, overviewNow);
    ASSERT_EQ(changes.folders().size(), 10u);
    // f1, f3, ... (101 bytes) before f0, f2, ... (100 bytes), each in overview order.
    EXPECT_EQ(changes.folders()[0].folderID(), "f1");
    EXPECT_EQ(changes.folders()[1].folderID(), "f3");
    // The five folders with 101 bytes fill places 0 to 4, so the first one with 100 comes here.
    EXPECT_EQ(changes.folders()[5].folderID(), "f0");
    EXPECT_EQ(changes.otherCount(), 1);
    EXPECT_EQ(changes.otherBytesWritten(), 7);
    EXPECT_EQ(changes.totalCount(), 11);
    // The total includes the folder that isn't listed: 505 + 500 + 7 = 1012.
    EXPECT_EQ(changes.totalBytesWritten(), 5 * 101 + 5 * 100 + 7);
    EXPECT_EQ(changes.days(), 7);
}

// A parent's name is added where two listed folders share a name. The two spellings of "Café", one
// with a single character and one with a combining accent, must count as the same name although
// their bytes differ.
TEST(RecentChangesFinder, ParentNamesForNamesSharedAmongTheListed) {
    std::vector<Folder> folders = {written("a", 900, "Cache"), written("b", 800, "Caf\u00e9"),
                                   written("c", 700, "Cafe\u0301")};
    for (int index = 0; index < 7; ++index) {
        folders.push_back(written("x" + std::to_string(index), 500));
    }
    folders.push_back(written("late", 1, "Cache")); // the eleventh
    const auto changes = RecentChangesFinder::find(overview(folders), 7, overviewNow);
    // The other "Cache" is in eleventh place, so a reader of the list sees one of that name and
    // needs no parent.
    EXPECT_EQ(changes.folders()[0].parentName(), std::nullopt);
    EXPECT_EQ(changes.folders()[1].parentName(), "in b");
    EXPECT_EQ(changes.folders()[2].parentName(), "in c");

    // 600 bytes move this folder to fourth place, behind 900, 800 and 700 and ahead of the 500s.
    // Now both "Cache" folders are listed and both need their parents.
    folders.back().activity = window(1, 1, 0, 600); // overviewNow listed
    const auto both = RecentChangesFinder::find(overview(folders), 7, overviewNow);
    EXPECT_EQ(both.folders()[0].parentName(), "in a");
    EXPECT_EQ(both.folders()[3].parentName(), "in late");
}

TEST(RecentChangesFinder, DescribesEachListedFolder) {
    auto churn = written("churn", 50);
    churn.size = 2'000'000'000;
    churn.archetype = "cleanup_churn";
    // 36 hours are one and a half days and count as 1 quiet day.
    churn.newest = overviewNow.addingTimeInterval(-36 * 3600);
    churn.owner = Predicted::app("com.example.a", 0.5);
    auto future = written("future", 40);
    // A newest file dated an hour ahead must give 0 quiet days, not a negative number.
    future.newest = overviewNow.addingTimeInterval(3600);
    future.archetype = "config_store";
    auto odd = written("odd", 30);
    // The hyphen makes this an unknown archetype, so no kind is given. This folder also has no
    // newest date and no owner, which leaves those values empty instead of guessed.
    odd.archetype = "config-store";
    const auto changes = RecentChangesFinder::find(overview({churn, future, odd}), 7, overviewNow);
    const RecentFolder expected(
        "churn", "churn", std::nullopt, 50, 2, 1, 2'000'000'000, 1,
        "files that come and go, like caches and temporary files", Owner::app("com.example.a"),
        {RelatedTool(RelatedTool::Target::tool("scan_junk"), "holds files that come and go, like caches"),
         RelatedTool(RelatedTool::Target::module("Span View"), "see what inside takes the space")});
    EXPECT_EQ(changes.folders()[0], expected);
    EXPECT_EQ(changes.folders()[1].quietDays(), 0);
    EXPECT_EQ(changes.folders()[1].kind(), "app settings and data");
    EXPECT_EQ(changes.folders()[2].quietDays(), std::nullopt);
    EXPECT_EQ(changes.folders()[2].kind(), std::nullopt);
    EXPECT_EQ(changes.folders()[2].owner(), std::nullopt);
}

// Observed days are rounded down to whole days, so 29.9 gives 29 and falls short of the 30-day
// window, while exactly 30 covers it. A start in the future counts as 0 days. An unknown start
// gives no number and no claim that the window is cut short.
TEST(RecentChangesFinder, ObservedDaysAgainstTheWindow) {
    struct Case {
        std::optional<Date> observedSince;
        std::optional<std::ptrdiff_t> days;
        bool coversOnlyObservedDays;
    };
    const Case cases[] = {
        {daysAgo(12), 12, true},
        {daysAgo(30), 30, false},
        {daysAgo(29.9), 29, true},
        {std::nullopt, std::nullopt, false},
        {overviewNow.addingTimeInterval(day), 0, true},
    };
    for (const auto& c : cases) {
        const auto changes = RecentChangesFinder::find(overview({}, {}, c.observedSince), 30, overviewNow);
        EXPECT_EQ(changes.observedDays(), c.days);
        EXPECT_EQ(changes.observedWords().has_value(), c.days.has_value());
        EXPECT_EQ(changes.coversOnlyObservedDays(), c.coversOnlyObservedDays) << c.days.value_or(-1);
    }
}

} // namespace
