/*
 * Checks how a profile of disk space by kind of folder or file type becomes text, a table and
 * structured output. The rendering tests pass hand-built MacProfile values straight to the
 * handler's answer, text, table and document methods, so they need no index. The handler tests go
 * through a whole tool call over a fake reader, and there the shared Host also records name
 * lookups and clock reads.
 */
#include "OverviewHandlerFixtures.hpp"

#include <CapabilityFront/Folders/MacProfileHandler.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace OverviewHandlerFixtures;
using AgentAbilitiesCore::ProfileToolOutput;
using Grouping = MacProfile::Grouping;
using FolderInsightServiceAPI::FileTypeCounts;

// The reader is a parameter of its own, so the shared failure checks can put in one that is
// missing or fails, while the app name and clock still come from the host.
MacProfileHandler profileHandler(const Host& host, MacProfileHandler::Reader reader, bool showsTable = true) {
    return MacProfileHandler(std::move(reader), host.appName(), showsTable, host.clock());
}

MacProfileHandler profileHandler(const Host& host, bool showsTable = true) {
    return profileHandler(host, host.reader, showsTable);
}

DormantSpace noDormant() {
    return DormantSpace({}, 0, 0, 0, 0, 0, 0, std::nullopt, std::nullopt);
}

// The fallback grouping by file type with no groups, apps or files. Only the uncounted bytes vary,
// because they alone decide whether the "Not counted" line appears.
MacProfile emptyProfile(std::int64_t uncounted) {
    return MacProfile(Grouping::fileType, {}, 0, 0, {}, 0, 0, FolderEngineFixtures::noFiles(), std::nullopt, 0, 0,
                      uncounted, std::nullopt, std::nullopt, noDormant());
}

// Renderings of hand-built engine results.

TEST(MacProfileRendering, Goldens) {
    const Host host;
    const auto tool = profileHandler(host);
    expectGolden<ProfileToolOutput>("profile_empty.txt", tool.answer(emptyProfile(0), {}));

    using GroupFolder = MacProfile::GroupFolder;
    // Names holding quotation marks test the quoting, and the owners cover a known app, an app
    // without a name, a removed app, macOS and none. The first group has 2'534 folders but lists
    // four. The dormant totals add up: 9 GB and 600 MB listed, plus 510 MB in 1 more folder, make
    // 10.11 GB in 3 folders.
    const MacProfile byKind(
        Grouping::folderKind,
        {MacProfile::SpaceGroup(
             "dev_build", "build output (caches)", 60'000'000'000, 2'534,
             {GroupFolder("f_1", "DerivedData", "~", 40'000'000'000, 3, std::string("3 days"),
                          Owner::app("com.example.ide")),
              GroupFolder("f_2", "build \"x\"", "Projects", 20'000'000'000, std::nullopt, std::nullopt,
                          Owner::removedApp()),
              GroupFolder("f_3", "System", "Library", 1'000, 0, std::string("less than a day"), Owner::macOS()),
              GroupFolder("f_4", "Mine", "Library", 500, std::nullopt, std::nullopt, Owner::app("com.unknown"))}),
         MacProfile::SpaceGroup("dormant_store", "stored files that rarely change", 9'000'000'000, 1, {}),
         MacProfile::SpaceGroup(
             "media_video", "videos", 50'000, 1,
             {GroupFolder("f_5", "Clips", "Movies", 50'000, 12, std::string("12 days"), std::nullopt)})},
        2, 3'000'000'000,
        {MacProfile::AppSpace("com.example.ide", 40'000'000'000, 1), MacProfile::AppSpace("com.unknown", 500, 1)}, 1,
        7'000, FileTypeCounts(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), std::string("code (40% of files), images (20%)"),
        50'000'000'000, 1'234'567, 0, 75, std::string("about 2 months"),
        DormantSpace(
            {DormantFolder("f_9", "Archive", std::string("Old"), 9'000'000'000, 20, 400, "about a year", std::nullopt,
                           Owner::removedApp(), Confidence::sure, {}, DormantFolder::Subfolders(3, 12)),
             DormantFolder("f_8", "Backups", std::nullopt, 600'000'000, 2, 200, "about 7 months", std::nullopt,
                           Owner::app("com.example.ide"), Confidence::sure, {}, std::nullopt)},
            1, 510'000'000, 3, 10'110'000'000, 0, 0, std::nullopt, std::nullopt));
    // Only com.example.ide gets a name, so com.unknown has to be rendered without one.
    expectGolden<ProfileToolOutput>("profile_by_kind.txt", tool.answer(byKind, {{"com.example.ide", "IDE \"Pro\""}}));

    // The covered size is 0 although the groups hold bytes, so this also covers shares that have
    // nothing to be divided by. The 4 GB are uncounted space.
    const MacProfile byType(Grouping::fileType,
                            {MacProfile::SpaceGroup("media_image", "images", 3'000, 2,
                                                    {GroupFolder("f_1", "Photos", "Pictures", 2'000, 1,
                                                                 std::string("1 day"), std::nullopt)}),
                             MacProfile::SpaceGroup("unknown", "type not known", 1'000, 1, {})},
                            0, 0, {}, 3, 900, FileTypeCounts(0, 0, 7, 0, 0, 0, 0, 0, 0, 1), std::nullopt, 0, 0,
                            4'000'000'000, std::nullopt, std::nullopt, noDormant());
    expectGolden<ProfileToolOutput>("profile_by_type.txt", tool.answer(byType, {}));
}

TEST(MacProfileRendering, ShareOfCoveredSize) {
    const Host host;
    // Shares are taken of the covered 2'500 bytes: 3'000 would be 120% and is capped at 100%,
    // 1'250 is 50%, 12 is 0.48% and rounds to 0%, and the 24 bytes of the one remaining group are
    // 0.96% and round to 1%.
    const MacProfile profile(Grouping::folderKind,
                             {MacProfile::SpaceGroup("a", "above", 3'000, 1, {}),
                              MacProfile::SpaceGroup("b", "half", 1'250, 1, {}),
                              MacProfile::SpaceGroup("c", "tiny", 12, 1, {})},
                             1, 24, {}, 0, 0, FolderEngineFixtures::noFiles(), std::nullopt, 2'500, 10, 0, std::nullopt,
                             std::nullopt, noDormant());
    // Units are decimal, and 1'250 bytes show as 1.2 KB. The row for the remaining groups has a
    // dash for folders, since only their number and size are known.
    EXPECT_EQ(MacProfileHandler::table(profile), "| Kind of folder | Size | Folders | Share |\n"
                                                 "| --- | --- | --- | --- |\n"
                                                 "| above | 3.0 KB | 1 | 100% |\n"
                                                 "| half | 1.2 KB | 1 | 50% |\n"
                                                 "| tiny | 12 B | 1 | 0% |\n"
                                                 "| 1 more | 24 B | - | 1% |");
    // The structured output must carry the same capped and rounded shares as the table.
    const auto document = MacProfileHandler::document(profile, {});
    EXPECT_EQ(document.groups[0].sharePercent, 100);
    EXPECT_EQ(document.groups[1].sharePercent, 50);
    // With tables off, the same groups are written as one sentence, in which the remaining groups
    // get no share.
    const auto text = profileHandler(host, false).text(profile, {});
    EXPECT_NE(text.find("Space by kind of folder: above 3.0 KB in 1 folder (100%); half 1.2 KB in 1 folder (50%); "
                        "tiny 12 B in 1 folder (0%); 1 more 24 B.\n"),
              std::string::npos)
        << text;
    // No group lists folders: no heading either.
    EXPECT_EQ(text.find("The largest folders of each group"), std::string::npos) << text;
}

TEST(MacProfileRendering, EmptyWithoutTablesIsFiveLinesAndUncountedMakesSix) {
    const Host host;
    const auto out = outputAs<ProfileToolOutput>(profileHandler(host, false).answer(emptyProfile(0), {}));
    EXPECT_EQ(out.text, "Covered: 0 B in 0 files.\n"
                        "This covers the home folder only: no cloud folders, Mail or Messages.\n"
                        "No folder has a prediction yet, so space is by each folder's main file type: no folders.\n"
                        "Apps that own the most space: none known surely enough to name.\n"
                        "Main file types: none named.");
    // With tables off there is no separate display version, only the text.
    EXPECT_EQ(out.display, std::nullopt);
    // A single uncounted byte is enough to add the line, and it comes second, right after the
    // covered total.
    const auto text = profileHandler(host, false).text(emptyProfile(1), {});
    EXPECT_TRUE(text.starts_with("Covered: 0 B in 0 files.\nNot counted: 1 B in protected folders; counting them "
                                 "needs Full Disk Access.\nThis covers"))
        << text;
}

// The handler over the fake reader.

TEST(MacProfileHandler, UnavailableReader) {
    // The check builds the handler itself, with a reader of its choice. The lambda selects the
    // overload that takes a reader and fills in the default for tables; the bare function name is
    // overloaded and could do neither.
    expectUnavailable([](const Host& host, MacProfileHandler::Reader reader) { return profileHandler(host, reader); });
}

TEST(MacProfileHandler, ReadFailure) {
    expectReadFailure([](const Host& host, MacProfileHandler::Reader reader) { return profileHandler(host, reader); });
}

TEST(MacProfileHandler, OneLookupForAnAppMetInAGroupADormantFolderAndTheApps) {
    using namespace FolderEngineFixtures;
    Host host;
    // This folder goes to the dormant list, as 600 MB is above the 500 MB the text names. The two
    // below had changes a day ago and stay out of it.
    auto old = dormantFolder("old", 600'000'000);
    old.owner = Predicted::app("com.example.app", 0.99);
    auto live = named("live", "Live", 1'000);
    live.newest = daysAgo(1);
    live.owner = Predicted::app("com.example.app", 0.99);
    // This owner has no entry in the host's names, so it appears as "an app", and it is missing
    // from the apps that own the most space.
    auto other = named("other", "Other", 10);
    other.newest = daysAgo(1);
    other.owner = Predicted::app("com.example.nameless", 0.5);
    host.reader->overviewValue = overview({old, live, other});
    (*host.appNames)["com.example.app"] = "App";
    const auto out = outputAs<ProfileToolOutput>(
        callOverviewTool(profileHandler(host), {{"days", AgentAbilitiesCore::CapabilityJSON(3)}}));
    auto lookups = host.lookedUp();
    // Sorting makes the check independent of lookup order, while a repeated lookup would still
    // show as an extra entry. com.example.app owns two folders and is also in the list of apps,
    // yet is looked up once.
    std::ranges::sort(lookups);
    EXPECT_EQ(lookups, (std::vector<std::string>{"com.example.app", "com.example.nameless"}));
    // The reader is asked for 90 days even though the call passes 3.
    EXPECT_EQ(host.reader->overviewCalls(), (std::vector<FakeFolderIndexReader::OverviewCall>{{90, overviewNow}}));
    // The clock is read once, so every age in the answer is measured from the same moment.
    EXPECT_EQ(*host.nowCalls, 1);
    EXPECT_NE(out.text.find("owner: App"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("owner: an app"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("Dormant folders of 500.0 MB or more"), std::string::npos) << out.text;
    // Dormant and live folders count together: 600'000'000 and 1'000 bytes in 2 folders, shown as
    // 600.0 MB.
    EXPECT_NE(out.text.find("Apps that own the most space: \"App\" 600.0 MB in 2 folders."), std::string::npos)
        << out.text;
    ASSERT_EQ(out.structured.apps.size(), 1U);
    EXPECT_EQ(out.structured.apps[0].name, "App");
}

} // namespace
