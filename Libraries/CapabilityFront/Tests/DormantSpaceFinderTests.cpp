/*
 * Checks how DormantSpaceFinder picks out folders that have gone quiet, folds quiet children into
 * their parent, and sums the space they hold. Fixture folders and parents are gathered by
 * overview() and passed to find(), whose DormantSpace result is compared field by field. Some
 * tests call a single step instead: isDormant, dormantParents, collapsedParents or dormantFolder.
 * Ages are measured back from overviewNow, which is also passed in as the current time, so the day
 * limits can be tested exactly.
 */
#include "FolderEngineFixtures.hpp"

#include <CapabilityFront/FolderIntelligenceEngine/DormantSpaceFinder.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace CapabilityFront;
using namespace FolderEngineFixtures;

// Starts from a folder that passes and changes one property per row, so a failing row points at
// one rule. The two age limits treat their edge differently: a newest file exactly 180 days old is
// old enough, while activity exactly 90 days ago is still too recent.
TEST(DormantSpaceFinder, DormantFolderTest) {
    struct Case {
        const char* name;
        Folder folder;
        std::int64_t minimum;
        bool dormant;
    };
    Folder recentFile = dormantFolder("a", 10);
    recentFile.newest = daysAgo(179);
    Folder exactly180 = dormantFolder("a", 10);
    exactly180.newest = daysAgo(180);
    Folder active90 = dormantFolder("a", 10);
    active90.lastActivity = daysAgo(90);
    Folder active90AndASecond = dormantFolder("a", 10);
    // One second past 90 days is enough, which shows the limit is compared at finer than whole-day
    // precision.
    active90AndASecond.lastActivity = daysAgo(90).addingTimeInterval(-1);
    Folder oneEvent = dormantFolder("a", 10);
    oneEvent.activity = window(1);
    Folder noFiles = dormantFolder("a", 10);
    noFiles.files = 0;
    // Without a newest file time the age can't be established, so the folder must not count as
    // dormant.
    Folder noNewest = dormantFolder("a", 10);
    noNewest.newest.reset();
    // The minimum is inclusive: size 10 passes a minimum of 10 and fails 11. Size 0 passes a
    // minimum of 0 as long as the folder has files, so emptiness is judged by file count and not
    // by bytes.
    const Case cases[] = {
        {"179 days", recentFile, 0, false},
        {"180 days", exactly180, 0, true},
        {"activity exactly 90 days ago", active90, 0, false},
        {"activity just over 90 days ago", active90AndASecond, 0, true},
        {"one event", oneEvent, 0, false},
        {"no files", noFiles, 0, false},
        {"no newest file time", noNewest, 0, false},
        {"below the minimum", dormantFolder("a", 10), 11, false},
        {"at the minimum", dormantFolder("a", 10), 10, true},
        {"empty but with files", dormantFolder("a", 0), 0, true},
    };
    for (const auto& c : cases) {
        // The row name is streamed into the failure message, since the line number is the same for
        // each row.
        EXPECT_EQ(DormantSpaceFinder::isDormant(c.folder.build(), c.minimum, overviewNow), c.dormant) << c.name;
    }
}

// A parent replaces its children in the list only if enough of them are dormant and its own files,
// events and activity are quiet too. Two of four is not enough, three of four is.
TEST(DormantSpaceFinder, ParentCollapsesWhenMostChildrenAreDormantAndItIsQuiet) {
    struct Case {
        const char* name;
        int dormantChildren;
        Parent parent;
        bool collapses;
    };
    Parent quiet;
    Parent ownFileRecent;
    ownFileRecent.ownNewest = daysAgo(100);
    Parent ownEvents;
    ownEvents.ownEvents = 1;
    Parent ownActivity;
    ownActivity.ownLastActivity = daysAgo(90);
    // Sits just inside both limits: own files at 180 days and own activity at 91 days still let
    // the parent collapse, whereas activity at 90 days in the row before blocks it.
    Parent oldOwnDates;
    oldOwnDates.ownNewest = daysAgo(180);
    oldOwnDates.ownLastActivity = daysAgo(91);
    const Case cases[] = {
        {"two of four", 2, quiet, false},
        {"three of four", 3, quiet, true},
        {"own file 100 days old", 3, ownFileRecent, false},
        {"own events", 3, ownEvents, false},
        {"own activity 90 days ago", 3, ownActivity, false},
        {"own dates old enough", 3, oldOwnDates, true},
    };
    for (const auto& c : cases) {
        std::vector<Folder> folders;
        for (int index = 0; index < c.dormantChildren; ++index) {
            // At 400,000 each, a child can't reach the 1,000,000 minimum alone, but three together
            // make 1,200,000. An entry in the result can therefore only come from a collapsed
            // parent.
            folders.push_back(dormantFolder("c" + std::to_string(index), 400'000, "p"));
        }
        // A child that isn't dormant. It counts among the parent's four subfolders, but its size
        // and files must stay out of the parent's sums.
        Folder active;
        active.id = "busy";
        active.parentID = "p";
        folders.push_back(active);
        const auto space = DormantSpaceFinder::find(overview(folders, {c.parent}), 1'000'000, overviewNow);
        if (c.collapses) {
            // ASSERT rather than EXPECT, because front() on an empty list is undefined behaviour.
            ASSERT_EQ(space.folders().size(), 1u) << c.name;
            const auto& parent = space.folders().front();
            EXPECT_EQ(parent.folderID(), "p");
            EXPECT_EQ(parent.name(), "Parent");
            EXPECT_EQ(parent.sizeBytes(), 1'200'000); // the dormant children only, above the minimum together
            EXPECT_EQ(parent.fileCount(), 30);
            EXPECT_EQ(parent.subfolders(), DormantFolder::Subfolders(3, 4));
        } else {
            // Each child alone is below the minimum.
            EXPECT_TRUE(space.folders().empty()) << c.name;
            EXPECT_EQ(space.totalCount(), 0) << c.name;
        }
    }
}

// Chain of outer, inner and leaf. The dormant leaf collapses into inner, but inner's collapse must
// not count as a dormant child of outer, or a whole tree could fold into its root.
TEST(DormantSpaceFinder, CollapsedParentsAreOneLevelOnly) {
    Parent inner;
    inner.id = "inner";
    inner.childCount = 1;
    inner.parentID = "outer";
    Parent outer;
    outer.id = "outer";
    outer.childCount = 1;
    const auto o = overview({dormantFolder("leaf", 10, "inner")}, {outer, inner});
    const auto pairs = DormantSpaceFinder::dormantParents(o, overviewNow);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first.folderID(), "inner");
    ASSERT_EQ(pairs[0].second.size(), 1u);
    EXPECT_EQ(pairs[0].second[0].folderID(), "leaf");
    // The same overview yields no collapsed parent when the second argument is empty.
    EXPECT_EQ(DormantSpaceFinder::collapsedParents(o, {}, overviewNow).size(), 0u);
}

// Runs on both sides of the list limit: ten candidates leave nothing over, and the eleventh is
// moved into the "other" count and size.
TEST(DormantSpaceFinder, ListsTenLargestAndSumsTheRest) {
    for (const int candidates : {10, 11}) {
        std::vector<Folder> folders;
        std::int64_t total = 0;
        for (int index = 0; index < candidates; ++index) {
            // Sizes fall from 1,000 by one, except that the last folder gets 5 and is the
            // smallest. With eleven candidates the listed ten sum to 9,955 and the rest is 5,
            // giving a total of 9,960.
            const std::int64_t size = index + 1 == candidates ? 5 : 1'000 - index;
            total += size;
            folders.push_back(dormantFolder("d" + std::to_string(index), size));
        }
        const auto space = DormantSpaceFinder::find(overview(folders), 0, overviewNow);
        EXPECT_EQ(space.folders().size(), 10u);
        EXPECT_EQ(space.otherCount(), candidates - 10);
        EXPECT_EQ(space.otherSizeBytes(), candidates == 11 ? 5 : 0);
        EXPECT_EQ(space.totalCount(), candidates);
        EXPECT_EQ(space.totalSizeBytes(), total);
        // Covered and uncounted sizes come from the overview and not from the candidates, so they
        // stay the same in both runs.
        EXPECT_EQ(space.coveredSizeBytes(), 5'000'000);
        EXPECT_EQ(space.uncountedSizeBytes(), 12'345);
    }
}

// The folder "lone" misses the minimum by one byte. The children of "p" are also below it, but the
// minimum is applied to their sum of 1,200,000. That ties with "big", and the parent must come
// first although "big" stands earlier in the input.
TEST(DormantSpaceFinder, MinimumAppliesToCandidatesAndTiesKeepParentsFirst) {
    Parent parent;
    parent.childCount = 3;
    const auto space = DormantSpaceFinder::find(
        overview({dormantFolder("lone", 999'999), dormantFolder("big", 1'200'000), dormantFolder("c1", 400'000, "p"),
                  dormantFolder("c2", 400'000, "p"), dormantFolder("c3", 400'000, "p")},
                 {parent}),
        1'000'000, overviewNow);
    ASSERT_EQ(space.folders().size(), 2u);
    EXPECT_EQ(space.folders()[0].folderID(), "p");
    EXPECT_EQ(space.folders()[1].folderID(), "big");
    EXPECT_EQ(space.totalCount(), 2);
    EXPECT_EQ(space.totalSizeBytes(), 2'400'000);
}

// A parent name is given only to tell apart listed folders that share a name. Sizes fall from
// 1,000 to 990, so index 10 is the one that drops off the list of ten.
TEST(DormantSpaceFinder, ParentNamesOnlyForNamesRepeatedAmongTheListed) {
    std::vector<Folder> folders;
    for (int index = 0; index < 11; ++index) {
        auto folder = dormantFolder("d" + std::to_string(index), 1'000 - index);
        folder.parentName = "Parent " + std::to_string(index);
        folders.push_back(folder);
    }
    folders[0].name = "Downloads";
    folders[3].name = "Downloads";
    // The two spellings differ in bytes but are canonically equivalent in Unicode, so a plain byte
    // comparison would miss the repetition and leave both without a parent name.
    folders[5].name = "Caf\u00e9";  // composed
    folders[6].name = "Cafe\u0301"; // decomposed: the same name
    folders[7].name = "Archive";
    folders[10].name = "Archive"; // beyond the tenth
    const auto space = DormantSpaceFinder::find(overview(folders), 0, overviewNow);
    ASSERT_EQ(space.folders().size(), 10u);
    EXPECT_EQ(space.folders()[0].parentName(), "Parent 0");
    EXPECT_EQ(space.folders()[3].parentName(), "Parent 3");
    EXPECT_EQ(space.folders()[5].parentName(), "Parent 5");
    EXPECT_EQ(space.folders()[6].parentName(), "Parent 6");
    // The other "Archive" is not listed, so this one is unique among the ten and needs no parent
    // name.
    EXPECT_EQ(space.folders()[7].parentName(), std::nullopt);
    EXPECT_EQ(space.folders()[1].parentName(), std::nullopt);
}

TEST(DormantSpaceFinder, ObservationAndConfidence) {
    struct Case {
        const char* name;
        std::optional<Date> observedSince;
        std::optional<std::ptrdiff_t> days;
        std::optional<std::string> words;
        Confidence confidence; // of a fresh folder whose coldness is 100 days
    };
    // A start in the future is clamped to 0 days rather than going negative, and part days are
    // dropped, so 40.5 becomes 40. The words round to the nearest week: 30 / 7 is about 4.3 and
    // gives 4, 40 / 7 is about 5.7 and gives 6.
    const Case cases[] = {
        {"never observed", std::nullopt, std::nullopt, std::nullopt, Confidence::fairlySure},
        {"observed from the future", overviewNow.addingTimeInterval(5 * day), 0, "about a day", Confidence::fairlySure},
        {"30 days", daysAgo(30), 30, "about 4 weeks", Confidence::fairlySure},
        {"40.5 days", daysAgo(40.5), 40, "about 6 weeks", Confidence::sure},
    };
    for (const auto& c : cases) {
        auto folder = dormantFolder("d", 10);
        folder.hasPrediction = true;
        // Kept at 100 days in each row, so only the length of observation changes the confidence:
        // 30 days is too short for "sure", 40 is enough.
        folder.coldness = 100 * day;
        const auto space = DormantSpaceFinder::find(overview({folder}, {}, c.observedSince), 0, overviewNow);
        EXPECT_EQ(space.observedDays(), c.days) << c.name;
        EXPECT_EQ(space.observedWords(), c.words) << c.name;
        ASSERT_EQ(space.folders().size(), 1u);
        EXPECT_EQ(space.folders()[0].confidence(), c.confidence) << c.name;
    }
}

// A collapsed parent takes a kind or owner only where its children agree. Here the archetypes
// differ, so there is no kind, while both name the same app, so the owner stays even though their
// probabilities are 0.2 and 0.99.
TEST(DormantSpaceFinder, CandidateSharesKindOwnerToolsAndTheLeastSureConfidence) {
    Parent parent;
    parent.childCount = 2;
    parent.ownNewest = daysAgo(190); // later than the children's files: the quiet span starts here
    auto churn = dormantFolder("c1", 2'000'000'000, "p");
    churn.archetype = "cleanup_churn";
    churn.coldness = 100 * day;
    churn.owner = Predicted::app("com.example.a", 0.2);
    auto store = dormantFolder("c2", 3'000'000'000, "p");
    store.archetype = "large_store";
    store.coldness = 10 * day;
    store.owner = Predicted::app("com.example.a", 0.99);
    const auto collapsed = DormantSpaceFinder::find(overview({store, churn}, {parent}), 0, overviewNow);
    ASSERT_EQ(collapsed.folders().size(), 1u);
    const auto& folder = collapsed.folders()[0];
    EXPECT_EQ(folder.kind(), std::nullopt);
    EXPECT_EQ(folder.owner(), Owner::app("com.example.a"));
    EXPECT_EQ(folder.confidence(), Confidence::unsure);
    // The children have been quiet for 200 days, but the parent's own newest file is 190 days old.
    // The latest date wins, since the quiet span can't begin before the last change.
    EXPECT_EQ(folder.quietDays(), 190);
    EXPECT_EQ(folder.quietWords(), "about 6 months");
    EXPECT_EQ(folder.relatedTools(), std::vector<RelatedTool>{RelatedTool(RelatedTool::Target::module("Span View"),
                                                                          "see what inside takes the space")});

    // Folders that all carry no archetype give no kind either; a single folder has no subfolders.
    const DormantSpaceFinder::Candidate single{std::nullopt, {dormantFolder("x", 10).build()}};
    const auto alone = DormantSpaceFinder::dormantFolder(single, true, overviewNow, 0);
    EXPECT_EQ(alone.kind(), std::nullopt);
    EXPECT_EQ(alone.parentName(), "Home");
    EXPECT_EQ(alone.subfolders(), std::nullopt);
    EXPECT_EQ(alone.quietDays(), 200);
    EXPECT_EQ(alone.confidence(), Confidence::fairlySure);
}

// With no folders the list, counts and sums are empty or zero, but the overview's covered and
// uncounted sizes and its 60 days of observation must still be reported.
TEST(DormantSpaceFinder, EmptyOverview) {
    const auto space = DormantSpaceFinder::find(overview({}), 0, overviewNow);
    EXPECT_EQ(space, DormantSpace({}, 0, 0, 0, 0, 5'000'000, 12'345, 60, "about 2 months"));
}

// Sums must stop at the 64-bit maximum, because signed overflow is undefined behaviour in C++ and
// could show up as a negative size.
TEST(DormantSpaceFinder, SumsHoldAtTheSixtyFourBitLimit) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* name;
        std::vector<std::int64_t> lone;
        /// Dormant children of one collapsing parent, each with this many files too.
        std::vector<std::int64_t> children;
        std::int64_t largest;
        std::int64_t other;
        std::int64_t total;
    };
    // The first row reaches the limit exactly, without clamping. In the third, ten of thirteen
    // folders are listed and three remain: max is odd, so two halves make max - 1 and the third
    // goes past the limit. That row's vector uses parentheses for thirteen equal values; braces
    // would make a list of two.
    const Case cases[] = {
        {"exactly the limit", {max - 1, 1}, {}, max - 1, 0, max},
        {"two at the limit", {max, max}, {}, max, 0, max},
        {"beyond the ten listed", std::vector<std::int64_t>(13, max / 2), {}, max / 2, max, max},
        {"one candidate's children", {}, {max / 2, max / 2, max / 2}, max, 0, max},
    };
    for (const Case& c : cases) {
        std::vector<Folder> folders;
        for (std::size_t index = 0; index < c.lone.size(); ++index) {
            folders.push_back(dormantFolder("d" + std::to_string(index), c.lone[index]));
        }
        for (std::size_t index = 0; index < c.children.size(); ++index) {
            Folder child = dormantFolder("c" + std::to_string(index), c.children[index], "p");
            // Uses the size as the file count as well, so the sum of files passes the limit along
            // with the sum of bytes.
            child.files = static_cast<std::ptrdiff_t>(c.children[index]);
            folders.push_back(child);
        }
        Parent parent;
        // Matches the number of dormant children, so the parent collapses and their sum is made
        // inside one candidate rather than across the list.
        parent.childCount = static_cast<std::ptrdiff_t>(c.children.size());
        const auto space = DormantSpaceFinder::find(
            overview(folders, c.children.empty() ? std::vector<Parent>{} : std::vector<Parent>{parent}), 0,
            overviewNow);
        ASSERT_FALSE(space.folders().empty()) << c.name;
        EXPECT_EQ(space.folders().front().sizeBytes(), c.largest) << c.name;
        EXPECT_EQ(space.otherSizeBytes(), c.other) << c.name;
        EXPECT_EQ(space.totalSizeBytes(), c.total) << c.name;
        if (!c.children.empty()) {
            EXPECT_EQ(space.folders().front().fileCount(), max) << c.name;
        }
    }
}

} // namespace
