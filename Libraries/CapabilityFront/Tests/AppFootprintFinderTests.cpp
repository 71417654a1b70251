/*
 * Checks how AppFootprintFinder::find turns a folder overview into totals per owning app. Each
 * test builds folders with a predicted owner, wraps them with the overview fixture and compares
 * the resulting AppFootprint. The tests cover the confidence an owner needs, the naming of removed
 * apps, the limit of ten owners, their order and merging, and the folders shown for each. Folders
 * whose owner isn't sure enough are not dropped but summed in ownerNotSure, and those of the
 * system in macOS.
 */
#include "FolderEngineFixtures.hpp"

#include <CapabilityFront/FolderIntelligenceEngine/AppFootprintFinder.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace CapabilityFront;
using namespace FolderEngineFixtures;
using Kind = FootprintOwner::Kind;

// An empty name falls back to the ID, which keeps folder names distinct unless a test wants them
// shared. The parent name is derived from the ID, so "a1" gets "in a1" and an expected parent
// shows which folder it came from.
Folder owned(std::string id, std::int64_t size, Predicted owner, std::string name = "") {
    Folder folder;
    folder.id = id;
    folder.name = name.empty() ? id : name;
    folder.parentName = "in " + id;
    folder.size = size;
    folder.owner = std::move(owner);
    return folder;
}

TEST(AppFootprintFinder, EmptyOverview) {
    // With no folders the owners and totals are empty, yet the last two numbers are still there,
    // so they don't come from summing folders.
    EXPECT_EQ(AppFootprintFinder::find(overview({})),
              AppFootprint({}, 0, 0, FootprintTotal(0, 0), FootprintTotal(0, 0), 5'000'000, 12'345));
}

TEST(AppFootprintFinder, AcceptsOwnersAtTheirCutOffs) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::optional<Predicted> owner;
        const char* bucket; // "owner", "macOS" or "notSure"
    };
    // The cut-offs are inclusive: 0.95 for an installed app, 0.9 for a removed app or the system.
    // An app at 0.9 therefore isn't sure enough, though a removed one is. NaN compares false with
    // every number, so it lands in "notSure" as long as the check asks whether the score reaches
    // the cut-off, not whether it falls below.
    const Case cases[] = {
        {"app at 0.95", Predicted::app("a.b", 0.95), "owner"},
        {"app at 0.9499", Predicted::app("a.b", 0.9499), "notSure"},
        {"app at 0.9", Predicted::app("a.b", 0.9), "notSure"},
        {"app NaN", Predicted::app("a.b", nan), "notSure"},
        {"removed at 0.9", Predicted::removedApp("a.b", 0.9), "owner"},
        {"removed just below", Predicted::removedApp("a.b", 0.8999), "notSure"},
        {"system at 0.9", Predicted::system(0.9), "macOS"},
        {"system just below", Predicted::system(0.8999), "notSure"},
        {"system NaN", Predicted::system(nan), "notSure"},
        {"unknown", Predicted::unknown(), "notSure"},
        {"none", std::nullopt, "notSure"},
    };
    for (const auto& c : cases) {
        Folder folder;
        folder.size = 700;
        folder.owner = c.owner;
        const auto footprint = AppFootprintFinder::find(overview({folder}));
        const std::string bucket = c.bucket;
        // All three places are checked for each case, so a folder counted twice fails as well as
        // one put in the wrong place.
        EXPECT_EQ(footprint.owners().size(), bucket == "owner" ? 1u : 0u) << c.name;
        EXPECT_EQ(footprint.macOS(), bucket == "macOS" ? FootprintTotal(1, 700) : FootprintTotal(0, 0)) << c.name;
        EXPECT_EQ(footprint.ownerNotSure(), bucket == "notSure" ? FootprintTotal(1, 700) : FootprintTotal(0, 0))
            << c.name;
    }
}

TEST(AppFootprintFinder, RemovedAppNames) {
    // 127 + 1 + 127 = 255 characters is the longest key that still gives a name; the case with one
    // more "b" has 256 and gives none.
    const std::string longest = std::string(127, 'a') + "." + std::string(127, 'b');
    ASSERT_EQ(longest.size(), 255u);
    struct Case {
        std::string key;
        bool named;
    };
    // The accepted keys have at least two parts joined by dots, none of them empty, made of ASCII
    // letters, digits, "-" and "_". The accented letter, the space and the slash each rule a key
    // out.
    const Case cases[] = {
        {"alpha.beta", true}, {"alpha.beta-2_x", true}, {"A.B.C9", true},
        {"alpha", false},     {"alpha..beta", false},   {".alpha", false},
        {"alpha.", false},    {"alpha.be ta", false},   {"alph\u00e4.beta", false},
        {"", false},          {longest, true},          {longest + "b", false},
        {"a/b.c", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppFootprintFinder::removedAppName(c.key), c.named ? std::optional(c.key) : std::nullopt) << c.key;
    }
    // A key that gives no name still makes an owner; its kind just carries nullopt in the place of
    // the name.
    const auto footprint = AppFootprintFinder::find(overview({owned("f", 10, Predicted::removedApp("alpha", 1))}));
    ASSERT_EQ(footprint.owners().size(), 1u);
    EXPECT_EQ(footprint.owners()[0].kind(), Kind::removedApp("alpha", std::nullopt));
}

TEST(AppFootprintFinder, KeepsTenOwnersLargestFirst) {
    // Ten owners fit exactly and leave a rest of 0. With twelve, the sizes run from 1,000 down to
    // 989, so the two smallest, 990 and 989, go into the rest as 1,979 bytes.
    for (const int owners : {10, 12}) {
        std::vector<Folder> folders;
        for (int index = 0; index < owners; ++index) {
            folders.push_back(
                owned("f" + std::to_string(index), 1'000 - index, Predicted::app("app." + std::to_string(index), 1)));
        }
        const auto footprint = AppFootprintFinder::find(overview(folders));
        EXPECT_EQ(footprint.owners().size(), 10u);
        EXPECT_EQ(footprint.otherOwnerCount(), owners - 10);
        EXPECT_EQ(footprint.otherOwnerSizeBytes(), owners == 12 ? 989 + 990 : 0);
        EXPECT_EQ(footprint.owners()[0].kind(), Kind::installedApp("app.0"));
    }
}

TEST(AppFootprintFinder, OrdersEqualSizesByIdentifierAndKeepsInstalledAndRemovedApart) {
    // Owners are ordered by size, then by identifier, then installed before removed, so com.a
    // leads the three with 500 bytes and the two com.b owners follow, kept apart by kind. The two
    // spellings of the accented identifier become one owner of 300 + 100 = 400 bytes in 2 folders.
    const auto footprint = AppFootprintFinder::find(overview({
        owned("1", 500, Predicted::removedApp("com.b", 1)), owned("2", 500, Predicted::app("com.b", 1)),
        owned("3", 500, Predicted::app("com.a", 1)), owned("4", 300, Predicted::app("caf\u00e9.app", 1)),
        owned("5", 100, Predicted::app("cafe\u0301.app", 1)), // the same identifier, decomposed
    }));
    ASSERT_EQ(footprint.owners().size(), 4u);
    EXPECT_EQ(footprint.owners()[0].kind(), Kind::installedApp("com.a"));
    EXPECT_EQ(footprint.owners()[1].kind(), Kind::installedApp("com.b"));
    EXPECT_EQ(footprint.owners()[2].kind(), Kind::removedApp("com.b", "com.b"));
    EXPECT_EQ(footprint.owners()[3].sizeBytes(), 400);
    EXPECT_EQ(footprint.owners()[3].folderCount(), 2);
    EXPECT_TRUE(footprint.owners()[1].relatedTools().empty());
    EXPECT_EQ(footprint.owners()[2].relatedTools(),
              std::vector<RelatedTool>{
                  RelatedTool(RelatedTool::Target::tool("scan_app_leftovers"), "may be left by a removed app")});
}

TEST(AppFootprintFinder, ShowsThreeFoldersWithSharedNamesAndAllActivity) {
    // Only the three largest folders are shown, so this one isn't, but it still counts: it brings
    // com.a to 40 + 30 + 20 + 10 = 100 bytes and, being active more recently than a1, sets the
    // owner's last activity.
    auto fourth = owned("a4", 10, Predicted::app("com.a", 1), "Cache");
    fourth.lastActivity = daysAgo(1);
    auto first = owned("a1", 40, Predicted::app("com.a", 1), "Data");
    first.lastActivity = daysAgo(5);
    first.archetype = "config_store";
    auto other = owned("b1", 30, Predicted::app("com.b", 1), "Data");
    // Archetypes match by exact case: "config_store" gets a description, "Config_store" gets none.
    other.archetype = "Config_store";
    std::vector<Folder> folders = {first,
                                   other,
                                   owned("a2", 30, Predicted::app("com.a", 1), "Logs"),
                                   owned("a3", 20, Predicted::app("com.a", 1), "Prefs"),
                                   fourth,
                                   owned("b2", 10, Predicted::app("com.b", 1), "Prefs")};
    // Nine smaller owners; the last, beyond the tenth, shares the name "Logs".
    for (int index = 0; index < 8; ++index) {
        folders.push_back(owned("x" + std::to_string(index), 5, Predicted::app("x." + std::to_string(index), 1)));
    }
    folders.push_back(owned("late", 1, Predicted::app("z.late", 1), "Logs"));
    const auto footprint = AppFootprintFinder::find(overview(folders));
    ASSERT_EQ(footprint.owners().size(), 10u);
    const auto& a = footprint.owners()[0];
    EXPECT_EQ(a.folderCount(), 4);
    EXPECT_EQ(a.sizeBytes(), 100);
    EXPECT_EQ(a.lastActivityAt(), daysAgo(1));
    // A parent name is added only where shown folders share a name, across owners too: "Data" is
    // in a1 and b1, "Prefs" in a3 and b2. "Logs" gets none, because the other folder of that name
    // belongs to z.late, the eleventh owner, which falls into the rest.
    const std::vector<FootprintFolder> shown = {
        FootprintFolder("a1", "Data", "in a1", 40, "app settings and data"),
        FootprintFolder("a2", "Logs", std::nullopt, 30, std::nullopt),
        FootprintFolder("a3", "Prefs", "in a3", 20, std::nullopt),
    };
    EXPECT_EQ(a.largestFolders(), shown);
    const auto& b = footprint.owners()[1];
    EXPECT_EQ(b.lastActivityAt(), std::nullopt);
    EXPECT_EQ(b.largestFolders(),
              (std::vector<FootprintFolder>{FootprintFolder("b1", "Data", "in b1", 30, std::nullopt),
                                            FootprintFolder("b2", "Prefs", "in b2", 10, std::nullopt)}));
    EXPECT_EQ(footprint.otherOwnerCount(), 1);
    EXPECT_EQ(footprint.otherOwnerSizeBytes(), 1);
}

} // namespace
