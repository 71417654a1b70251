/*
 * Checks a browse handler from end to end against an in-memory engine behind a recording port.
 * Arguments go in as JSON values, the handler turns them into a level reading or a refusal, and
 * the tests compare both the answer and the calls that reached the port. A refused argument must
 * leave the port untouched, while an accepted one leads to exactly one level read. The last test
 * covers a second kind of read, the scan report that the handler uses to explain an empty level.
 */
#include "ChatHandlerFixtures.hpp"
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/ChatBrowseScanHandler.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ChatHandlerFixtures;
using namespace AgentAbilitiesCore;

namespace {

using CleanupFixtures::C;

// Two rows under one category, so a limit of 1 leaves a row out and the summary can read "1 of 2
// rows". The quotes inside the first title are characters that JSON has to escape.
Engine::Tree junkTree() {
    return Engine::TreeBuilder(CleanupTreeKind::junk)
        .category(C::systemJunk, "System Junk")
        .row("caches", "User \"Cache\" Files", {.iconKey = "user_cache_files"})
        .leaf("caches/a", 300, true)
        .leaf("caches/b", 200)
        .row("logs", "User Log Files", {.iconKey = "user_log_files"})
        .leaf("logs/a", 50, true)
        .build();
}

// Members are initialised in the order written, and both `port` and `scanID` read `engine`, so
// `engine` has to stay first.
struct BrowseRig {
    std::shared_ptr<Engine> engine = std::make_shared<Engine>(Engine::Configuration{.now = [] { return at(1e6); }});
    std::shared_ptr<RecordingPort> port = std::make_shared<RecordingPort>(engine);
    std::string scanID = engine->storeScan(junkTree());

    ChatBrowseScanHandler handler(CleanupHostProfile host = chatProfile(false)) const {
        return {port, std::move(host)};
    }
};

const std::string filterRule = "colour is not one of: access_date, app, category, group, kind, plugins, size_class, "
                               "store, suspicious, tile, unused, vendor";

} // namespace

// Several cases hold two faults at once, and the expected message shows which check wins: scan_id,
// then filter, view, sort and order. With both the filter key `colour` and the view "ALL" wrong,
// for instance, the filter alone is reported. Reordering the checks breaks these cases even if the
// rules themselves stay the same.
TEST(ChatBrowseScanHandler, RefusedArgumentsNameTheirRule) {
    struct Case {
        const char* label;
        CapabilityArgumentMap arguments;
        std::string message;
    };
    const auto views =
        R"({"allowed":["all","auto_applicable","standard","selected"],"code":"invalid_input","field":"view","reason":"bad_argument"})";
    // The rig has no scan called "s", yet these cases expect the argument's own message and not
    // scan_not_found, so arguments are judged before a scan is looked up.
    const std::vector<Case> cases{
        {"no scan",
         {{"view", CapabilityJSON("ALL")}},
         R"({"code":"invalid_input","field":"scan_id","reason":"bad_argument","rule":"required"})"},
        {"scan_id not a string",
         {{"scan_id", CapabilityJSON(4)}},
         R"({"code":"invalid_input","field":"scan_id","reason":"bad_argument","rule":"required"})"},
        {"a bad filter before a bad view",
         {{"scan_id", CapabilityJSON("s")},
          {"filter", object({{"colour", CapabilityJSON("red")}})},
          {"view", CapabilityJSON("ALL")}},
         R"({"code":"invalid_input","field":"filter","reason":"bad_argument","rule":")" + filterRule + "\"}"},
        {"two filter members",
         {{"scan_id", CapabilityJSON("s")},
          {"filter", object({{"unused", CapabilityJSON(true)}, {"plugins", CapabilityJSON(true)}})}},
         R"({"code":"invalid_input","field":"filter","reason":"bad_argument","rule":"must hold exactly 1 member"})"},
        {"a view in capitals before a bad sort",
         {{"scan_id", CapabilityJSON("s")}, {"view", CapabilityJSON("ALL")}, {"sort", CapabilityJSON("big")}},
         views},
        {"a bad sort before a bad order",
         {{"scan_id", CapabilityJSON("s")}, {"sort", CapabilityJSON("big")}, {"order", CapabilityJSON("up")}},
         R"({"allowed":["size","name","last_opened","date"],"code":"invalid_input","field":"sort","reason":"bad_argument"})"},
        {"a bad order",
         {{"scan_id", CapabilityJSON("s")}, {"order", CapabilityJSON("Descending")}},
         R"({"allowed":["ascending","descending"],"code":"invalid_input","field":"order","reason":"bad_argument"})"},
    };
    for (const auto& c : cases) {
        const BrowseRig setup;
        EXPECT_EQ(message(call(setup.handler(), c.arguments)), c.message) << c.label;
        EXPECT_TRUE(setup.port->levels().empty()) << c.label;
    }
}

TEST(ChatBrowseScanHandler, ArgumentsBecomeTheReading) {
    struct Case {
        const char* label;
        CapabilityArgumentMap arguments;
        RecordingPort::LevelCall level;
    };
    // Each case gets a new rig with a new engine, so the stored scan has this same ID every time
    // and the expected calls can be written down in advance.
    const std::string id = "scan-1";
    const CleanupTreeFilter caches{CleanupTreeFilter::Key::group, "user_caches"};
    // `CleanupLevelReading` takes the offset before the limit: limit 0 with offset -3 is expected
    // as `-3, 0`, passed on without clamping. A value of the wrong form falls back to its default
    // instead, so the text "10" gives a limit of 40 and 1.5 gives an offset of 0.
    const std::vector<Case> cases{
        {"defaults", {}, {id, std::nullopt, CleanupLevelReading(CleanupTreeView::all, 0, 40)}},
        {"a limit as text and a fraction offset",
         {{"limit", CapabilityJSON("10")}, {"offset", CapabilityJSON(1.5)}},
         {id, std::nullopt, CleanupLevelReading(CleanupTreeView::all, 0, 40)}},
        {"unbounded numbers",
         {{"limit", CapabilityJSON(0)}, {"offset", CapabilityJSON(-3)}},
         {id, std::nullopt, CleanupLevelReading(CleanupTreeView::all, -3, 0)}},
        {"a filter as text counts as none",
         {{"filter", CapabilityJSON("group")}, {"node_id", CapabilityJSON("system_junk")}},
         {id, "system_junk", CleanupLevelReading(CleanupTreeView::all, 0, 40)}},
        {"everything",
         {{"filter", object({{"group", CapabilityJSON("user_caches")}})},
          {"view", CapabilityJSON("selected")},
          {"sort", CapabilityJSON("last_opened")},
          {"order", CapabilityJSON("descending")},
          {"limit", CapabilityJSON(5)},
          {"node_id", CapabilityJSON("system_junk")}},
         {id, "system_junk",
          CleanupLevelReading(caches, CleanupTreeView::selected, CleanupSortKey::lastOpened,
                              CleanupSortOrder::descending, 0, 5)}},
    };
    for (const auto& c : cases) {
        const BrowseRig setup;
        auto arguments = c.arguments;
        arguments["scan_id"] = CapabilityJSON(setup.scanID);
        EXPECT_EQ(message(call(setup.handler(), arguments)), "success") << c.label;
        // Comparing the whole vector checks the count as well as the content, so a second level
        // read would fail here.
        EXPECT_EQ(setup.port->levels(), std::vector{c.level}) << c.label;
        // A level with rows never asks for the access check's report.
        EXPECT_TRUE(setup.port->reports().empty()) << c.label;
    }
}

TEST(ChatBrowseScanHandler, ALevelIsAnsweredWithItsPage) {
    const BrowseRig setup;
    const auto result = call(setup.handler(), {{"scan_id", CapabilityJSON(setup.scanID)},
                                               {"node_id", CapabilityJSON("system_junk")},
                                               {"limit", CapabilityJSON(1)}});
    const auto& answer = output(result);
    EXPECT_EQ(answer.summary, "scan_cleanup scan-1, System Junk: 1 of 2 rows.");
    // Outline and encoded result are joined, so a single golden file pins both forms of the
    // answer.
    const auto page = *answer.outline + "\n\n" + CleanupFixtures::handlerEncoder(true).encode(answer.result) + "\n";
    EXPECT_EQ(page, CleanupFixtures::golden("chat_browse_handler_level.txt", page));
}

TEST(ChatBrowseScanHandler, PortFailuresAreFinished) {
    const BrowseRig setup;
    const auto unknown = call(setup.handler(), {{"scan_id", CapabilityJSON("scan-9")}});
    ASSERT_NE(unknown.failure(), nullptr);
    EXPECT_EQ(unknown.failure()->code(), "scan_not_found");
    // Matches just the start of the list: the failure must offer the stored scans, whose other
    // members are left open here.
    EXPECT_NE(message(unknown).find(R"("stored_scans":[{"cleanable_until")"), std::string::npos) << message(unknown);

    const auto node =
        call(setup.handler(), {{"scan_id", CapabilityJSON(setup.scanID)}, {"node_id", CapabilityJSON("nowhere")}});
    EXPECT_EQ(
        message(node),
        R"({"code":"invalid_input","field":"node_id","reason":"must come from a scan or browse_scan result of that scan"})");
}

TEST(ChatBrowseScanHandler, AnEmptyLevelIsCheckedForMissingAccess) {
    // iOS backups need Full Disk Access to be found at all; the scan of them found nothing.
    const auto engine = std::make_shared<Engine>(Engine::Configuration{.now = [] { return at(1e6); }});
    engine->addTree(junkTree());
    auto filters = CleanupTreeFilters::none();
    // The tree holds caches and logs but no iOS backups, so this filter leaves the category
    // without rows.
    filters.groups = {CleanupTreeGroup::iosBackups};
    const auto scan = engine->scan({C::systemJunk}, CleanupTreeItems::all, filters, nullptr);
    ASSERT_TRUE(scan);
    const auto port = std::make_shared<RecordingPort>(engine);
    const CapabilityArgumentMap arguments{{"scan_id", CapabilityJSON(scan->scanID)},
                                          {"node_id", CapabilityJSON("system_junk")},
                                          {"view", CapabilityJSON("selected")}};
    const auto empty = [](const CapabilityResult& result) {
        return *output(result).result.objectValue()->find("empty")->stringValue();
    };

    const ChatBrowseScanHandler missing(port, chatProfile(true, false));
    EXPECT_EQ(empty(call(missing, arguments)), "access_missing");
    // The access check asks about the scan as a whole. The call named a node and the view
    // `selected`, yet the report is read with no filter and the view `all`.
    EXPECT_EQ(port->reports(),
              (std::vector<RecordingPort::ReportCall>{{scan->scanID, std::nullopt, CleanupTreeView::all}}));

    const ChatBrowseScanHandler granted(port, chatProfile(true, true));
    EXPECT_EQ(empty(call(granted, arguments)), "nothing_found");

    // A failing report does not fail the call. The handler that answered access_missing above now
    // falls back to nothing_found, because it has no report to judge by.
    engine->scriptNext(Op::scanReport, {.failure = CapabilityFailure::busy()});
    EXPECT_EQ(empty(call(missing, arguments)), "nothing_found");
    // One report for each of the three calls: the one with access granted and the one that failed
    // count too.
    EXPECT_EQ(port->reports().size(), 3U);
}
