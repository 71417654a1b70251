/*
 * Checks how the chat's selection handler turns an argument map into one change on a finished
 * scan, and how that change shows in the ledger. SelectRig scans once and records the result
 * before a handler is made, so every test starts from a ledger with one entry. Calls then go
 * through the handler to the recording port, whose list of changes shows what got past the
 * argument checks. Refused arguments must leave port and ledger alone, while an accepted change
 * updates the entry in place.
 */
#include "ChatHandlerFixtures.hpp"
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/ChatSelectItemsHandler.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ChatHandlerFixtures;
using namespace AgentAbilitiesCore;

namespace {

using CleanupFixtures::C;

struct SelectRig {
    std::shared_ptr<Engine> engine = std::make_shared<Engine>(Engine::Configuration{.now = [] { return at(1e6); }});
    std::shared_ptr<RecordingPort> port = std::make_shared<RecordingPort>(engine);
    std::shared_ptr<CleanupScanLedger> ledger =
        std::make_shared<CleanupScanLedger>([](std::string) {}, [](std::string) {});
    std::string scanID;

    SelectRig() {
        engine->addTree(junkAndTrashTree());
        // Scans on the engine directly and records by hand, since the handler under test works on
        // a scan that already exists. The ledger entry gets the same time as the engine's stamp.
        const auto scan =
            engine->scan({C::systemJunk, C::trashBins}, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr);
        scanID = scan->scanID;
        ledger->record(*scan, at(1e6));
    }
    ChatSelectItemsHandler handler(CleanupHostProfile host = chatProfile(false)) const {
        return {port, std::move(host), ledger};
    }
};

// "scan-1" is the id a new engine gives its first scan, so this fits only while the rig scans
// exactly once.
CapabilityArgumentMap with(CapabilityArgumentMap arguments) {
    arguments.emplace("scan_id", CapabilityJSON("scan-1"));
    return arguments;
}

} // namespace

TEST(ChatSelectItemsHandler, RefusedArgumentsNameTheirRule) {
    struct Case {
        const char* label;
        CapabilityArgumentMap arguments;
        std::string message;
    };
    const std::string resets =
        R"({"allowed":["smart","none"],"code":"invalid_input","field":"reset_to","reason":"bad_argument"})";
    const std::string nothingNamed =
        R"({"code":"invalid_input","reason":"nothing_named","rule":"pass rows, names or a filter to act on, or reset_to smart or none"})";
    // Cases with two mistakes fix the order of the checks: a missing scan_id is reported before a
    // bad reset_to, and a bad reset_to before a bad part. A filter given as text counts as absent
    // and ends in nothing_named, while a filter object with a wrong value is refused by its own
    // field.
    const std::vector<Case> cases{
        {"no scan",
         {{"reset_to", CapabilityJSON("nothing")}},
         R"({"code":"invalid_input","field":"scan_id","reason":"bad_argument","rule":"required"})"},
        {"reset_to nothing", with({{"reset_to", CapabilityJSON("nothing")}}), resets},
        {"a bad reset before a bad part",
         with({{"reset_to", CapabilityJSON("Smart")}, {"part", CapabilityJSON("data")}}), resets},
        {"a bad selection", with({{"selection", CapabilityJSON("some")}, {"rows", strings({"caches"})}}),
         R"({"allowed":["all","none"],"code":"invalid_input","field":"selection","reason":"bad_argument"})"},
        {"a bad part", with({{"part", CapabilityJSON("data")}, {"rows", strings({"caches"})}}),
         R"({"allowed":["app","app_data"],"code":"invalid_input","field":"part","reason":"bad_argument"})"},
        {"a blank name among several", with({{"names", strings({"Slack", " \n "})}}),
         R"({"code":"invalid_input","field":"names","reason":"bad_argument","rule":"items must not be blank"})"},
        {"a bad filter", with({{"filter", object({{"unused", CapabilityJSON(false)}})}}),
         R"({"code":"invalid_input","field":"filter","reason":"bad_argument","rule":"unused must be true"})"},
        {"under with rows only", with({{"under", CapabilityJSON("caches")}, {"rows", strings({"caches/a"})}}),
         R"({"code":"invalid_input","field":"under","reason":"argument_combination","rule":"under goes with names or reset_to"})"},
        {"part with a reset only", with({{"part", CapabilityJSON("app")}, {"reset_to", CapabilityJSON("smart")}}),
         R"({"code":"invalid_input","field":"part","reason":"argument_combination","rule":"part goes with rows or names"})"},
        {"selection alone", with({{"selection", CapabilityJSON("none")}}), nothingNamed},
        {"a filter as text alone", with({{"filter", CapabilityJSON("group")}}), nothingNamed},
        {"empty lists", with({{"rows", strings({})}, {"names", strings({})}}), nothingNamed},
    };
    for (const auto& c : cases) {
        const SelectRig setup;
        // `auto` makes a copy here, so the later comparison sees the state before the call. An
        // emptiness check would not do, as the rig has already recorded a scan.
        const auto before = setup.ledger->entries();
        EXPECT_EQ(message(call(setup.handler(), c.arguments)), c.message) << c.label;
        EXPECT_TRUE(setup.port->changes().empty()) << c.label;
        EXPECT_EQ(setup.ledger->entries(), before) << c.label;
    }
}

TEST(ChatSelectItemsHandler, ArgumentsBecomeTheChange) {
    using Reset = CleanupSelectionReset;
    struct Case {
        const char* label;
        CapabilityArgumentMap arguments;
        // The values are written by position: reset, rows, names, selection, under, filter, part.
        // An argument that was not passed must stay nullopt or empty; a missing selection, for
        // example, is not filled in with "all".
        CleanupSelectionChange change;
    };
    const CleanupTreeFilter logs{CleanupTreeFilter::Key::group, "user_logs"};
    const std::vector<Case> cases{
        {"reset to none",
         with({{"reset_to", CapabilityJSON("none")}}),
         {Reset::nothing, {}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"the app's data of one row",
         with({{"part", CapabilityJSON("app_data")}, {"rows", strings({"caches"})}}),
         {std::nullopt, {"caches"}, {}, std::nullopt, std::nullopt, std::nullopt, CleanupAppPart::appData}},
        {"under with names, spaces kept",
         with({{"under", CapabilityJSON("system_junk")},
               {"names", strings({" User Log Files "})},
               {"selection", CapabilityJSON("all")}}),
         {std::nullopt, {}, {" User Log Files "}, CleanupRowSelection::all, "system_junk", std::nullopt, std::nullopt}},
        {"under with a reset",
         with({{"under", CapabilityJSON("caches")}, {"reset_to", CapabilityJSON("smart")}}),
         {Reset::smart, {}, {}, std::nullopt, "caches", std::nullopt, std::nullopt}},
        {"a blank row passes",
         with({{"rows", strings({" "})}}),
         {std::nullopt, {" "}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"a filter alone",
         with({{"filter", object({{"group", CapabilityJSON("user_logs")}})}}),
         {std::nullopt, {}, {}, std::nullopt, std::nullopt, logs, std::nullopt}},
    };
    for (const auto& c : cases) {
        const SelectRig setup;
        (void)call(setup.handler(), c.arguments);
        // The answer of the call is ignored, so a case turns only on what reached the port and not
        // on whether the engine found such a row. That is how a row named " " can be checked here.
        const auto changes = setup.port->changes();
        ASSERT_EQ(changes.size(), 1U) << c.label;
        EXPECT_EQ(changes[0].first, "scan-1") << c.label;
        EXPECT_EQ(changes[0].second, c.change) << c.label;
        // The table's changes do not spell out an origin, so it is checked separately.
        EXPECT_EQ(changes[0].second.origin, CleanupSelectionChange::Origin::model) << c.label;
    }
}

TEST(ChatSelectItemsHandler, AnAcceptedChangeRefreshesTheLedger) {
    const SelectRig setup;
    const auto before = setup.ledger->entries();
    ASSERT_EQ(before.size(), 1U);
    // Of the 1550 B found, 350 B start out selected. Selecting all of the trash row adds 1000 B,
    // which gives the 1350 B expected from both the ledger and the summary below.
    EXPECT_EQ(before.begin()->second.ready, 350);

    const auto result =
        call(setup.handler(), with({{"rows", strings({"trash"})}, {"selection", CapabilityJSON("all")}}));
    const auto& answer = output(result);
    const auto after = setup.ledger->entries();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after.begin()->first, before.begin()->first);
    EXPECT_EQ(after.begin()->second.ready, 1350);
    EXPECT_TRUE(after.begin()->second.isSafe);
    // The scan keeps its time: a new selection does not make the scan any younger.
    EXPECT_EQ(after.begin()->second.scannedAt, before.begin()->second.scannedAt);

    EXPECT_EQ(answer.summary, "scan_cleanup scan-1: 1550 B found, 1350 B selected.");
    const auto page = *answer.outline + "\n\n" + CleanupFixtures::handlerEncoder(true).encode(answer.result) + "\n";
    EXPECT_EQ(page, CleanupFixtures::golden("chat_select_handler_rows.txt", page));

    // A refused change leaves the ledger as it was.
    setup.engine->scriptNext(Op::changeSelection, {.failure = CapabilityFailure::scanExpired()});
    const auto refused = call(setup.handler(), with({{"reset_to", CapabilityJSON("none")}}));
    EXPECT_EQ(message(refused), R"({"code":"scan_expired"})");
    EXPECT_EQ(setup.ledger->entries(), after);

    const auto unknown = call(setup.handler(), with({{"names", strings({"Nothing"})}}));
    // "Nothing" is the name that was passed, put in front of "names no row".
    EXPECT_EQ(message(unknown), R"({"code":"invalid_input","field":"names","reason":"Nothing names no row"})");
}
