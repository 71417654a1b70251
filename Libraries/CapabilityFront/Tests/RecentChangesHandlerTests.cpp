/*
 * Checks the step from the engine's recent changes to the answer a tool call returns, in two
 * halves. The rendering tests hand finished results and a map of app names straight to answer(),
 * with no reader involved. The handler tests go through a whole call: the days argument sets the
 * window, a fake reader supplies the overview, owners are looked up, and the result is rendered.
 * Host holds the fakes and records what was asked of them, so each test builds its own.
 */
#include "OverviewHandlerFixtures.hpp"

#include <CapabilityFront/Folders/RecentChangesHandler.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/GetRecentChangesTool.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace OverviewHandlerFixtures;
using AgentAbilitiesCore::CapabilityJSON;
using AgentAbilitiesCore::RecentChangesToolOutput;
using AgentAbilitiesCore::ToolHost;
using Target = RelatedTool::Target;

// The reader is a separate parameter so that the failure tests can put in their own while the
// name, lookup and clock still come from host.
RecentChangesHandler changesHandler(const Host& host, RecentChangesHandler::Reader reader, bool showsTable = true) {
    return RecentChangesHandler(std::move(reader), host.appName(), prefixed,
                                AgentAbilitiesCore::SparrowickCapabilityCatalog::v1(), showsTable, ToolHost::rSkill,
                                host.clock());
}

RecentChangesHandler changesHandler(const Host& host, bool showsTable = true) {
    return changesHandler(host, host.reader, showsTable);
}

// Bytes and writes shrink as the index grows, so folders added by rising index are already in the
// order of most written first. The names need no parent and the list of related tools is empty.
RecentFolder recent(int index, std::optional<Owner> owner, std::optional<std::ptrdiff_t> quietDays) {
    return RecentFolder("f_" + std::to_string(index), "Folder " + std::to_string(index), std::nullopt,
                        900'000'000 - index, 1'234 - index, 2, 3'000'000'000, quietDays, std::nullopt, std::move(owner),
                        {});
}

// Renderings of hand-built engine results.

TEST(RecentChangesRendering, Goldens) {
    const Host host;
    const auto tool = changesHandler(host);
    // The singular window of 1 day and an observed time in words without a full day test the
    // wording at its lower end.
    const RecentChanges none(1, {}, 0, 0, 0, 0, 80'000'000'000, 0, 0, std::string("less than a day"));
    expectGolden<RecentChangesToolOutput>("recent_none.txt", tool.answer(none, {}));

    // The brackets here and the underscore in "Mail_App" have a meaning in some markup, so the
    // golden file pins how such names are written. The related tools mix a tool, a name that is
    // not offered and a module.
    const RecentChanges one(7,
                            {RecentFolder("f_4", "Mail [cache]", std::string("Containers"), 52'000'000, 1, 0,
                                          2'000'000'000, 0, std::string("an app cache"), Owner::app("com.example.mail"),
                                          {RelatedTool(Target::tool("scan_junk"), "caches"),
                                           RelatedTool(Target::tool("no_such_tool"), "not offered"),
                                           RelatedTool(Target::module("Space Lens"), "big files")})},
                            0, 0, 1, 52'000'000, 80'000'000'000, 2'300'000'000, std::nullopt, std::nullopt);
    expectGolden<RecentChangesToolOutput>("recent_one.txt", tool.answer(one, {{"com.example.mail", "Mail_App"}}));

    // One folder for each way to show an owner: an app with a name in the map, an app without one,
    // a removed app and macOS; those added below have no owner. The quiet days vary as well, from
    // unknown and 0 up to 2'000.
    std::vector<RecentFolder> ten{recent(0, Owner::app("com.example.named"), 1),
                                  recent(1, Owner::app("com.example.unknown"), 12),
                                  recent(2, Owner::removedApp(), std::nullopt), recent(3, Owner::macOS(), 0)};
    for (int index = 4; index < 10; ++index) {
        ten.push_back(recent(index, std::nullopt, 2'000));
    }
    // The counts must fit together: ten listed and 1 other make 11.
    const RecentChanges eleven(30, ten, 1, 77, 11, 9'000'000'000, 80'000'000'000, 0, 12, std::string("12 days"));
    expectGolden<RecentChangesToolOutput>("recent_eleven.txt", tool.answer(eleven, {{"com.example.named", "Named"}}));
}

// The amounts written belong in the structured output and must not reach the text that is read or
// shown. Counts of writes and deletes and the current size may appear.
TEST(RecentChangesRendering, BytesWrittenStayOutOfTextAndTable) {
    const Host host;
    const RecentChanges changes(7, {recent(0, std::nullopt, std::nullopt)}, 1, 123'456'789, 2, 1'023'456'789, 0, 0,
                                std::nullopt, std::nullopt);
    const auto out = outputAs<RecentChangesToolOutput>(changesHandler(host).answer(changes, {}));
    // The three amounts as they would be printed: the folder's 900'000'000, the rest's 123'456'789
    // and their sum 1'023'456'789. The folder's size of 3.0 GB matches none of them, so it cannot
    // cause a false hit.
    for (const std::string& written : {std::string("900.0 MB"), std::string("123.5 MB"), std::string("1.0 GB")}) {
        EXPECT_EQ(out.leadText().find(written), std::string::npos) << written;
    }
    EXPECT_EQ(out.structured.otherFolders.bytesWritten, 123'456'789);
    EXPECT_TRUE(out.text.ends_with("\nThe rest: 1 folder.")) << out.text;
    EXPECT_NE(out.text.find("1. \"Folder 0\" (f_0): 1,234 writes and 2 deletes; size now 3.0 GB."),
              std::string::npos)
        << out.text;
}

// With the table switched off there is no display, and the text has to carry the activity note
// itself, ahead of the covered size.
TEST(RecentChangesRendering, WithoutTablesTheActivityNoteLeads) {
    const Host host;
    const RecentChanges none(7, {}, 0, 0, 0, 0, 0, 0, std::nullopt, std::nullopt);
    const auto out = outputAs<RecentChangesToolOutput>(changesHandler(host, false).answer(none, {}));
    EXPECT_TRUE(out.text.starts_with(AgentAbilitiesCore::GetRecentChangesTool::Texts::activityNote(prefixed) +
                                     "\nCovered: 0 B.\n"))
        << out.text;
    EXPECT_TRUE(out.text.ends_with("\nFolders written to in the last 7 days: none.")) << out.text;
    EXPECT_EQ(out.display, std::nullopt);
}

// The handler over the fake reader.

TEST(RecentChangesHandler, UnavailableReader) {
    // The lambda picks the overload with a reader and leaves showsTable at its default; the bare
    // name is overloaded and could not be passed on by itself.
    expectUnavailable(
        [](const Host& host, RecentChangesHandler::Reader reader) { return changesHandler(host, reader); },
        {{"days", CapabilityJSON(3)}});
}

TEST(RecentChangesHandler, ReadFailure) {
    expectReadFailure(
        [](const Host& host, RecentChangesHandler::Reader reader) { return changesHandler(host, reader); });
}

// The window must reach the reader and the output as the same number. A missing days value and one
// of the wrong type, the text "3", both become 7; the text is not read as a number. For 1 the
// wording changes to "the last day".
TEST(RecentChangesHandler, WindowPassesUnchanged) {
    using namespace FolderEngineFixtures;
    struct Case {
        std::optional<CapabilityJSON> days;
        std::ptrdiff_t window;
        const char* words;
    };
    const std::vector<Case> cases{
        {std::nullopt, 7, "in the last 7 days: 2 folders."},
        {CapabilityJSON("3"), 7, "in the last 7 days: 2 folders."},
        {CapabilityJSON(1), 1, "in the last day: 2 folders."},
        {CapabilityJSON(90), 90, "in the last 90 days: 2 folders."},
    };
    for (const Case& c : cases) {
        // A new host for each case, because the recorded calls, lookups and clock readings add up
        // and are compared exactly below.
        Host host;
        auto a = named("a", "A");
        a.activity = window(3, 2, 1, 100);
        a.owner = Predicted::app("com.example.app", 0.5);
        auto b = named("b", "B");
        b.activity = window(3, 2, 1, 50);
        // Both folders name the same app with different confidence, so the lookup must ask for the
        // id once, not once per folder.
        b.owner = Predicted::app("com.example.app", 0.99);
        host.reader->overviewValue = overview({a, b});
        AgentAbilitiesCore::CapabilityArgumentMap arguments;
        // An empty case leaves the key out altogether, which is a different input from a value of
        // the wrong type.
        if (c.days) {
            arguments.emplace("days", *c.days);
        }
        const auto out = outputAs<RecentChangesToolOutput>(callOverviewTool(changesHandler(host), arguments));
        // Exactly one read, with the case's window and the host's fixed time.
        EXPECT_EQ(host.reader->overviewCalls(),
                  (std::vector<FakeFolderIndexReader::OverviewCall>{{c.window, overviewNow}}));
        EXPECT_EQ(out.structured.days, c.window);
        EXPECT_NE(out.text.find(c.words), std::string::npos) << out.text;
        EXPECT_EQ(host.lookedUp(), std::vector<std::string>{"com.example.app"});
        // The clock is read once per call, so the whole answer rests on a single moment.
        EXPECT_EQ(*host.nowCalls, 1);
    }
}

} // namespace
