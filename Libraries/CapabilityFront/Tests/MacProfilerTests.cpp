/*
 * Checks how MacProfiler turns a folder overview into a profile: which key a folder is grouped
 * under, how groups, folders and apps are ordered and cut to a limit, and how ages become words.
 * The tests build plain Folder and Parent values, wrap them with overview() and pass the result to
 * profile, folders or leafFolders. Ages are measured against the fixed overviewNow, so results
 * don't depend on the day of the run. Key and id lists are compared in order, which makes the
 * sorting part of what is checked.
 */
#include "FolderEngineFixtures.hpp"

#include <CapabilityFront/FolderIntelligenceEngine/DormantSpaceFinder.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/MacProfiler.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CapabilityFront;
using namespace FolderEngineFixtures;
using Grouping = MacProfile::Grouping;

// The id doubles as the name, and the newest file is three days old, recent enough that these
// folders stay out of the dormant group. Without an archetype the folder's kind counts as not
// known.
Folder sized(std::string id, std::int64_t size, std::optional<std::string> archetype = std::nullopt) {
    Folder folder;
    folder.id = id;
    folder.name = id;
    folder.size = size;
    folder.archetype = std::move(archetype);
    folder.newest = daysAgo(3);
    return folder;
}

std::vector<std::string> keys(const MacProfile& profile) {
    std::vector<std::string> result;
    for (const auto& group : profile.groups()) {
        result.push_back(group.key());
    }
    return result;
}

std::vector<std::string> ids(const std::vector<OverviewFolder>& folders) {
    std::vector<std::string> result;
    for (const auto& folder : folders) {
        result.push_back(folder.folderID());
    }
    return result;
}

TEST(MacProfiler, EmptyOverview) {
    const auto o = overview({}, {}, std::nullopt);
    // With no folders there is no known archetype, so the grouping is by file type. The dormant
    // part must equal what DormantSpaceFinder returns for the same overview, second argument and
    // time.
    EXPECT_EQ(MacProfiler::profile(o, 500'000'000, overviewNow),
              MacProfile(Grouping::fileType, {}, 0, 0, {}, 0, 0, noFiles(), std::nullopt, 5'000'000, 700, 12'345,
                         std::nullopt, std::nullopt, DormantSpaceFinder::find(o, 500'000'000, overviewNow)));
}

TEST(MacProfiler, GroupsByKindOnceOneFolderHasAKnownArchetype) {
    std::vector<Folder> folders;
    for (int index = 0; index < 100; ++index) {
        folders.push_back(sized("plain" + std::to_string(index), 10));
    }
    // Replaces one plain folder instead of adding one, which leaves 99 of unknown kind, one
    // dormant and, after the next line, one warm.
    folders[7] = dormantFolder("old", 10);
    folders.push_back(sized("warm", 10, "warm_regular"));
    const auto profile = MacProfiler::profile(overview(folders), 0, overviewNow);
    EXPECT_EQ(profile.grouping(), Grouping::folderKind);
    // Sizes are 99 * 10 = 990 for unknown and 10 for each of the others; that tie is settled by
    // key, so dormant_store precedes warm_regular.
    EXPECT_EQ(keys(profile), (std::vector<std::string>{"unknown", "dormant_store", "warm_regular"}));
    EXPECT_EQ(profile.groups()[0].words(), "kind not known");
    EXPECT_EQ(profile.groups()[0].folderCount(), 99);
    // A group lists at most ten folders, while folderCount still gives the full 99.
    EXPECT_EQ(profile.groups()[0].folders().size(), 10u);

    // Archetypes match by exact case. The dormant folder is still in the overview, so a dormant
    // folder like this one isn't enough to switch the grouping to folder kinds.
    folders.back().archetype = "warm_Regular";
    EXPECT_EQ(MacProfiler::profile(overview(folders), 0, overviewNow).grouping(), Grouping::fileType);
}

TEST(MacProfiler, FileTypeGroups) {
    auto images = sized("images", 30);
    // Two counts of 4 tie for the largest, and the folder goes to media_image.
    images.types = FileTypeCounts(0, 0, 4, 4, 0, 0, 0, 0, 0, 1);
    auto docs = sized("docs", 20);
    docs.types = FileTypeCounts(0, 3, 0, 0, 0, 0, 0, 0, 0, 0);
    const auto profile = MacProfiler::profile(overview({images, docs, sized("empty", 10)}), 0, overviewNow);
    EXPECT_EQ(profile.grouping(), Grouping::fileType);
    EXPECT_EQ(keys(profile), (std::vector<std::string>{"media_image", "document", "unknown"}));
    EXPECT_EQ(profile.groups()[0].words(), "images");
    EXPECT_EQ(profile.groups()[2].words(), "type not known");
    EXPECT_EQ(profile.fileTypes(), FileTypeCounts(0, 3, 4, 4, 0, 0, 0, 0, 0, 1));
    // The sums hold 4 + 4 + 3 + 1 = 12 files: 4/12 is 33% and 3/12 is 25%. The remaining 1/12
    // isn't mentioned, as the words stop after three types.
    EXPECT_EQ(profile.typeWords(), "images (33% of files), videos (33%), documents (25%)");
}

TEST(MacProfiler, DormantFoldersGroupFirstAndListOnlyThroughTheirGroup) {
    // Dormancy is tested before the archetype: this folder is marked hot_workspace and still lands
    // in dormant_store, giving 500 + 300 = 800 bytes there and leaving 400 to "live".
    auto hot = dormantFolder("hot", 500);
    hot.archetype = "hot_workspace";
    const auto o = overview({hot, sized("live", 400, "hot_workspace"), dormantFolder("old", 300)});
    const auto profile = MacProfiler::profile(o, 0, overviewNow);
    ASSERT_EQ(keys(profile), (std::vector<std::string>{"dormant_store", "hot_workspace"}));
    const auto& dormant = profile.groups()[0];
    EXPECT_EQ(dormant.words(), "stored files that rarely change");
    EXPECT_EQ(dormant.sizeBytes(), 800);
    EXPECT_EQ(dormant.folderCount(), 2);
    // The dormant group carries totals but no folder list; its members come from profile.dormant()
    // or from folders("dormant_store", ...).
    EXPECT_TRUE(dormant.folders().empty());
    EXPECT_EQ(profile.dormant().totalCount(), 2);
    EXPECT_EQ(ids(MacProfiler::folders("dormant_store", o, overviewNow)), (std::vector<std::string>{"hot", "old"}));
    EXPECT_EQ(ids(MacProfiler::folders("hot_workspace", o, overviewNow)), std::vector<std::string>{"live"});
    // This key belongs to the file type grouping, while this overview groups by kind, so it
    // matches nothing.
    EXPECT_TRUE(MacProfiler::folders("media_image", o, overviewNow).empty());
}

TEST(MacProfiler, KeepsTenGroupsLargestFirstWithTiesByKey) {
    // Under file types, the ten buckets and "unknown" make eleven groups.
    std::vector<Folder> folders;
    // Bucket 10 sets no count and so becomes "unknown". Sizes run from 100 to 110, which puts
    // "unknown" first and pushes t0, with 100 bytes, out of the ten and into the "other" totals.
    for (int bucket = 0; bucket < 11; ++bucket) {
        std::ptrdiff_t c[10] = {};
        if (bucket < 10) {
            c[bucket] = 1;
        }
        auto folder = sized("t" + std::to_string(bucket), 100 + bucket);
        folder.types = FileTypeCounts(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]);
        folders.push_back(folder);
    }
    const auto eleven = MacProfiler::profile(overview(folders), 0, overviewNow);
    EXPECT_EQ(eleven.groups().size(), 10u);
    EXPECT_EQ(eleven.groups()[0].key(), "unknown");
    EXPECT_EQ(eleven.otherGroupCount(), 1);
    EXPECT_EQ(eleven.otherGroupSizeBytes(), 100);
    // Dropping t0 leaves exactly ten groups, the limit itself, so nothing goes to "other".
    folders.erase(folders.begin());
    const auto ten = MacProfiler::profile(overview(folders), 0, overviewNow);
    EXPECT_EQ(ten.groups().size(), 10u);
    EXPECT_EQ(ten.otherGroupCount(), 0);
    EXPECT_EQ(ten.otherGroupSizeBytes(), 0);

    const auto tied =
        MacProfiler::profile(overview({sized("l", 50, "large_store"), sized("c", 50, "config_store")}), 0, overviewNow);
    EXPECT_EQ(keys(tied), (std::vector<std::string>{"config_store", "large_store"}));
}

TEST(MacProfiler, GroupFoldersAreTheTenLargestInOverviewOrderForTies) {
    std::vector<Folder> folders;
    for (int index = 0; index < 12; ++index) {
        // g4 and g9 share 999 and keep their overview order; the rest weigh their index, so g11 is
        // third and g0 and g1 fall outside the ten.
        folders.push_back(sized("g" + std::to_string(index), index == 4 || index == 9 ? 999 : index, "large_store"));
    }
    auto future = sized("future", 5, "config_store");
    // A newest date after the current time counts as 0 quiet days, not a negative number.
    future.newest = overviewNow.addingTimeInterval(60);
    auto recent = sized("recent", 4, "config_store");
    // Whole days are cut off, not rounded: 1.9 gives 1.
    recent.newest = daysAgo(1.9);
    // A folder's own owner is shown even at 0.1; the cut-off checked in the apps test applies to
    // the app totals.
    recent.owner = Predicted::app("com.example.a", 0.1);
    auto timeless = sized("timeless", 3, "config_store");
    timeless.newest.reset();
    folders.insert(folders.end(), {future, recent, timeless});
    const auto profile = MacProfiler::profile(overview(folders), 0, overviewNow);
    const auto& large = profile.groups()[0];
    ASSERT_EQ(large.folders().size(), 10u);
    EXPECT_EQ(large.folderCount(), 12);
    EXPECT_EQ(large.folders()[0].folderID(), "g4");
    EXPECT_EQ(large.folders()[1].folderID(), "g9");
    EXPECT_EQ(large.folders()[2].folderID(), "g11");
    const auto& config = profile.groups()[1].folders();
    EXPECT_EQ(config[0].quietDays(), 0);
    EXPECT_EQ(config[0].quietWords(), "about a day");
    EXPECT_EQ(config[1],
              MacProfile::GroupFolder("recent", "recent", "Home", 4, 1, "about a day", Owner::app("com.example.a")));
    EXPECT_EQ(config[2].quietDays(), std::nullopt);
    EXPECT_EQ(config[2].quietWords(), std::nullopt);
}

TEST(MacProfiler, AppsAtTheCutOffFiveLargestFirst) {
    std::vector<Folder> folders;
    const char* bundles[] = {"com.f", "com.e", "com.d", "com.c", "com.b", "com.a"};
    for (int index = 0; index < 6; ++index) {
        // Sizes are 100, 100, 48, 47, 46 and 45. The tie at 100 is settled by bundle id, com.e
        // before com.f, and com.a with 45 is the sixth app that goes to "other".
        auto folder = sized("a" + std::to_string(index), index < 2 ? 100 : 50 - index);
        folder.owner = Predicted::app(bundles[index], 0.95);
        folders.push_back(folder);
    }
    // Just below the 0.95 that counts, so its 1'000 bytes appear in neither the listed apps nor
    // the other-app total.
    auto almost = sized("almost", 1'000);
    almost.owner = Predicted::app("com.big", 0.9499);
    folders.push_back(almost);
    auto removed = sized("removed", 1'000);
    // A removed app is left out of the app totals even at 1.
    removed.owner = Predicted::removedApp("com.gone", 1);
    folders.push_back(removed);
    const auto profile = MacProfiler::profile(overview(folders), 0, overviewNow);
    ASSERT_EQ(profile.apps().size(), 5u);
    EXPECT_EQ(profile.apps()[0], MacProfile::AppSpace("com.e", 100, 1));
    EXPECT_EQ(profile.apps()[1], MacProfile::AppSpace("com.f", 100, 1));
    EXPECT_EQ(profile.apps()[4].bundleID(), "com.b");
    EXPECT_EQ(profile.otherAppCount(), 1);
    EXPECT_EQ(profile.otherAppSizeBytes(), 45);
    EXPECT_EQ(profile.groups()[0].folders()[0].owner(), Owner::app("com.big"));
}

TEST(MacProfiler, Observation) {
    const auto future = MacProfiler::profile(overview({}, {}, overviewNow.addingTimeInterval(day)), 0, overviewNow);
    EXPECT_EQ(future.observedDays(), 0);
    EXPECT_EQ(future.observedWords(), "about a day");
    // The day count is cut to 45, but the words use the uncut span: 45 / 7 is about 6.4 and would
    // give 6 weeks.
    const auto observed = MacProfiler::profile(overview({}, {}, daysAgo(45.5)), 0, overviewNow);
    EXPECT_EQ(observed.observedDays(), 45);
    EXPECT_EQ(observed.observedWords(), "about 7 weeks"); // 6.5 weeks: halves round away from zero
}

TEST(MacProfiler, LeafFoldersInsideFollowParentsAndStopOnCycles) {
    Parent top;
    top.id = "top";
    Parent mid;
    mid.id = "mid";
    mid.parentID = "top";
    Parent loopA;
    loopA.id = "loopA";
    loopA.parentID = "loopB";
    Parent loopB;
    loopB.id = "loopB";
    loopB.parentID = "loopA";
    // Had this entry replaced the first "mid", the link to "top" would be lost and "deep" would no
    // longer be found there.
    Parent shadow; // a repeated identifier: the first one wins
    shadow.id = "mid";
    auto deep = sized("deep", 1);
    deep.parentID = "mid";
    auto shallow = sized("shallow", 1);
    shallow.parentID = "top";
    auto looped = sized("looped", 1);
    looped.parentID = "loopA";
    auto orphan = sized("orphan", 1);
    orphan.parentID = "gone";
    auto child = sized("child", 1);
    child.parentID = "deep"; // reaches an overview folder through its parent link
    const auto o =
        overview({deep, shallow, looped, orphan, sized("loose", 1), child}, {top, mid, loopA, loopB, shadow});
    // "child" is missing here: its link leads to "deep", which is a folder and not a Parent entry,
    // so the walk upwards ends there.
    EXPECT_EQ(ids(MacProfiler::leafFolders("top", o)), (std::vector<std::string>{"deep", "shallow"}));
    EXPECT_EQ(ids(MacProfiler::leafFolders("mid", o)), std::vector<std::string>{"deep"});
    // Asking for a folder's own id returns that folder as well as those linked to it.
    EXPECT_EQ(ids(MacProfiler::leafFolders("deep", o)), (std::vector<std::string>{"deep", "child"}));
    EXPECT_EQ(ids(MacProfiler::leafFolders("elsewhere", o)), std::vector<std::string>{});
    // "looped" reaches loopB through loopA; the next step would be loopA again, where the walk has
    // to end.
    EXPECT_EQ(ids(MacProfiler::leafFolders("loopB", o)), std::vector<std::string>{"looped"});
}

TEST(MacProfiler, LeafFoldersCoveringExpandCollapsedParentsToTheirDormantChildren) {
    Parent parent;
    parent.childCount = 3;
    auto busy = sized("busy", 1);
    busy.parentID = "p";
    const auto o = overview({dormantFolder("c1", 10, "p"), dormantFolder("c2", 10, "p"), busy}, {parent});
    // "busy" is also a child of "p" but isn't dormant, so expanding the parent leaves it out.
    EXPECT_EQ(MacProfiler::leafFolders(std::vector<std::string>{"p"}, o, overviewNow),
              (MacProfiler::FolderIDs{"c1", "c2"}));
    // A folder named directly is kept whether dormant or not. The repeated "c1" and the one
    // brought in by "p" merge into one, and an unknown id adds nothing.
    EXPECT_EQ(MacProfiler::leafFolders(std::vector<std::string>{"c1", "c1", "busy", "p", "nothing"}, o, overviewNow),
              (MacProfiler::FolderIDs{"c1", "c2", "busy"}));
}

} // namespace
