/*
 * Tests how DescribeFoldersHandler turns a folder reader's answers into text lines, table cells
 * and JSON entries, and how it fails. The row tests build a Row by hand and call line, tableCells
 * and documentEntry, so they need no reader answers. The handler tests put answers into the fake
 * reader, call handle with an argument map and look at the result's output or failure. Harness
 * holds the state both sides share: the reader, a count of clock reads and the list of app
 * lookups. Its settings have to be in place before handler() builds the handler.
 */
#include "FolderEngineFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/FolderDescriber.hpp>
#include <CapabilityFront/Folders/DescribeFoldersHandler.hpp>
#include <CapabilityFront/Folders/OffThePool.hpp>
#include <CapabilityFront/Testing/FakeFolderIndexReader.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/DescribeFoldersTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace FolderEngineFixtures;
using AgentAbilitiesCore::CapabilityArgumentMap;
using AgentAbilitiesCore::CapabilityArguments;
using AgentAbilitiesCore::CapabilityJSON;
using AgentAbilitiesCore::CapabilityResult;
using AgentAbilitiesCore::FoldersToolOutput;
using AgentAbilitiesCore::ToolHost;
using FolderInsightServiceAPI::ChildFolder;
using FolderInsightServiceAPI::FolderAnswer;
using FolderInsightServiceAPI::FolderChildren;
using FolderInsightServiceAPI::FolderPart;
using FolderInsightServiceAPI::FolderQuickLook;
using FolderInsightServiceAPI::NotCoveredReason;
using Row = DescribeFoldersHandler::Row;

// The ten counts are positional: images come third and other files last, as the media_image and
// other keys in the JSON show.
FileTypeCounts types(std::ptrdiff_t image, std::ptrdiff_t other) {
    return FileTypeCounts(0, 0, image, 0, 0, 0, 0, 0, 0, other);
}

// Fills in one folder whose name, size, dates and confidence stay fixed, so that a test passes
// just the parts it is about. The quotes in the name exercise escaping. The type counts, 2,000 +
// 534, match the default of 2,534 files but don't follow another value passed in files.
FolderDescription description(std::optional<std::string> kind, std::vector<ActivityWindow> activity, QuietClaim quiet,
                              std::optional<Owner> owner, std::vector<RelatedTool> related,
                              std::optional<FolderChildren> children, std::vector<FolderPart> parts = {},
                              std::ptrdiff_t files = 2534, std::ptrdiff_t subfolders = 3) {
    return FolderDescription("f_7", "Photos \"2024\"", std::move(kind), 1'500'000, files, 900'000, std::move(activity),
                             std::move(quiet), Confidence::fairlySure, std::move(owner), std::move(related),
                             types(2000, 534), std::nullopt, std::string("mostly images"), utc(2021, 1, 2),
                             utc(2024, 3, 7), std::string("files from 2021 to March 2024"), subfolders,
                             std::move(parts), std::move(children));
}

// The pointers are shared with the closures inside the handler, so a test can read the counts
// afterwards, and a handler made from a const harness can still write to them.
struct Harness {
    std::shared_ptr<FakeFolderIndexReader> reader = std::make_shared<FakeFolderIndexReader>();
    std::shared_ptr<std::atomic<int>> nowCalls = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::mutex> lookupsMutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<std::string>> lookups = std::make_shared<std::vector<std::string>>();
    bool showsTable = true;
    // Read when handler() runs, as is showsTable; a later change doesn't reach a handler already
    // built.
    std::optional<DescribeFoldersHandler::FullDiskAccess> fullDiskAccess;

    [[nodiscard]] DescribeFoldersHandler handler(DescribeFoldersHandler::Reader source) const {
        return DescribeFoldersHandler(
            std::move(source),
            [lookupsMutex = lookupsMutex,
             lookups = lookups](const std::string& bundleID) -> std::optional<std::string> {
                // Guards the list so the lookup may run on a thread other than the caller's.
                std::lock_guard lock(*lookupsMutex);
                lookups->push_back(bundleID);
                // One bundle ID has no name, which leads to the wording "an app" instead of a
                // name.
                if (bundleID == "com.example.nameless") {
                    return std::nullopt;
                }
                // The brackets and dots are escaped in the Markdown text, so a missing escape
                // shows up there.
                return "App [" + bundleID + "]";
            },
            AgentAbilitiesCore::CleanupToolNames::bare, AgentAbilitiesCore::SparrowickCapabilityCatalog::v1(),
            showsTable, ToolHost::rSkill, fullDiskAccess,
            [nowCalls = nowCalls] {
                // Counts clock reads while the time itself stays fixed, which keeps ages and
                // predictions repeatable.
                ++*nowCalls;
                return overviewNow;
            });
    }
    // Passes the fake reader as an available Reader; the other overload also accepts an unexpected
    // reason.
    [[nodiscard]] DescribeFoldersHandler handler() const { return handler(reader); }
};

// Goes through handle like an ordinary call, with CapabilityArgumentsAccess building the arguments
// straight from a map. That lets tests hand over missing or wrongly typed values.
CapabilityResult callDescribeFolders(const DescribeFoldersHandler& handler, CapabilityArgumentMap arguments) {
    const AgentAbilitiesCore::CapabilityInvocation invocation{Platform::Foundation::UUID::random(),
                                                              AgentAbilitiesCore::CapabilityID::describeFolders,
                                                              {},
                                                              AgentAbilitiesCore::CapabilityCaller::rSkill};
    return handler.handle(invocation, AgentAbilitiesCore::CapabilityArgumentsAccess::make(std::move(arguments)), {});
}

CapabilityJSON list(std::vector<std::string> items) {
    Platform::Foundation::JSONArray array;
    for (auto& item : items) {
        array.emplace_back(std::move(item));
    }
    return CapabilityJSON(std::move(array));
}

const FoldersToolOutput& foldersOutput(const CapabilityResult& result) {
    const auto* payload = result.payload();
    EXPECT_NE(payload, nullptr);
    return std::get<FoldersToolOutput>(payload->value());
}

// Uses the payload's own encoder, so the keys are checked as that encoder writes them: sorted by
// name, with null for absent values.
std::string folderJSON(const AgentAbilitiesCore::ResultSchemaV2::Folders::Folder& entry) {
    return AgentAbilitiesCore::CapabilityPayload::encoder().encode(entry);
}

// Joins the seven cells in column order: folder, kind, size, inside, last week, quiet for, owner.
std::string cellsLine(const std::array<std::string, 7>& cells) {
    std::string out;
    for (const auto& cell : cells) {
        out += out.empty() ? cell : " | " + cell;
    }
    return out;
}

// Row renderings.

TEST(DescribeFoldersRows, DescribedWithEverything) {
    std::vector<ChildFolder> children;
    for (int i = 0; i < 10; ++i) {
        // Even children get an ID and odd ones none, so the line has to show "c0" (f_100) but
        // plain "c1". Sizes run from 1,000 to 10,000 bytes.
        children.emplace_back(i % 2 == 0 ? std::optional<std::string>("f_" + std::to_string(100 + i)) : std::nullopt,
                              "c" + std::to_string(i), 1000 * (i + 1), 1, std::nullopt);
    }
    // The row combines the harder inputs: two activity windows, a related tool name that must be
    // dropped, an owner name with a Markdown character, and children beyond the ten listed.
    const Row row{Row::Described{
        0,
        description("a photo library", {ActivityWindow({0, 6}, 9, 3, 0, 4096), ActivityWindow({7, 29}, 1, 1, 1, 5)},
                    QuietClaim::expected("about 2 weeks"), Owner::app("com.example.photos"),
                    {RelatedTool(RelatedTool::Target::tool("scan_junk"), "caches"),
                     RelatedTool(RelatedTool::Target::tool("Not_A_Tool"), "skipped"),
                     RelatedTool(RelatedTool::Target::module("Space Lens"), "big files")},
                    FolderChildren(children, 2, 2'000'000, 4, 5'000'000),
                    {FolderPart("f_8", "Masters", 700'000, std::string("Photos")),
                     FolderPart("f_9", "Thumbs", 1'000, std::nullopt)}),
        std::string("Photos*")}};
    const Harness harness;
    const auto handler = harness.handler();
    // Only the latest window, days 0 to 6, is worded as last week. Not_A_Tool is missing from
    // Related, the 2 unlisted children are summed up as "2 more", and the owner's asterisk is
    // escaped. The folder's own name is quoted with backslashes here.
    EXPECT_EQ(handler.line(row),
              R"("Photos \"2024\"" (f_7): a photo library, 1.5 MB in 2,534 files, mostly images, files from 2021 to )"
              R"(March 2024, 3 subfolders; last week 3 writes, 0 deletes; expected to stay quiet about 2 weeks )"
              R"((fairly sure); owner: Photos\*. Largest parts: "Masters" in "Photos" (f_8) 700.0 KB, "Thumbs" (f_9) )"
              R"(1.0 KB. Inside: "c0" (f_100) 1.0 KB, "c1" 2.0 KB, "c2" (f_102) 3.0 KB, "c3" 4.0 KB, "c4" (f_104) )"
              R"(5.0 KB, "c5" 6.0 KB, "c6" (f_106) 7.0 KB, "c7" 8.0 KB, "c8" (f_108) 9.0 KB, "c9" 10.0 KB, 2 more )"
              R"(2.0 MB; files directly in it 5.0 MB. Related: scan_junk (caches); Space Lens in the Sparrowick app )"
              R"((big files).)");
    // Cells carry the name without surrounding quotes or backslashes, but the owner is still
    // escaped for Markdown.
    EXPECT_EQ(cellsLine(handler.tableCells(row)),
              R"(Photos "2024" | a photo library | 1.5 MB | mostly images | 3 writes, 0 deletes | about 2 weeks )"
              R"((fairly sure) | Photos\*)");
    // The entry keeps what the line shortens: both activity windows, exact byte counts and full
    // dates. Its owner name stays unescaped as Photos*.
    const std::string entry = folderJSON(handler.documentEntry(row));
    EXPECT_NE(
        entry.find(R"("activity":[{"bytes_written":4096,"days_ago_from":0,"days_ago_to":6,"deletes":0,)"
                   R"("writes":3},{"bytes_written":5,"days_ago_from":7,"days_ago_to":29,"deletes":1,"writes":1}])"),
        std::string::npos)
        << entry;
    EXPECT_NE(entry.find(R"("children":[{"file_count":1,"folder_id":"f_100","name":"c0","parent_name":null,)"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find(R"("direct_files":{"count":4,"size_bytes":5000000})"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("other_children":{"count":2,"size_bytes":2000000})"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("owner":{"kind":"app","name":"Photos*"})"), std::string::npos) << entry;
    // A related entry has either a tool or a module, with null in the other; the dropped tool is
    // absent here too.
    EXPECT_NE(entry.find(R"("related":[{"module":null,"reason":"caches","tool":"scan_junk"},)"
                         R"({"module":"Space Lens","reason":"big files","tool":null}])"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find(R"("file_types":{"app":0,"code":0,"compressed":0,"document":0,"media_audio":0,)"
                         R"("media_image":2000,"media_video":0,"other":534,"system":0,"text":0})"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find(R"("newest_file_date":"2024-03-07",)"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("oldest_file_date":"2021-01-02",)"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("confidence":"fairly_sure")"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("name":"Photos \"2024\"")"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("quiet":"about 2 weeks")"), std::string::npos) << entry;
}

TEST(DescribeFoldersRows, DescribedWithoutKindOwnerOrChildren) {
    const Harness harness;
    const auto handler = harness.handler();
    struct Case {
        QuietClaim quiet;
        std::optional<Owner> owner;
        std::optional<std::string> appName;
        const char* quietLine;
        const char* ownerWords;
        const char* quietCell;
        const char* quietDocument;
        const char* ownerDocument;
    };
    // Each case pairs a quiet claim and an owner with the words expected in the line, the cell and
    // the document. An app without a known name becomes "an app" in text, while the document keeps
    // its kind and a null name.
    const std::vector<Case> cases{
        {QuietClaim::tooEarly(), std::nullopt, std::nullopt, "too early to tell how long it stays quiet", "none named",
         "too early to tell", R"("quiet":"too_early")", R"("owner":null)"},
        {QuietClaim::unknown(), Owner::removedApp(), std::nullopt, "no estimate of how long it stays quiet",
         "may be left by a removed app; the app leftovers scan can check", "unknown", R"("quiet":"unknown")",
         R"("owner":{"kind":"removed_app","name":null})"},
        {QuietClaim::unknown(), Owner::macOS(), std::nullopt, "no estimate of how long it stays quiet", "macOS",
         "unknown", R"("quiet":"unknown")", R"("owner":{"kind":"macos","name":null})"},
        {QuietClaim::unknown(), Owner::app("com.x"), std::nullopt, "no estimate of how long it stays quiet", "an app",
         "unknown", R"("quiet":"unknown")", R"("owner":{"kind":"app","name":null})"},
    };
    for (const Case& c : cases) {
        // One file and no subfolders check the singular and the zero wording; a missing kind
        // becomes "a folder" in text and null in the document.
        const Row row{
            Row::Described{4, description(std::nullopt, {}, c.quiet, c.owner, {}, std::nullopt, {}, 1, 0), c.appName}};
        EXPECT_EQ(handler.line(row), std::string(R"("Photos \"2024\"" (f_7): a folder, 1.5 MB in 1 file, mostly )"
                                                 R"(images, files from 2021 to March 2024, no subfolders; no activity )"
                                                 R"(recorded; )") +
                                         c.quietLine + "; owner: " + c.ownerWords + ".");
        EXPECT_EQ(cellsLine(handler.tableCells(row)), std::string(R"(Photos "2024" | a folder | 1.5 MB | mostly )"
                                                                  R"(images | none recorded | )") +
                                                          c.quietCell + " | " + c.ownerWords);
        const std::string entry = folderJSON(handler.documentEntry(row));
        EXPECT_NE(entry.find(c.quietDocument), std::string::npos) << entry;
        EXPECT_NE(entry.find(c.ownerDocument), std::string::npos) << entry;
        EXPECT_NE(entry.find(R"("kind":null)"), std::string::npos) << entry;
        EXPECT_NE(entry.find(R"("activity":[])"), std::string::npos) << entry;
        EXPECT_NE(entry.find(R"("children":null)"), std::string::npos) << entry;
        EXPECT_NE(entry.find(R"("direct_files":null)"), std::string::npos) << entry;
        // The document keeps the row's zero-based index, unlike the text, which counts folders
        // from one.
        EXPECT_NE(entry.find(R"("reference_index":4)"), std::string::npos) << entry;
    }
}

TEST(DescribeFoldersRows, ChildrenWithDirectFilesOnly) {
    const Harness harness;
    // No listed or unlisted children, but 3 direct files of 5,000,000 bytes. The Inside part must
    // still appear, without a stray separator or an empty "more" entry.
    const Row row{Row::Described{
        0, description("k", {}, QuietClaim::unknown(), std::nullopt, {}, FolderChildren({}, 0, 0, 3, 5'000'000)),
        std::nullopt}};
    EXPECT_TRUE(harness.handler().line(row).ends_with("owner: none named. Inside: files directly in it 5.0 MB."));
}

TEST(DescribeFoldersRows, QuickLook) {
    const Harness harness;
    const auto handler = harness.handler();
    // The brackets have to be escaped in the line and the cell and stay plain in the JSON.
    const Row partial{Row::QuickLook{
        1, FolderQuickLook("Old [stuff]", 2'000'000, 1, 5, noFiles(), std::nullopt, std::nullopt, 1, true)}};
    EXPECT_EQ(handler.line(partial),
              R"("Old \[stuff\]": a quick look on disk: 2.0 MB in 1 file, 1 subfolder (partial: stopped early).)");
    EXPECT_EQ(cellsLine(handler.tableCells(partial)),
              R"(Old \[stuff\] | quick look, partial | 2.0 MB | - | - | - | -)");
    // The whole text is compared, so each key must be present: fields a quick look doesn't fill
    // are null or an empty list, and quiet falls back to unknown.
    EXPECT_EQ(folderJSON(handler.documentEntry(partial)),
              R"({"activity":[],"children":null,"confidence":null,"direct_files":null,)"
              R"("file_count":1,"file_types":{"app":0,"code":0,"compressed":0,"document":0,"media_audio":0,)"
              R"("media_image":0,"media_video":0,"other":0,"system":0,"text":0},"folder_id":null,"kind":null,)"
              R"("largest_file_bytes":5,"largest_parts":[],"name":"Old [stuff]","newest_file_date":null,)"
              R"("not_covered_reason":null,"oldest_file_date":null,"other_children":null,"owner":null,"partial":true,)"
              R"("quiet":"unknown","reference_index":1,"related":[],"size_bytes":2000000,"status":"quick_look",)"
              R"("subfolder_count":1})");

    // Remembers the count because the calls above may have read the clock. The line below then has
    // to read it exactly once, although it has two dates to word.
    const int before = *harness.nowCalls;
    const Row whole{
        Row::QuickLook{0, FolderQuickLook("Empty", 0, 0, 0, noFiles(), daysAgo(400), daysAgo(3), 0, false)}};
    const std::string line = handler.line(whole);
    // Only the two ends are checked, leaving the wording of the dates between them open.
    EXPECT_TRUE(line.starts_with(R"("Empty": a quick look on disk: 0 B in 0 files, )")) << line;
    EXPECT_TRUE(line.ends_with(", no subfolders.")) << line;
    EXPECT_EQ(*harness.nowCalls, before + 1);
    // Zero files read as "no files", whereas the look above, with a file but no type counts, shows
    // a dash.
    EXPECT_EQ(cellsLine(handler.tableCells(whole)), "Empty | quick look | 0 B | no files | - | - | -");
    EXPECT_NE(folderJSON(handler.documentEntry(whole)).find(R"("partial":false)"), std::string::npos);
}

TEST(DescribeFoldersRows, NotCoveredAndNotFound) {
    const Harness harness;
    const auto handler = harness.handler();
    const std::vector<std::pair<NotCoveredReason, std::string>> reasons{
        {NotCoveredReason::outsideHome, "it is outside the home folder"},
        {NotCoveredReason::tooBroad, "it is the home folder itself, too broad to describe"},
        {NotCoveredReason::cloudFolder, "it is a cloud folder"},
        {NotCoveredReason::mailOrMessages, "it holds Mail or Messages data"},
        {NotCoveredReason::privateData, "it holds private data"},
        {NotCoveredReason::trash, "it is in the Trash"},
        {NotCoveredReason::needsFullDiskAccess, "describing this folder needs Full Disk Access"},
        {NotCoveredReason::notIndexedWithoutFullDiskAccess, "Sparrowick has no details of it"},
        {NotCoveredReason::notIndexedYet, "Sparrowick has no details of it"},
    };
    // Index 2 reads as Folder 3. The last two reasons share one sentence, so only the raw value in
    // the document tells them apart.
    for (const auto& [reason, text] : reasons) {
        const Row row{Row::NotCovered{2, reason}};
        EXPECT_EQ(handler.line(row), "Folder 3: not covered, " + text + ".");
        const auto cells = handler.tableCells(row);
        EXPECT_EQ(cells[0], "Folder 3");
        EXPECT_EQ(cells[1], "not covered: " + markdownEscaped(text));
        const std::string entry = folderJSON(handler.documentEntry(row));
        EXPECT_NE(
            entry.find(R"("not_covered_reason":")" + std::string(FolderInsightServiceAPI::rawValue(reason)) + R"(")"),
            std::string::npos)
            << entry;
        EXPECT_NE(entry.find(R"("status":"not_covered")"), std::string::npos) << entry;
    }
    EXPECT_EQ(handler.tableCells(Row{Row::NotCovered{0, NotCoveredReason::tooBroad}})[1],
              "not covered: it is the home folder itself, too broad to describe");

    // Nothing is known but the position, so index 1 becomes Folder 2 in text while the document
    // keeps reference_index 1 and fills the rest with null, empty lists or unknown.
    const Row notFound{Row::NotFound{1}};
    EXPECT_EQ(handler.line(notFound),
              "Folder 2: not found. It is not a folder id, a standard folder's name or a path Sparrowick knows.");
    EXPECT_EQ(cellsLine(handler.tableCells(notFound)), "Folder 2 | not found | - | - | - | - | -");
    EXPECT_EQ(folderJSON(handler.documentEntry(notFound)),
              R"({"activity":[],"children":null,"confidence":null,"direct_files":null,"file_count":null,)"
              R"("file_types":null,"folder_id":null,"kind":null,"largest_file_bytes":null,"largest_parts":[],)"
              R"("name":null,"newest_file_date":null,"not_covered_reason":null,"oldest_file_date":null,)"
              R"("other_children":null,"owner":null,"partial":null,"quiet":"unknown","reference_index":1,)"
              R"("related":[],"size_bytes":null,"status":"not_found","subfolder_count":null})");
}

// The handler over the fake reader.

TEST(DescribeFoldersHandler, OffThePoolRunsElsewhereAndHandsBackValueOrError) {
    const auto caller = std::this_thread::get_id();
    // The thread IDs differ, so the work ran on another thread while its value still came back to
    // the caller.
    EXPECT_NE(offThePool([] { return std::this_thread::get_id(); }), caller);
    // An exception thrown there has to reach the caller with its type kept; the cast discards the
    // value offThePool would return.
    EXPECT_THROW((void)offThePool([]() -> int { throw FakeFolderIndexReader::ReadFailure(); }),
                 FakeFolderIndexReader::ReadFailure);
}

TEST(DescribeFoldersHandler, UnavailableReaderBeforeAnyArgument) {
    for (const auto reason :
         {FolderIndexReaderUnavailable::needsMacOS15, FolderIndexReaderUnavailable::storageUnavailable}) {
        const Harness harness;
        // The arguments are empty, which alone would be invalid input, so getting unavailable
        // shows that the reader is checked first. Both reasons give the same message.
        const auto result = callDescribeFolders(harness.handler(std::unexpected(reason)), {});
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(result.failure()->code(), "unavailable");
        EXPECT_EQ(result.failure()->message(), "Sparrowick can't answer this on this Mac.");
        EXPECT_EQ(*harness.nowCalls, 0);
    }
}

TEST(DescribeFoldersHandler, FoldersMustBeAListOfStrings) {
    const Harness harness;
    // In turn: no folders key, a bare string, and a list with a number in it. One wrong element
    // rejects the whole list, and the reader must not be asked.
    for (CapabilityArgumentMap arguments : std::vector<CapabilityArgumentMap>{
             {},
             {{"folders", CapabilityJSON("Documents")}},
             {{"folders", CapabilityJSON(Platform::Foundation::JSONArray{CapabilityJSON("a"), CapabilityJSON(1)})}}}) {
        const auto result = callDescribeFolders(harness.handler(), std::move(arguments));
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(result.failure()->code(), "invalid_input");
        EXPECT_NE(result.failure()->message().find("Pass the folders as a list of strings."), std::string::npos)
            << result.failure()->message();
    }
    EXPECT_EQ(harness.reader->callCount(), 0U);
}

TEST(DescribeFoldersHandler, ReaderErrorIsAnInternalErrorWithoutLookups) {
    Harness harness;
    harness.reader->failing = true;
    const auto result = callDescribeFolders(harness.handler(), {{"folders", list({"Documents"})}});
    ASSERT_NE(result.failure(), nullptr);
    EXPECT_EQ(result.failure()->code(), "internal_error");
    // With a failed read there are no owners to name, so no lookup may happen.
    EXPECT_TRUE(harness.lookups->empty());
}

TEST(DescribeFoldersHandler, OneReaderCallAndOneLookupPerApp) {
    Harness harness;
    const auto owned = predicted(60, Predicted::app("com.example.photos", 0.99)).build();
    const auto nameless = predicted(60, Predicted::app("com.example.nameless", 0.99)).build();
    harness.reader->answersValue = {FolderAnswer::described(owned), FolderAnswer::described(owned),
                                    FolderAnswer::described(nameless), FolderAnswer::notFound()};
    const auto result = callDescribeFolders(harness.handler(), {{"folders", list({"f_1", "f_2", "f_3", "Nowhere"})},
                                                                {"include_children", CapabilityJSON(true)}});
    const auto& out = foldersOutput(result);
    const auto calls = harness.reader->answersCalls();
    ASSERT_EQ(calls.size(), 1U);
    // All references go to the reader in one call, in the order given, along with the flag and the
    // time. That time is the single clock read of the whole call.
    EXPECT_EQ(calls[0], (FakeFolderIndexReader::AnswersCall{{"f_1", "f_2", "f_3", "Nowhere"}, true, overviewNow}));
    EXPECT_EQ(*harness.nowCalls, 1);
    // Two folders share an app, so three owned folders cause two lookups. They run in bundle ID
    // order, not folder order: nameless comes before photos although its folder is third.
    EXPECT_EQ(*harness.lookups, (std::vector<std::string>{"com.example.nameless", "com.example.photos"}));
    ASSERT_EQ(out.structured.folders.size(), 4U);
    EXPECT_EQ(out.structured.folders[0].owner->name, "App [com.example.photos]");
    // The failed lookup leaves the name out here and becomes "an app" in the text.
    EXPECT_EQ(out.structured.folders[2].owner->name, std::nullopt);
    EXPECT_NE(out.text.find("owner: App \\[com\\.example\\.photos\\]."), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("owner: an app."), std::string::npos) << out.text;
}

TEST(DescribeFoldersHandler, IncludeChildrenOnlyWhenExactlyTrue) {
    // Only a JSON true turns the option on; a string "true" and the number 1 leave it off, and the
    // reader is still called.
    for (const CapabilityJSON& value : {CapabilityJSON("true"), CapabilityJSON(1), CapabilityJSON(false)}) {
        Harness harness;
        harness.reader->answersValue = {FolderAnswer::notFound()};
        (void)callDescribeFolders(harness.handler(), {{"folders", list({"x"})}, {"include_children", value}});
        ASSERT_EQ(harness.reader->answersCalls().size(), 1U);
        EXPECT_FALSE(harness.reader->answersCalls()[0].includeChildren);
    }
}

TEST(DescribeFoldersHandler, NoticeLinesAndTable) {
    const auto described = FolderAnswer::described(predicted(60).build());
    const auto quick =
        FolderAnswer::quickLook(FolderQuickLook("Q", 10, 1, 10, noFiles(), std::nullopt, std::nullopt, 0, false));
    const std::string tableNotice = AgentAbilitiesCore::DescribeFoldersTool::Texts::tableNotice();
    const std::string oneFolder(AgentAbilitiesCore::DescribeFoldersTool::Texts::oneFolderNotice);
    struct Case {
        std::vector<FolderAnswer> answers;
        bool showsTable;
        std::optional<std::string> firstLine;
        bool hasDisplay;
    };
    // A notice comes first for one folder with something to show, for several with the table on,
    // and for an empty answer list. One folder without details gets none, and neither do several
    // folders with the table off. The empty list has a notice but no display, as there are no
    // rows.
    const std::vector<Case> cases{
        {{described}, true, oneFolder, false},
        {{quick}, true, oneFolder, false},
        {{FolderAnswer::notFound()}, true, std::nullopt, false},
        {{FolderAnswer::notCovered(NotCoveredReason::trash)}, true, std::nullopt, false},
        {{described, FolderAnswer::notFound(), quick}, true, tableNotice, true},
        {{described, FolderAnswer::notFound(), quick}, false, std::nullopt, false},
        {{}, true, tableNotice, false},
    };
    for (const Case& c : cases) {
        Harness harness;
        harness.showsTable = c.showsTable;
        harness.reader->answersValue = c.answers;
        // The three names stay the same in all cases; the fake reader's answers set how many rows
        // come back.
        const auto result = callDescribeFolders(harness.handler(), {{"folders", list({"a", "b", "c"})}});
        const auto& out = foldersOutput(result);
        // Counts newlines plus one, since the text has no final newline; empty text counts as no
        // lines.
        const std::size_t lines = std::ranges::count(out.text, '\n') + (out.text.empty() ? 0 : 1);
        EXPECT_EQ(lines, c.answers.size() + (c.firstLine ? 1 : 0)) << out.text;
        if (c.firstLine) {
            // The newline after the notice is expected only when rows follow it.
            EXPECT_TRUE(out.text.starts_with(*c.firstLine + (c.answers.empty() ? "" : "\n"))) << out.text;
        } else {
            // Without a notice the text opens with the first row: "Q" for the quick look, "Folder"
            // for the described one and "Folder 1: " for the rest.
            EXPECT_TRUE(out.text.starts_with(
                c.answers.size() == 1 && std::holds_alternative<FolderQuickLook>(c.answers[0].value())
                    ? "\"Q\""
                    : (std::holds_alternative<FolderInsightServiceAPI::FolderFacts>(c.answers[0].value())
                           ? "\"Folder\""
                           : "Folder 1: ")))
                << out.text;
        }
        EXPECT_FALSE(out.text.ends_with("\n"));
        EXPECT_EQ(out.display.has_value(), c.hasDisplay);
        if (c.hasDisplay) {
            // The kind and quiet cells are taken from a row built from the same facts and time, so
            // this test doesn't fix their wording. The other cells are spelled out. The row
            // without details reads Folder 2, its place among the answers.
            EXPECT_EQ(*out.display,
                      "| Folder | Kind | Size | Inside | Last week | Quiet for | Owner |\n"
                      "| --- | --- | --- | --- | --- | --- | --- |\n"
                      "| Folder | " +
                          harness.handler().tableCells(Row{Row::Described{
                              0, FolderDescriber::describe(predicted(60).build(), overviewNow), std::nullopt}})[1] +
                          " | 1.0 KB | - | none recorded | " +
                          harness.handler().tableCells(Row{Row::Described{
                              0, FolderDescriber::describe(predicted(60).build(), overviewNow), std::nullopt}})[5] +
                          " | none named |\n"
                          "| Folder 2 | not found | - | - | - | - | - |\n"
                          "| Q | quick look | 10 B | - | - | - | - |");
        }
        EXPECT_EQ(out.structured.folders.size(), c.answers.size());
    }
}

TEST(DescribeFoldersHandler, FullDiskAccessStep) {
    const auto described = FolderAnswer::described(predicted(60).build());
    const auto locked = FolderAnswer::notCovered(NotCoveredReason::needsFullDiskAccess);
    struct Case {
        std::vector<FolderAnswer> answers;
        std::vector<std::string> folders;
        std::optional<bool> granted;
        std::optional<CapabilityJSON> asked;
        // No value means the call should answer normally rather than ask for access.
        std::optional<std::vector<std::string>> categories;
        /// Access described without its test, which counts as not granted.
        bool testUnset = false;
    };
    // Access is asked for only if a folder is locked, access isn't granted and it wasn't asked for
    // before; an unrelated entry in permissions_asked doesn't count. The categories are the last
    // path parts of the locked folders, so "~/Archive/Locked" gives Locked. Repeats stay:
    // "~/Library/Mail" and "x/Mail" give Mail twice.
    const std::vector<Case> cases{
        {{locked, described}, {"~/Archive/Locked", "Documents"}, false, std::nullopt, {{"Locked"}}},
        {{locked, locked, locked},
         {"~/Library/Mail", "x/Mail", "Messages"},
         false,
         list({"other"}),
         {{"Mail", "Mail", "Messages"}}},
        // Pairs stop at the shorter list.
        {{described, locked}, {"Documents"}, false, std::nullopt, std::nullopt},
        {{locked, described}, {"~/Archive/Locked", "Documents"}, false, list({"full_disk_access"}), std::nullopt},
        {{locked, described}, {"~/Archive/Locked", "Documents"}, true, std::nullopt, std::nullopt},
        {{locked, described}, {"~/Archive/Locked", "Documents"}, std::nullopt, std::nullopt, std::nullopt},
        {{described}, {"Documents"}, false, std::nullopt, std::nullopt},
        {{locked, described}, {"~/Archive/Locked", "Documents"}, std::nullopt, std::nullopt, {{"Locked"}}, true},
        {{described}, {"Documents"}, std::nullopt, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        Harness harness;
        // With neither granted nor testUnset set, the handler gets no access description at all,
        // which turns the step off.
        if (c.granted) {
            harness.fullDiskAccess =
                DescribeFoldersHandler::FullDiskAccess{"Sparrowick", [g = *c.granted] { return g; }};
        }
        if (c.testUnset) {
            harness.fullDiskAccess = DescribeFoldersHandler::FullDiskAccess{"Sparrowick", {}};
        }
        harness.reader->answersValue = c.answers;
        CapabilityArgumentMap arguments{{"folders", list(c.folders)}};
        // Left out unless the case sets it, so an absent key counts as nothing asked before.
        if (c.asked) {
            arguments.emplace("permissions_asked", *c.asked);
        }
        const auto result = callDescribeFolders(harness.handler(), arguments);
        if (!c.categories) {
            const auto& out = foldersOutput(result);
            // When no permission is requested, a locked folder still gets its row with the reason.
            if (c.answers.front() == locked) {
                EXPECT_NE(out.text.find("Folder 1: not covered, describing this folder needs Full Disk Access."),
                          std::string::npos)
                    << out.text;
            }
            continue;
        }
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(result.failure()->code(), "permission_required");
        // The whole failure is compared, which covers the categories in their order as well as the
        // app name and the loss.
        const auto expected = ChatFailure::permissionRequired(
            {{.name = "full_disk_access",
              .app = "Sparrowick",
              .categories = *c.categories,
              .loss = AgentAbilitiesCore::ResultSchemaV2::PermissionNotice::Loss::nothingFound}});
        EXPECT_EQ(*result.failure(), expected);
    }
}

} // namespace
