/*
 * Checks how AppFootprintHandler turns an engine result into a text, a table and a structured
 * document. The first group builds AppFootprint values by hand and calls answer, table, names and
 * document directly; the second runs a whole call with a fake reader behind the handler. Rendering
 * takes app names as a map keyed by bundle identifier, which names fills beforehand from a lookup,
 * and an owner missing from the map goes by its own identifier. Host supplies the reader, the name
 * lookup and the clock, and lets a test see how they were used.
 */
#include "OverviewHandlerFixtures.hpp"

#include <CapabilityFront/Folders/AppFootprintHandler.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace OverviewHandlerFixtures;
using AgentAbilitiesCore::AppFootprintToolOutput;
using AgentAbilitiesCore::ToolHost;
using Kind = FootprintOwner::Kind;
using Target = RelatedTool::Target;

// The reader is a parameter of its own because the shared failure checks hand in one themselves;
// the overload below takes the one from host.
AppFootprintHandler footprintHandler(const Host& host, AppFootprintHandler::Reader reader, bool showsTable = true) {
    return AppFootprintHandler(std::move(reader), host.appName(), prefixed,
                               AgentAbilitiesCore::SparrowickCapabilityCatalog::v1(), showsTable, ToolHost::chat,
                               host.clock());
}

AppFootprintHandler footprintHandler(const Host& host, bool showsTable = true) {
    return footprintHandler(host, host.reader, showsTable);
}

// Sizes fall by 100 MB per index, from 5.0 GB at 0 to 4.4 GB at 6, so owners added by rising index
// are already largest first. Folder IDs are spaced by ten to stay unique: index 3 gives f_30 and
// f_31. The product index * 100'000'000 is computed in int, and with 32 bits that holds up to
// index 21.
FootprintOwner installed(int index) {
    return FootprintOwner(
        Kind::installedApp("com.example.app" + std::to_string(index)), 5'000'000'000 - index * 100'000'000, 2,
        FolderEngineFixtures::utc(2025, 3, 7),
        {FootprintFolder("f_" + std::to_string(10 * index), "Data", std::nullopt, 4'000'000'000, std::nullopt),
         FootprintFolder("f_" + std::to_string(10 * index + 1), "Cache", std::nullopt, 1'000'000,
                         std::string("a cache"))},
        {});
}

// Renderings of hand-built engine results.

TEST(AppFootprintRendering, Goldens) {
    const Host host;
    const auto tool = footprintHandler(host);
    // There is no owner here, but one of the totals still covers 3 folders, so the answer has
    // something to tell beyond an empty list.
    const AppFootprint none({}, 0, 0, FootprintTotal(0, 0), FootprintTotal(3, 1'500'000), 9'000'000'000, 0);
    expectGolden<AppFootprintToolOutput>("footprint_none.txt", tool.answer(none, {}));

    // The folder name holds double quotes and the app name below holds square brackets, so the
    // golden pins how such characters come out.
    const AppFootprint one({FootprintOwner(Kind::installedApp("com.example.photos"), 1'000'000'000, 1,
                                           FolderEngineFixtures::utc(2025, 3, 7),
                                           {FootprintFolder("f_12", "Library \"2024\"", std::string("Pictures"),
                                                            1'000'000'000, std::string("a photo library"))},
                                           {})},
                           0, 0, FootprintTotal(1, 40'000'000), FootprintTotal(1'204, 3'000'000'000), 80'000'000'000,
                           2'300'000'000);
    expectGolden<AppFootprintToolOutput>("footprint_one.txt",
                                         tool.answer(one, {{"com.example.photos", "Photos [Pro]"}}));

    // Seven installed apps, one more without activity and two removed ones make ten listed owners;
    // the 4 in the rest bring that to the fourteen of the golden's name. Sizes keep falling, from
    // 4.4 GB to 900, 800 and 700 MB, because a hand-built footprint doesn't go through the
    // finder's sorting.
    std::vector<FootprintOwner> owners;
    for (int index = 0; index < 7; ++index) {
        owners.push_back(installed(index));
    }
    // The host has no name for app 1: it goes by its bundle identifier.
    owners.emplace_back(
        Kind::installedApp("com.example.quiet"), 900'000'000, 1, std::nullopt,
        std::vector<FootprintFolder>{FootprintFolder("f_80", "Quiet", std::nullopt, 900'000'000, std::nullopt)},
        std::vector<RelatedTool>{});
    owners.emplace_back(
        Kind::removedApp("com.gone.named", std::string("com.gone.named")), 800'000'000, 1,
        FolderEngineFixtures::utc(2024, 12, 31),
        std::vector<FootprintFolder>{FootprintFolder("f_90", "Gone", std::nullopt, 800'000'000, std::nullopt)},
        std::vector<RelatedTool>{RelatedTool(Target::tool("scan_app_leftovers"), "leftovers")});
    // The name is nullopt because this identifier has a space and no dot, which the finder doesn't
    // accept as the name of a removed app.
    owners.emplace_back(
        Kind::removedApp("Some Owner", std::nullopt), 700'000'000, 1, std::nullopt,
        std::vector<FootprintFolder>{FootprintFolder("f_91", "Stuff", std::string("Old"), 700'000'000, std::nullopt)},
        std::vector<RelatedTool>{RelatedTool(Target::tool("scan_app_leftovers"), "leftovers"),
                                 RelatedTool(Target::tool("no_such_tool"), "not offered")});
    AppFootprintHandler::AppNames names;
    for (int index = 0; index < 7; ++index) {
        if (index != 1) {
            names.emplace("com.example.app" + std::to_string(index), "App " + std::to_string(index));
        }
    }
    const AppFootprint fourteen(owners, 4, 600'000'000, FootprintTotal(12, 20'000'000'000), FootprintTotal(0, 0),
                                200'000'000'000, 0);
    expectGolden<AppFootprintToolOutput>("footprint_fourteen.txt", tool.answer(fourteen, names));
}

TEST(AppFootprintRendering, RestRowSingularAndNoTableWithoutTables) {
    const Host host;
    // One owner is listed and one is in the rest. The rest is worded in the singular because its
    // count is 1, while the heading in the text counts both, 2 apps. Their total of 5,000,000,005
    // bytes shows as 5.0 GB.
    const AppFootprint some({installed(0)}, 1, 5, FootprintTotal(0, 0), FootprintTotal(0, 0), 0, 0);
    const auto withTable = footprintHandler(host).table(some, {});
    EXPECT_NE(withTable.find("\n| 1 more app | - | 5 B | - | - | - |\n"), std::string::npos) << withTable;
    // With tables off there is no display, so the text has to carry the list and the rest itself.
    const auto out = outputAs<AppFootprintToolOutput>(footprintHandler(host, false).answer(some, {}));
    EXPECT_EQ(out.display, std::nullopt);
    EXPECT_TRUE(out.text.starts_with("Only the apps Sparrowick is sure of are listed;")) << out.text;
    EXPECT_NE(out.text.find("\nApps Sparrowick is sure of: 2 apps, 5.0 GB in all. The largest first:\n"),
              std::string::npos)
        << out.text;
    EXPECT_NE(out.text.find("\nThe rest: 1 app, 5 B.\n"), std::string::npos) << out.text;
}

TEST(AppFootprintRendering, HostNamesAreCleanedToOneLine) {
    // The four owners cover what can come of a lookup: a name that is too long, a blank one, none
    // at all, and a removed app that isn't looked up.
    const AppFootprint footprint(
        {FootprintOwner(Kind::installedApp("com.long"), 1, 1, std::nullopt, {}, {}),
         FootprintOwner(Kind::installedApp("com.blank"), 1, 1, std::nullopt, {}, {}),
         FootprintOwner(Kind::installedApp("com.none"), 1, 1, std::nullopt, {}, {}),
         FootprintOwner(Kind::removedApp("com.removed", std::string("com.removed")), 1, 1, std::nullopt, {}, {})},
        0, 0, FootprintTotal(0, 0), FootprintTotal(0, 0), 0, 0);
    std::vector<std::string> asked;
    // Each return wraps its value in std::optional<std::string>, since a lambda with no stated
    // return type must deduce the same type from every return.
    const auto names = AppFootprintHandler::names(footprint, [&asked](const std::string& id) {
        asked.push_back(id);
        if (id == "com.long") {
            return std::optional<std::string>(std::string(100, 'x'));
        }
        if (id == "com.blank") {
            return std::optional<std::string>(" \t\n ");
        }
        return std::optional<std::string>();
    });
    // The installed apps are asked about in owner order, and the removed one is left out.
    EXPECT_EQ(asked, (std::vector<std::string>{"com.long", "com.blank", "com.none"}));
    // Only com.long gets an entry: its 100 characters are cut to 79 plus the ellipsis, 80 in all.
    // A name that is blank once cleaned is left out of the map just like a missing one, so that
    // the identifier takes its place in the document below.
    EXPECT_EQ(names, (AppFootprintHandler::AppNames{{"com.long", std::string(79, 'x') + "…"}}));

    const Host host;
    const auto document = footprintHandler(host).document(footprint, names);
    EXPECT_EQ(document.owners[1].name, "com.blank");
    EXPECT_EQ(document.owners[1].bundleID, "com.blank");
    EXPECT_EQ(document.owners[3].name, "com.removed");
    // A removed owner has a name in the document but no bundle ID, even where its identifier looks
    // like one.
    EXPECT_EQ(document.owners[3].bundleID, std::nullopt);
}

// The handler over the fake reader.

TEST(AppFootprintHandler, UnavailableReader) {
    // A lambda is passed because footprintHandler is overloaded and has a default argument. The
    // lambda settles the overload and lets showsTable default to true, which the bare function
    // name couldn't do.
    expectUnavailable(
        [](const Host& host, AppFootprintHandler::Reader reader) { return footprintHandler(host, reader); });
}

TEST(AppFootprintHandler, ReadFailure) {
    expectReadFailure(
        [](const Host& host, AppFootprintHandler::Reader reader) { return footprintHandler(host, reader); });
}

TEST(AppFootprintHandler, LooksUpInstalledOwnersOnly) {
    using namespace FolderEngineFixtures;
    Host host;
    // a and b have the same owner, so three folders make two owners and com.example.a needs one
    // lookup. Its folders add up to 3,000 + 2,000 = 5,000 bytes, hence the "5.0 KB in 2 folders"
    // expected in the text.
    auto a = named("a", "A", 3'000);
    a.owner = Predicted::app("com.example.a", 0.99);
    auto b = named("b", "B", 2'000);
    b.owner = Predicted::app("com.example.a", 0.99);
    auto gone = named("g", "G", 1'000);
    gone.owner = Predicted::removedApp("com.gone", 0.99);
    host.reader->overviewValue = overview({a, b, gone});
    (*host.appNames)["com.example.a"] = "Alpha";
    (*host.appNames)["com.gone"] = "Never asked";
    const auto out = outputAs<AppFootprintToolOutput>(callOverviewTool(footprintHandler(host)));
    // The host does have a name for com.gone, so its absence from this list shows that a removed
    // app isn't looked up, not that a lookup found nothing.
    EXPECT_EQ(host.lookedUp(), std::vector<std::string>{"com.example.a"});
    // One overview read and one reading of the clock serve the whole call, so the read and the
    // rendering can't disagree about the time.
    EXPECT_EQ(host.reader->overviewCalls(), (std::vector<FakeFolderIndexReader::OverviewCall>{{90, overviewNow}}));
    EXPECT_EQ(*host.nowCalls, 1);
    ASSERT_EQ(out.structured.owners.size(), 2U);
    EXPECT_EQ(out.structured.owners[0].name, "Alpha");
    EXPECT_NE(out.text.find("1. \"Alpha\" (installed app): 5.0 KB in 2 folders; no activity seen."), std::string::npos)
        << out.text;
}

} // namespace
