/*
 * Drives the chat's scan handlers through a recording port and a fake engine and compares the
 * outcome with exact texts and values. A test builds a ScanRig, asks it for a handler, sends an
 * argument map through `call`, then reads the result and the traces left in the engine, port,
 * ledger and clock counter. Three tests run a table of cases with a fresh rig for each, because
 * those traces add up over a rig's life. Together the tests pin an order: arguments are checked,
 * the scan runs, the clock is read and the ledger filled, and then the report is fetched.
 */
#include "ChatHandlerFixtures.hpp"
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Cleanup/ChatScanHandler.hpp>
#include <CapabilityFront/Cleanup/CleanupPageTexts.hpp>
#include <CapabilityFront/Folders/FolderSearch.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace ChatHandlerFixtures;
using namespace AgentAbilitiesCore;

namespace {

using CleanupFixtures::C;
using Factory = ChatScanHandler (*)(std::shared_ptr<CleanupTreePort>, CleanupHostProfile,
                                    std::shared_ptr<CleanupScanLedger>, ChatScanHandler::Clock);

// Gives a tree for each of the four factories under test (cleanup, applications, heapView and
// performance), so a handler made by one of them has something to scan.
std::vector<Engine::Tree> everyTree() {
    return {junkAndTrashTree(),
            Engine::TreeBuilder(CleanupTreeKind::uninstaller)
                .category(C::uninstaller, "Uninstaller")
                .row("slack", "Slack")
                .leaf("slack/app", 4000, true)
                .build(),
            Engine::TreeBuilder(CleanupTreeKind::heapView)
                .category(C::largeOldFiles, "Large & Old Files")
                .row("movie", "Movie.mov")
                .leaf("movie/file", 9000)
                .build(),
            Engine::TreeBuilder(CleanupTreeKind::purgeable)
                .category(C::purgeableSpace, "Purgeable Space")
                .row("snapshots", "Snapshots")
                .leaf("snapshots/a", 700, true)
                .build()};
}

/// A fake engine holding every tree, stamping scans at 1,000,000 s; the handler's clock reads 1,000,060 s.
struct ScanRig {
    std::shared_ptr<Engine> engine = std::make_shared<Engine>(Engine::Configuration{.now = [] { return at(1e6); }});
    std::shared_ptr<RecordingPort> port = std::make_shared<RecordingPort>(engine);
    // The two callbacks the ledger takes do nothing here; the tests look at its contents through
    // `entries()`.
    std::shared_ptr<CleanupScanLedger> ledger =
        std::make_shared<CleanupScanLedger>([](std::string) {}, [](std::string) {});
    // Shared, because the clock lambda in `make` keeps its own copy of the pointer. The count
    // stays valid even if a handler outlives the rig, and the const `make` can still hand out a
    // clock that raises it.
    std::shared_ptr<std::atomic<int>> clockReads = std::make_shared<std::atomic<int>>(0);

    // The loop takes each tree by non-const reference so that it can be moved out of the temporary
    // vector, which the range-for keeps alive until the loop ends.
    ScanRig() {
        for (auto& tree : everyTree()) {
            engine->addTree(std::move(tree));
        }
    }
    // Builds a handler from the factory a case names. With `withLedger` false the handler gets a
    // null ledger. Its clock runs 60 s ahead of the engine's stamp, so a time found in the ledger
    // tells which of the two clocks it came from.
    ChatScanHandler make(Factory factory, CleanupHostProfile host = chatProfile(), bool withLedger = true) const {
        return factory(port, std::move(host), withLedger ? ledger : nullptr, [reads = clockReads] {
            ++*reads;
            return at(1e6 + 60);
        });
    }
};

/// Answers what a table of texts says; names are made of every text, split at "/".
class FakeFolderSearch final : public FolderSearch {
public:
    // A folder that shows in its JSON what it was called with: the size is the formatter's text
    // for 1 byte and `exact` repeats the flag. The missing-folder test therefore expects "1 B" and
    // false for every candidate.
    class Path final : public Folder {
    public:
        explicit Path(std::string path) : path_(std::move(path)) {}
        CapabilityJSON json(const SizeFormat& formatSize, bool marksExact) const override {
            return object({{"path", CapabilityJSON(path_)},
                           {"size", CapabilityJSON(formatSize.text(1))},
                           {"exact", CapabilityJSON(marksExact)}});
        }

    private:
        std::string path_;
    };

    // Keyed by the text of the first name asked for. A missing key and an entry without folders
    // are different outcomes: the first gives an empty list, the second a list holding one entry.
    // The missing-folder test depends on that difference.
    std::map<std::string, Found> answers;
    // Texts in the order they were looked up. The test compares the whole list, so an extra
    // look-up fails as surely as a skipped one.
    std::vector<std::string> searched;

    // "?" is the one text that yields no name, which lets a case reach the branch where there is
    // nothing to search for.
    std::optional<FolderName> name(const std::string& text) const override {
        if (text == "?") {
            return std::nullopt;
        }
        FolderName name{text, {}, false};
        std::string_view rest(text);
        while (!rest.empty()) {
            const auto slash = rest.find('/');
            // A slash at position 0 marks an empty component, from a leading or doubled slash, and
            // is skipped. "~/Projects/Old" gives "~", "Projects" and "Old"; "/a//b" gives "a" and
            // "b".
            if (slash != 0) {
                name.folded.emplace_back(rest.substr(0, slash));
            }
            // Without a slash left, `rest` has to be emptied explicitly: npos + 1 wraps to 0, so
            // substr would return the same text and the loop would never end.
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        return name;
    }
    Answer find(const std::vector<FolderName>& names) const override {
        // `find` is const in the interface, so the log is written through a const_cast. That is
        // defined only while the object itself is not const, as with the one the test makes.
        // `names` must not be empty, and only its first entry is recorded and looked up.
        const_cast<FakeFolderSearch*>(this)->searched.push_back(names.front().text);
        const auto found = answers.find(names.front().text);
        return found == answers.end() ? std::vector<Found>{} : std::vector<Found>{found->second};
    }
};

// The total is passed separately from the paths, so an entry can state a number that does not
// follow from the folders it lists.
FolderSearch::Found found(std::string name, std::int64_t total, std::vector<std::string> paths) {
    FolderSearch::Found entry{std::move(name), total, {}, {}};
    for (auto& path : paths) {
        entry.folders.push_back(std::make_shared<FakeFolderSearch::Path>(std::move(path)));
    }
    return entry;
}

// Writes the refusal expected for a value outside a fixed list, as exact JSON text with its keys
// in alphabetical order. For "tasks" and one value "x" it gives
// {"allowed":["x"],"code":"invalid_input","field":"tasks","reason":"bad_argument"}. Values are not
// escaped, so they must hold no quotes or backslashes.
std::string allowed(const std::string& field, const std::vector<std::string>& values) {
    std::string list;
    for (const auto& value : values) {
        list += (list.empty() ? "\"" : ",\"") + value + "\"";
    }
    return "{\"allowed\":[" + list + "],\"code\":\"invalid_input\",\"field\":\"" + field +
           "\",\"reason\":\"bad_argument\"}";
}

// The order counts in both lists: it is written into the expected message, which is compared as a
// whole.
const std::vector<std::string> junkKeys{"system_junk", "ai_clutter", "mail_attachments", "trash_bins"};
const std::vector<std::string> groupKeys{
    "user_caches",       "system_caches",      "user_logs",          "system_logs",
    "language_files",    "universal_binaries", "xcode_junk",         "ios_backups",
    "document_versions", "broken_login_items", "broken_preferences", "deleted_users",
    "mail_attachments",  "trash_bins",         "ai_junk_files",      "local_models"};

} // namespace

// This profile makes trash_bins wait for the Full Disk Access question, as the last case shows;
// having asked about "helper" does not settle it. The case with user_caches outside trash_bins
// still gets argument_combination, so argument errors win over the missing permission.
TEST(ChatScanHandler, RefusedArgumentsNameTheirRule) {
    struct Case {
        const char* label;
        Factory factory;
        CapabilityArgumentMap arguments;
        std::string message;
    };
    // One bad entry refuses the whole list, even beside a good one. An empty list differs from an
    // absent argument: it is refused here, while the next test expects a full scan when no
    // argument is given.
    const std::vector<Case> cases{
        {"empty categories", &ChatScanHandler::cleanup, {{"categories", strings({})}}, allowed("categories", junkKeys)},
        {"a category in capitals",
         &ChatScanHandler::cleanup,
         {{"categories", strings({"system_junk", "Trash_bins"})}},
         allowed("categories", junkKeys)},
        {"empty groups", &ChatScanHandler::cleanup, {{"groups", strings({})}}, allowed("groups", groupKeys)},
        {"an unknown group",
         &ChatScanHandler::cleanup,
         {{"groups", strings({"user_caches", "caches"})}},
         allowed("groups", groupKeys)},
        {"a group outside the categories",
         &ChatScanHandler::cleanup,
         {{"categories", strings({"trash_bins"})}, {"groups", strings({"user_caches"})}},
         R"({"code":"invalid_input","field":"groups","reason":"argument_combination","rule":"with categories each group must be one of theirs"})"},
        {"the categories fail before the groups",
         &ChatScanHandler::cleanup,
         {{"categories", strings({"junk"})}, {"groups", strings({"caches"})}},
         allowed("categories", junkKeys)},
        {"a blank app name",
         &ChatScanHandler::applications,
         {{"apps", strings({"Slack", " \n"})}},
         R"({"code":"invalid_input","field":"apps","reason":"bad_argument","rule":"a name is not blank"})"},
        {"apps with leftovers only",
         &ChatScanHandler::applications,
         {{"apps", strings({"Slack"})}, {"categories", strings({"leftovers"})}},
         R"({"code":"invalid_input","field":"apps","reason":"argument_combination","rule":"apps go with the uninstaller"})"},
        {"applications categories before apps",
         &ChatScanHandler::applications,
         {{"categories", strings({"uninstaller", "apps"})}, {"apps", strings({" "})}},
         allowed("categories", {"uninstaller", "leftovers"})},
        {"a blank folder",
         &ChatScanHandler::heapView,
         {{"folder", CapabilityJSON(" \t\n")}},
         R"({"code":"invalid_input","field":"folder","reason":"bad_argument"})"},
        {"a task outside the chat's",
         &ChatScanHandler::performance,
         {{"tasks", strings({"flush_dns_cache"})}},
         allowed("tasks", {"free_up_purgeable_space"})},
        {"unasked Full Disk Access",
         &ChatScanHandler::cleanup,
         {{"categories", strings({"trash_bins"})}, {"permissions_asked", strings({"helper"})}},
         R"({"ask_with":"open_full_disk_access_settings","code":"permission_required","permissions":[{"app":"Sparrowick","categories":["trash_bins"],"loss":"less_found","name":"full_disk_access"}],"then":"permissions_asked"})"},
    };
    for (const auto& c : cases) {
        const ScanRig setup;
        const auto result = call(setup.make(c.factory, chatProfile(true, false)), c.arguments);
        EXPECT_EQ(message(result), c.message) << c.label;
        // A refusal has to come before any work, so the engine, the ledger and the clock must all
        // be untouched.
        EXPECT_TRUE(setup.engine->calls().empty()) << c.label;
        EXPECT_TRUE(setup.ledger->entries().empty()) << c.label;
        EXPECT_EQ(*setup.clockReads, 0) << c.label;
    }
}

TEST(ChatScanHandler, ArgumentsBecomeTheScanThePortRuns) {
    struct Case {
        const char* label;
        Factory factory;
        CapabilityArgumentMap arguments;
        std::vector<C> categories;
        // Applied to `CleanupTreeFilters::none()` to make the expected filters. A case states just
        // the fields it changes, and the comparison still catches a filter that was set unasked.
        std::function<void(CleanupTreeFilters&)> narrowing;
        // Held by reference, so the settings a case names must outlive the table; a temporary
        // would dangle once the cases are copied into the vector.
        const CleanupScanSettings& settings;
    };
    const auto none = [](CleanupTreeFilters&) {};
    // The inner lambda copies `apps` because it is stored in the table and runs after this
    // parameter is gone. The module flag is expected for every applications case, with or without
    // named apps.
    const auto uninstalling = [](std::vector<std::string> apps) {
        return [apps](CleanupTreeFilters& filters) {
            filters.apps = apps;
            filters.scansApplicationsModule = true;
        };
    };
    // Naming apps without categories narrows the scan to the uninstaller, while the key
    // "leftovers" stands for two categories, appLeftovers and installers. App names are trimmed
    // before repeats are dropped, so " Slack " and "Slack" become one entry; a folder keeps its
    // spaces.
    const std::vector<Case> cases{
        {"no arguments",
         &ChatScanHandler::cleanup,
         {},
         {C::systemJunk, C::aiClutter, C::mailAttachments, C::trashBins},
         none,
         CleanupScanSettings::cleanupModule()},
        {"scope order, repeats dropped",
         &ChatScanHandler::cleanup,
         {{"categories", strings({"trash_bins", "system_junk", "trash_bins"})}},
         {C::systemJunk, C::trashBins},
         none,
         CleanupScanSettings::cleanupModule()},
        {"a group picks its category",
         &ChatScanHandler::cleanup,
         {{"groups", strings({"user_caches"})}},
         {C::systemJunk},
         [](CleanupTreeFilters& f) { f.groups = {CleanupTreeGroup::userCaches}; },
         CleanupScanSettings::cleanupModule()},
        {"groups replace the given categories",
         &ChatScanHandler::cleanup,
         {{"categories", strings({"system_junk", "trash_bins"})}, {"groups", strings({"user_logs", "user_caches"})}},
         {C::systemJunk},
         [](CleanupTreeFilters& f) {
             // Both groups lie in system_junk, so trash_bins drops out of the scan although the
             // caller listed it.
             f.groups = {CleanupTreeGroup::userCaches, CleanupTreeGroup::userLogs};
         },
         CleanupScanSettings::cleanupModule()},
        {"groups as a string count as absent",
         &ChatScanHandler::cleanup,
         {{"groups", CapabilityJSON("user_caches")}},
         {C::systemJunk, C::aiClutter, C::mailAttachments, C::trashBins},
         none,
         CleanupScanSettings::cleanupModule()},
        {"every application category",
         &ChatScanHandler::applications,
         {},
         {C::uninstaller, C::appLeftovers, C::installers},
         uninstalling({}),
         CleanupScanSettings::applicationsModule()},
        {"named apps trimmed once, uninstaller alone",
         &ChatScanHandler::applications,
         {{"apps", strings({" Slack ", "Slack", "Zoom\n"})}},
         {C::uninstaller},
         uninstalling({"Slack", "Zoom"}),
         CleanupScanSettings::applicationsModule()},
        {"named apps with the uninstaller among the categories",
         &ChatScanHandler::applications,
         {{"apps", strings({"Slack"})}, {"categories", strings({"leftovers", "uninstaller"})}},
         {C::uninstaller, C::appLeftovers, C::installers},
         uninstalling({"Slack"}),
         CleanupScanSettings::applicationsModule()},
        {"a folder reaches the port untrimmed",
         &ChatScanHandler::heapView,
         {{"folder", CapabilityJSON(" ~/Movies ")}, {"categories", strings({"large_old_files"})}},
         {C::largeOldFiles},
         [](CleanupTreeFilters& f) { f.folder = " ~/Movies "; },
         CleanupScanSettings::heapViewModule()},
        {"the free-up task scans purgeable space",
         &ChatScanHandler::performance,
         {{"tasks", strings({"free_up_purgeable_space"})}},
         {C::purgeableSpace},
         none,
         CleanupScanSettings::performanceModule()},
    };
    for (const auto& c : cases) {
        const ScanRig setup;
        // With this profile no permission question stands in the way, so trash_bins can be scanned
        // without `permissions_asked`.
        const auto result = call(setup.make(c.factory, chatProfile(false)), c.arguments);
        EXPECT_EQ(message(result), "success") << c.label;
        auto filters = CleanupTreeFilters::none();
        c.narrowing(filters);
        const auto scans = setup.port->scans();
        // Stops the test when the count is wrong, since the checks below index the first scan. The
        // remaining cases are then not run.
        ASSERT_EQ(scans.size(), 1U) << c.label;
        EXPECT_EQ(scans[0].categories, c.categories) << c.label;
        EXPECT_EQ(scans[0].items, CleanupTreeItems::all) << c.label;
        EXPECT_EQ(scans[0].filters, filters) << c.label;
        EXPECT_EQ(scans[0].settings, c.settings) << c.label;
    }
}

TEST(ChatScanHandler, AScanIsReportedRecordedAndAnswered) {
    const ScanRig setup;
    std::vector<double> progress;
    // The same profile refuses trash_bins in the first test; here `permissions_asked` names
    // full_disk_access, so the scan goes ahead.
    const auto result = call(
        setup.make(&ChatScanHandler::cleanup, chatProfile(true, false)),
        {{"categories", strings({"system_junk", "trash_bins"})}, {"permissions_asked", strings({"full_disk_access"})}},
        [&progress](const CapabilityProgress& value) { progress.push_back(value.fraction()); });
    const auto& answer = output(result);
    EXPECT_EQ(progress, (std::vector<double>{0, 1}));
    // Two calls, in this order, and the report is asked for with the id the scan produced.
    EXPECT_EQ(setup.engine->calls(),
              (std::vector<Engine::Call>{{Op::scanWithSettings, "system_junk"}, {Op::scanReport, "scan-1"}}));
    EXPECT_EQ(setup.port->reports(),
              (std::vector<RecordingPort::ReportCall>{{"scan-1", std::nullopt, CleanupTreeView::all}}));

    // The ledger takes the handler's clock, read once, not the engine's stamp.
    const auto entries = setup.ledger->entries();
    ASSERT_EQ(entries.size(), 1U);
    // The key holds the category keys, a bar, and the same categories written with spaces.
    EXPECT_EQ(entries.begin()->first, "system_junk,trash_bins|system junk, trash bins");
    EXPECT_EQ(entries.begin()->second.scanID, "scan-1");
    EXPECT_EQ(entries.begin()->second.scannedAt, at(1e6 + 60));
    EXPECT_EQ(*setup.clockReads, 1);

    // The notices the model already asked about still reach the document.
    const auto& permissions = *answer.result.objectValue()->find("permissions")->arrayValue();
    ASSERT_FALSE(permissions.empty());
    EXPECT_EQ(*permissions[0].objectValue()->find("name")->stringValue(), "full_disk_access");

    const auto pretty = CleanupFixtures::handlerEncoder(true).encode(answer.result);
    // The page is the outline, an empty line, the indented document and a final newline. It is
    // compared whole, so a change of layout alone fails the test.
    const auto page = *answer.outline + "\n\n" + pretty + "\n";
    EXPECT_EQ(page, CleanupFixtures::golden("chat_scan_handler_cleanup.txt", page));
    EXPECT_EQ(answer.summary, "scan_cleanup scan-1: 1550 B found, 0 B selected.");
    EXPECT_EQ(answer.structured, std::nullopt);

    // The in-app chat reads the page, an empty line and the compact sorted document with its age.
    const CapabilityResponse response(result, CapabilityHost::inAppChat, at(1e6 + 7 * 60 + 30));
    const auto lead = *answer.outline + "\n\n";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check. It has to stop the test, because `substr` below throws when the text is shorter than
    // the lead.
    ASSERT_EQ(response.text().rfind(lead, 0), 0U) << response.text();
    const auto json = response.text().substr(lead.size());
    // The response is made 450 s after the engine's stamp, which is 7 whole minutes. Counted from
    // the ledger's time it would be 390 s, only 6 whole minutes.
    EXPECT_NE(json.find("\"scannedMinutesAgo\":7"), std::string::npos) << json;
    Platform::Foundation::JSONEncodingOptions options;
    // The chat's text has its keys sorted, so the writer must sort them too for the two strings to
    // match.
    options.sortedKeys = true;
    EXPECT_EQ(json, Platform::Foundation::JSONWriter::write(response.structured(), options));

    // Without a ledger the answer is the same.
    const ScanRig bare;
    // The second rig has its own engine with the same fixed time and starts again at scan-1, so
    // the two answers can be compared whole, id and stamp included.
    const auto unrecorded = call(
        bare.make(&ChatScanHandler::cleanup, chatProfile(true, false), false),
        {{"categories", strings({"system_junk", "trash_bins"})}, {"permissions_asked", strings({"full_disk_access"})}});
    EXPECT_EQ(output(unrecorded), answer);
}

TEST(ChatScanHandler, FailuresAreAnsweredAsData) {
    {
        const ScanRig setup;
        setup.engine->scriptNext(Op::scanWithSettings, {.failure = CapabilityFailure::busy()});
        const auto result = call(setup.make(&ChatScanHandler::cleanup, chatProfile(false)), {});
        EXPECT_EQ(message(result), R"({"code":"busy"})");
        EXPECT_EQ(setup.port->reports().size(), 0U);
        EXPECT_TRUE(setup.ledger->entries().empty());
        // The clock is read only after a scan succeeds; a busy engine leaves no report request, no
        // entry and no time.
        EXPECT_EQ(*setup.clockReads, 0);
    }
    {
        // A failed report still leaves the scan recorded.
        const ScanRig setup;
        setup.engine->scriptNext(Op::scanReport, {.failure = CapabilityFailure::scanNotFound()});
        const auto result = call(setup.make(&ChatScanHandler::cleanup, chatProfile(false)), {});
        EXPECT_EQ(message(result), R"({"code":"scan_not_found"})");
        // The single entry shows that recording comes before the report is fetched: the scan
        // exists in the engine even though this answer could not describe it.
        EXPECT_EQ(setup.ledger->entries().size(), 1U);
    }
    {
        const ScanRig setup;
        const auto cancelled = CapabilityFailure::cancelled();
        setup.engine->scriptNext(Op::scanWithSettings, {.failure = cancelled});
        const auto result = call(setup.make(&ChatScanHandler::heapView, chatProfile(false)), {});
        // Compared as a failure value and not as message text: a cancellation must come back from
        // the handler unchanged.
        EXPECT_EQ(*result.failure(), cancelled);
    }
}

// When the engine cannot find a folder, the handler may search for it by name and put the matches
// into the failure. An `answer` of nullopt means that the engine's own failure is expected back as
// it was.
TEST(ChatScanHandler, AMissingFolderOffersTheFoldersOfThatName) {
    const std::string folder = "~/Projects/Old";
    struct Case {
        const char* label;
        Factory factory;
        std::map<std::string, FolderSearch::Found> answers;
        // The path inside the engine's failure. The argument stays "~/Projects/Old" in every case,
        // so the "?" case, where nothing is searched, shows that the name is made from the failure
        // and not from the argument.
        std::string asked;
        std::optional<CapabilityFailure> answer;
        std::vector<std::string> searched;
    };
    const auto candidate = [](const std::string& path) {
        return object(
            {{"path", CapabilityJSON(path)}, {"size", CapabilityJSON("1 B")}, {"exact", CapabilityJSON(false)}});
    };
    // The second look-up, by the last component "Old", happens only when the first returns an
    // entry without folders. When the first returns no entry at all, the search ends there. The
    // cleanup case has a match waiting, yet must not search, because that scan takes no folder.
    const std::vector<Case> cases{
        {"found in one place",
         &ChatScanHandler::heapView,
         {{folder, found("Old", 1, {"/Users/a/Projects/Old"})}},
         folder,
         ChatFailure::folderNotFound(folder, {candidate("/Users/a/Projects/Old")}, 1),
         {folder}},
        {"nothing by the path, two by the last component",
         &ChatScanHandler::heapView,
         {{folder, found("Old", 0, {})}, {"Old", found("Old", 2, {"/a/Old", "/b/Old"})}},
         folder,
         ChatFailure::folderNotFound(folder, {candidate("/a/Old"), candidate("/b/Old")}, 2),
         {folder, "Old"}},
        {"the second look-up finds nothing",
         &ChatScanHandler::heapView,
         {{folder, found("Old", 0, {})}},
         folder,
         std::nullopt,
         {folder, "Old"}},
        {"the search finds nothing", &ChatScanHandler::heapView, {}, folder, std::nullopt, {folder}},
        {"no name can be made", &ChatScanHandler::heapView, {}, "?", std::nullopt, {}},
        {"a scan that takes no folder",
         &ChatScanHandler::cleanup,
         {{folder, found("Old", 1, {"/x"})}},
         folder,
         std::nullopt,
         {}},
    };
    for (const auto& c : cases) {
        const ScanRig setup;
        auto search = std::make_shared<FakeFolderSearch>();
        search->answers = c.answers;
        // The form of `folderNotFound` without arguments gives the code the plain failure carries;
        // the form used in the table adds the candidates and the total.
        const auto failure = ChatFailure::folder(std::string(ChatFailure::folderNotFound()), c.asked);
        setup.engine->scriptNext(Op::scanWithSettings, {.failure = failure});
        const auto result =
            call(setup.make(c.factory, chatProfile(false, true, search)), {{"folder", CapabilityJSON(folder)}});
        // Guards the dereference below, since `failure()` gives a null pointer when there is none.
        ASSERT_NE(result.failure(), nullptr) << c.label;
        EXPECT_EQ(*result.failure(), c.answer.value_or(failure)) << c.label;
        EXPECT_EQ(search->searched, c.searched) << c.label;
    }
}
