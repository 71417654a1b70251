/*
 * Pins what DormantSpaceHandler answers, first from hand-built DormantSpace values passed straight
 * to answer, then from whole tool calls over a fake folder reader. Both halves get their handler
 * from dormantHandler, which wires in the reader, app names and clock of a Host fixture. The
 * rendering tests compare with golden files or with pieces of text. The call tests also check the
 * counters kept by the Host, so they show which reads, clock calls and name lookups a request
 * costs.
 */
#include "OverviewHandlerFixtures.hpp"

#include <CapabilityFront/Folders/DormantSpaceHandler.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/FindDormantSpaceTool.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace OverviewHandlerFixtures;
using AgentAbilitiesCore::CapabilityJSON;
using AgentAbilitiesCore::DormantSpaceToolOutput;
using AgentAbilitiesCore::ToolHost;
using Target = RelatedTool::Target;

// Takes the reader apart from the host, so that shared failure checks can put in their own while
// app names and clock still come from the host.
DormantSpaceHandler dormantHandler(const Host& host, DormantSpaceHandler::Reader reader, bool showsTable = true) {
    return DormantSpaceHandler(std::move(reader), host.appName(), prefixed,
                               AgentAbilitiesCore::SparrowickCapabilityCatalog::v1(), showsTable, ToolHost::chat,
                               host.clock());
}

// Uses the host's own reader, the one whose overviewValue and recorded calls the tests below set
// and inspect.
DormantSpaceHandler dormantHandler(const Host& host, bool showsTable = true) {
    return dormantHandler(host, host.reader, showsTable);
}

// The index sets id, name and size. Size drops by 100 MB per step, so index 0 has 3.0 GB and index
// 9 has 2.1 GB, and folders made in index order are already sorted largest first. The product is
// computed as int, so keep the index at 21 or less.
DormantFolder folder(int index, std::optional<Owner> owner, Confidence confidence = Confidence::sure) {
    return DormantFolder("f_" + std::to_string(index), "Folder " + std::to_string(index), std::nullopt,
                         3'000'000'000 - index * 100'000'000, 2534, 200 + index, "about 7 months", std::nullopt,
                         std::move(owner), confidence, {}, std::nullopt);
}

// Renderings of hand-built engine results.

TEST(DormantSpaceRendering, RulePhraseAndSubfoldersNote) {
    EXPECT_EQ(DormantSpaceHandler::rulePhrase(),
              "no activity in the last 90 days and no file changed for 180 days or more");
    // Comparing addresses shows that each call returns a reference to the same string and builds
    // no new one.
    EXPECT_EQ(&DormantSpaceHandler::rulePhrase(), &DormantSpaceHandler::rulePhrase());
    // Without subfolder counts there is no note at all, which differs from an empty note.
    EXPECT_EQ(DormantSpaceHandler::subfoldersNote(std::nullopt), std::nullopt);
    EXPECT_EQ(DormantSpaceHandler::subfoldersNote(DormantFolder::Subfolders(3, 12)), "3 of 12 subfolders untouched");
    // Both numbers get thousands separators.
    EXPECT_EQ(DormantSpaceHandler::subfoldersNote(DormantFolder::Subfolders(1200, 1500)),
              "1,200 of 1,500 subfolders untouched");
}

TEST(DormantSpaceRendering, Goldens) {
    const Host host;
    const auto tool = dormantHandler(host);
    // No folders and zero counts, which pins the answer given when nothing qualifies. The second
    // argument of answer is the minimum size in bytes, the third maps app ids to names.
    const DormantSpace none({}, 0, 0, 0, 0, 1'200'000'000, 0, std::nullopt, std::nullopt);
    expectGolden<DormantSpaceToolOutput>("dormant_none.txt", tool.answer(none, 500'000'000, {}));

    // One folder with nearly every optional part filled in: quotes in its name, an owner app,
    // related tools of both target kinds and subfolder counts. The golden file therefore shows how
    // each part is written or dropped.
    const DormantSpace one(
        {DormantFolder("f_3", "Old \"Renders\"", std::string("Projects_2019"), 3'100'000'000, 1, 412, "about a year",
                       std::string("a render cache"), Owner::app("com.example.cut"), Confidence::fairlySure,
                       {RelatedTool(Target::tool("scan_junk"), "render caches"),
                        RelatedTool(Target::tool("no_such_tool"), "not offered"),
                        RelatedTool(Target::module("Space Lens"), "big (old) files")},
                       DormantFolder::Subfolders(3, 12))},
        0, 0, 1, 3'100'000'000, 250'000'000'000, 2'300'000'000, 75, std::string("about 2 months"));
    // The asterisks in the app name pin how characters with a meaning in Markdown come out.
    expectGolden<DormantSpaceToolOutput>("dormant_one.txt",
                                         tool.answer(one, 1'000'000, {{"com.example.cut", "Cut *Pro*"}}));

    // The first four folders cover the kinds of owner: an app with a name in the map, an app
    // missing from it, a removed app and macOS. The remaining six have no owner.
    std::vector<DormantFolder> ten{folder(0, Owner::app("com.example.named")),
                                   folder(1, Owner::app("com.example.unknown"), Confidence::unsure),
                                   folder(2, Owner::removedApp(), Confidence::fairlySure), folder(3, Owner::macOS())};
    for (int index = 4; index < 10; ++index) {
        ten.push_back(folder(index, std::nullopt));
    }
    // Ten folders are passed in, but the count is 11, so the answer has to account for one folder
    // that it cannot list.
    const DormantSpace eleven(ten, 1, 600'000'000, 11, 25'100'000'000, 400'000'000'000, 0, 120,
                              std::string("about 4 months"));
    expectGolden<DormantSpaceToolOutput>("dormant_eleven.txt",
                                         tool.answer(eleven, 500'000'000, {{"com.example.named", "Named"}}));
}

// With tables off, display stays empty and the text itself must carry the numbered list. The file
// count 2534 appears there as 2,534 and 3'000'000'000 bytes as 3.0 GB.
TEST(DormantSpaceRendering, WithoutTables) {
    const Host host;
    const auto tool = dormantHandler(host, false);
    const DormantSpace one({folder(0, std::nullopt)}, 0, 0, 1, 3'000'000'000, 0, 0, std::nullopt, std::nullopt);
    const auto out = outputAs<DormantSpaceToolOutput>(tool.answer(one, 500'000'000, {}));
    EXPECT_TRUE(out.text.starts_with("Covered: 0 B.\n")) << out.text;
    EXPECT_EQ(out.display, std::nullopt);
    EXPECT_NE(out.text.find(": 1 folder, 3.0 GB in all. The largest first:\n1. \"Folder 0\" (f_0): 3.0 GB in 2,534 "
                            "files; quiet for about 7 months; confidence: sure."),
              std::string::npos)
        << out.text;
}

// The handler over the fake reader.

TEST(DormantSpaceHandler, UnavailableReader) {
    // The factory lets the check build the handler around a reader that it picks. A minimum of 0
    // is passed along, and the expected outcome is still that of an unavailable reader.
    expectUnavailable([](const Host& host, DormantSpaceHandler::Reader reader) { return dormantHandler(host, reader); },
                      {{"min_size_mb", CapabilityJSON(std::int64_t{0})}});
}

TEST(DormantSpaceHandler, ReadFailure) {
    expectReadFailure(
        [](const Host& host, DormantSpaceHandler::Reader reader) { return dormantHandler(host, reader); });
}

TEST(DormantSpaceHandler, MinimumSize) {
    using namespace FolderEngineFixtures;
    struct Case {
        // Empty means that the argument is left out, so the handler's default of 500 MB applies.
        std::optional<std::int64_t> minSizeMB;
        std::int64_t minSizeBytes;
        const char* headline;
        std::size_t listed;
    };
    // Megabytes are decimal: 1 becomes 1'000'000 bytes and lists both folders, while the default
    // lists just the one of 600 MB. The last row is the largest value that fits: times 1'000'000
    // it gives 9'223'372'036'854'000'000, just under the 64-bit limit, and it is accepted although
    // it exceeds the 1000000 named in the error message.
    const std::vector<Case> cases{
        {std::nullopt, 500'000'000, "Dormant folders of 500.0 MB or more", 1},
        {1, 1'000'000, "Dormant folders of 1.0 MB or more", 2},
        {1'000'000, 1'000'000'000'000, "Dormant folders of 1.0 TB or more", 0},
        {9'223'372'036'854, 9'223'372'036'854'000'000, "Dormant folders of 9223372.0 TB or more", 0},
    };
    for (const Case& c : cases) {
        Host host;
        auto big = dormantFolder("big", 600'000'000);
        // Both folders share one owner app, which is what makes the lookup count below meaningful.
        big.owner = Predicted::app("com.example.app", 0.99);
        auto small = dormantFolder("small", 2'000'000);
        small.owner = Predicted::app("com.example.app", 0.99);
        host.reader->overviewValue = overview({big, small});
        AgentAbilitiesCore::CapabilityArgumentMap arguments;
        if (c.minSizeMB) {
            arguments.emplace("min_size_mb", CapabilityJSON(*c.minSizeMB));
        }
        const auto result = callOverviewTool(dormantHandler(host), arguments);
        const auto out = outputAs<DormantSpaceToolOutput>(result);
        EXPECT_EQ(out.structured.minSizeBytes, c.minSizeBytes);
        EXPECT_NE(out.text.find(c.headline), std::string::npos) << out.text;
        EXPECT_EQ(out.structured.folders.size(), c.listed);
        // One request costs one overview read and one clock call. The 90 matches the 90 days in
        // the rule phrase.
        EXPECT_EQ(host.reader->overviewCalls(), (std::vector<FakeFolderIndexReader::OverviewCall>{{90, overviewNow}}));
        EXPECT_EQ(*host.nowCalls, 1);
        // Names are looked up for listed folders alone, and once per app: two folders with the
        // same owner give one lookup, an empty list gives none.
        EXPECT_EQ(host.lookedUp(),
                  c.listed == 0 ? std::vector<std::string>{} : std::vector<std::string>{"com.example.app"});
    }
}

// One megabyte more than the largest accepted value no longer fits in 64 bits once multiplied by
// 1'000'000, and the same holds on the negative side. The handler must report this as bad input
// and not let the product wrap.
TEST(DormantSpaceHandler, MinimumThatOverflowsIsInvalidInput) {
    for (const std::int64_t minSizeMB : {std::int64_t{9'223'372'036'855}, std::int64_t{-9'223'372'036'855},
                                         std::numeric_limits<std::int64_t>::max()}) {
        const Host host;
        const auto result = callOverviewTool(dormantHandler(host), {{"min_size_mb", CapabilityJSON(minSizeMB)}});
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(result.failure()->code(), "invalid_input");
        EXPECT_EQ(*result.failure(),
                  AgentAbilitiesCore::CapabilityFailure::invalidInput("min_size_mb", "must be between 1 and 1000000"));
        // The argument is checked first, so a rejected call touches neither the reader nor the
        // clock.
        EXPECT_EQ(host.reader->callCount(), 0U);
        EXPECT_EQ(*host.nowCalls, 0);
    }
}

TEST(DormantSpaceHandler, NamesAsTheHostGivesThem) {
    using namespace FolderEngineFixtures;
    Host host;
    auto folder = dormantFolder("big", 600'000'000);
    folder.owner = Predicted::app("com.example.app", 0.99);
    host.reader->overviewValue = overview({folder});
    (*host.appNames)["com.example.app"] = "  Long\nname ";
    const auto out = outputAs<DormantSpaceToolOutput>(callOverviewTool(dormantHandler(host)));
    ASSERT_EQ(out.structured.folders.size(), 1U);
    // The structured output keeps the host's name byte for byte. In the text the line break turns
    // into a space, so that a name cannot split a line, while the outer spaces stay.
    EXPECT_EQ(out.structured.folders[0].owner->name, "  Long\nname ");
    EXPECT_NE(out.text.find("owner:   Long name ;"), std::string::npos) << out.text;
}

} // namespace
