/*
 * Drives a clean-up handler through its whole course: check the arguments, read a report, show a
 * confirmation card, read the report again, clean, close the card and answer with a document. A
 * rig joins a fake engine, a recording port, a scripted card, a ledger and a settable clock, and
 * the tests steer a run by queuing card answers and engine failures before the call. Report reads
 * are counted from zero, which is how a test picks the moment at which a report changes.
 * Afterwards the answer is compared with the calls, cards, closes and ledger entries left behind.
 */
#include "ChatHandlerFixtures.hpp"
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/ChatCleanUpHandler.hpp>
#include <CapabilityFront/Cleanup/ChatCleanupDocuments.hpp>
#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Testing/FakeConfirmationPort.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace ChatHandlerFixtures;
using namespace AgentAbilitiesCore;

namespace {

using CleanupFixtures::C;
using Close = FakeConfirmationPort::Close;

// A clean of this tree is expected to free 800 of its 1,000 bytes: the leaf flagged `true` goes
// and the 200-byte one stays.
Engine::Tree downloadsTree() {
    return Engine::TreeBuilder(CleanupTreeKind::heapView)
        .category(C::downloads, "Downloads")
        .row("dmg", "Installer.dmg")
        .leaf("dmg/a", 800, true)
        .row("zip", "Photos.zip")
        .leaf("zip/a", 200)
        .removal(CleanupRemoval::trash)
        .build();
}

Engine::Tree junkTree() {
    return Engine::TreeBuilder(CleanupTreeKind::junk)
        .category(C::systemJunk, "System Junk")
        .row("caches", "User Cache Files", {.iconKey = "user_cache_files"})
        .leaf("caches/a", 300, true)
        .build();
}

// A category without rows leaves nothing to clean, which stops the handler before it shows a card.
Engine::Tree emptyTree() {
    return Engine::TreeBuilder(CleanupTreeKind::junk).category(C::systemJunk, "System Junk").build();
}

// `granted` and `missing` differ only in the access flag given to the chat profile. `hostAsks`
// takes another profile, which is not given the scripted card, and the handler answers it with
// internal_error.
enum class Access { granted, missing, hostAsks };

/// A fake engine keeping one scan ("scan-1") stamped at 1,000,000 s and cleanable for an hour, the scripted card
/// and a ledger; the handler's clock reads `clock`.
struct CleanUpRig {
    // The engine's clock stands still at 1,000,000 s, while the handler reads `clock`, which
    // starts 60 s later. Moving `clock` alone makes a scan too old for the handler without
    // changing the engine's time.
    std::shared_ptr<Engine> engine = std::make_shared<Engine>(Engine::Configuration{.now = [] { return at(1e6); }});
    std::shared_ptr<FakeConfirmationPort> card = std::make_shared<FakeConfirmationPort>();
    // Has to be declared before `port`, whose initialiser reads it: members are initialised in the
    // order of declaration, whatever order the constructor lists them in.
    RecordingPort::ReportEdit edit;
    std::shared_ptr<RecordingPort> port;
    std::shared_ptr<CleanupScanLedger> ledger =
        std::make_shared<CleanupScanLedger>([](std::string) {}, [](std::string) {});
    std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>>(1e6 + 60);
    std::string scanID;
    std::string version;

    // The parameter hides the member of the same name and has been moved from by the time the port
    // is made, so the port must be given `this->edit`.
    explicit CleanUpRig(Engine::Tree tree = downloadsTree(), RecordingPort::ReportEdit edit = nullptr)
        : edit(std::move(edit)), port(std::make_shared<RecordingPort>(engine, this->edit)) {
        scanID = engine->storeScan(std::move(tree));
        // Reads the version from the engine and not through `port`. The read thus stays out of
        // `port->reports()` and uses up no call number, so number 0 is the handler's first read.
        version = engine->scanReport(scanID, std::nullopt, CleanupTreeView::all)->selectionVersion.value_or("");
    }
    // Handlers built by separate calls do not see one another's running cleans; a test that needs
    // them to must copy one handler. The clock is captured as a shared pointer, so a later change
    // to `*clock` reaches a handler that already exists.
    [[nodiscard]] ChatCleanUpHandler handler(Access access = Access::granted, bool withLedger = true) const {
        auto profile = access == Access::hostAsks ? CleanupHostProfile::rSkill()
                                                  : chatProfile(true, access == Access::granted, nullptr, card);
        return {port, std::move(profile), withLedger ? ledger : nullptr, [clock = clock] { return at(*clock); }};
    }
    // Queues one answer for a card. With nothing queued the card is still counted and the call
    // ends in internal_error, as the case "no card was shown" expects.
    void answer(CleanupConfirmation confirmation) const { card->scriptNext({std::move(confirmation)}); }
};

// The close expected when a confirmed clean ends in a refusal. It has no byte count, where a
// finished clean has one, such as 800.
Close unfinished(const std::string& scanID) {
    return {3, scanID, std::nullopt, {}};
}

} // namespace

// The confirmation is the dividing line. A refusal before it leaves the card without a close, and
// a refusal after it must close the card as unfinished, or the card would stay open on a clean
// that is not running.
TEST(ChatCleanUpHandler, EveryRefusalAnswersItsFailureAndClosesTheCardAsShown) {
    using Prepare = std::function<void(CleanUpRig&)>;
    using Expect = std::function<std::string(CleanUpRig&)>;
    // `message` and `prepare` take the rig because some cases need its version, clock or stored
    // scans, which exist only once that case's rig is built. `tree` is a function so that each
    // case builds its own tree.
    struct Case {
        const char* label;
        CapabilityArgumentMap arguments;
        Expect message;
        std::size_t cards = 0;
        bool closesUnfinished = false;
        Prepare prepare = [](CleanUpRig&) {};
        Access access = Access::granted;
        std::function<Engine::Tree()> tree = downloadsTree;
        RecordingPort::ReportEdit edit = nullptr;
    };
    const auto text = [](std::string message) { return [message](CleanUpRig&) { return message; }; };
    // Builds the expected failure at the comparison, after the handler has run, from the rig as
    // the call left it.
    const auto failure = [](std::function<CapabilityFailure(CleanUpRig&)> make) {
        return [make](CleanUpRig& rig) { return make(rig).message(); };
    };
    const auto confirmCurrent = [](CleanUpRig& rig) { rig.answer(CleanupConfirmation::confirmed(rig.version)); };
    // `index` is the number of the report read to change. Read 0 prepares the card, read 1 follows
    // the card's answer, and read 2 is the fresh look after a changed selection. `onCall(2, ...)`
    // therefore leaves the first two reads alone and alters the one that decides between
    // selection_changed and a more exact refusal.
    const auto onCall = [](std::size_t index, std::function<void(CleanupScanReport&)> change) {
        return [index, change](std::size_t call, CleanupScanReport& report) {
            if (call == index) {
                change(report);
            }
        };
    };
    // A selection outside what the scan found ends the call with internal_error. The cases put it
    // into read 0, before any card, and into read 1, both after an unavailable card and after a
    // confirmation.
    const auto outside = [](CleanupScanReport& report) { report.selectedOutsideFound = {10, 1}; };
    const CapabilityArgumentMap scan{{"scan_id", CapabilityJSON("scan-1")}};
    // `insert` does not replace a key that is already there, so a scan_id in `more` would win over
    // the common one.
    const auto with = [&scan](CapabilityArgumentMap more) {
        more.insert(scan.begin(), scan.end());
        return more;
    };
    // The stamp of 1,000,000 s is 1970-01-12T13:46:40Z, so the hour ends at 14:46:40; a clock at
    // 1e6 + 3601 is one second past it and gives scan_expired. In the Full Disk Access case,
    // having asked about "helper" does not count: the notice has to be named as full_disk_access
    // before the call goes on.
    const std::vector<Case> cases{
        {"no scan_id",
         {{"view", CapabilityJSON("all")}},
         text(R"({"code":"invalid_input","field":"scan_id","reason":"bad_argument","rule":"required"})")},
        {"a filter of two members",
         with({{"filter", object({{"unused", CapabilityJSON(true)}, {"plugins", CapabilityJSON(true)}})}}),
         text(
             R"({"code":"invalid_input","field":"filter","reason":"bad_argument","rule":"must hold exactly 1 member"})")},
        {"a view with a capital", with({{"view", CapabilityJSON("Selected")}}),
         text(
             R"({"allowed":["all","auto_applicable","standard","selected"],"code":"invalid_input","field":"view","reason":"bad_argument"})")},
        {"the host asks", scan, text(R"({"code":"internal_error"})"), 0, false, [](CleanUpRig&) {}, Access::hostAsks},
        {"an unknown scan", {{"scan_id", CapabilityJSON("scan-9")}}, failure([](CleanUpRig& rig) {
             return ChatFailure::scanNotFound(*chatJSON(rig.engine->storedScans(), chatSizes).arrayValue());
         })},
        {"expired a second ago", scan, text(R"({"cleanable_until":"1970-01-12T14:46:40Z","code":"scan_expired"})"), 0,
         false, [](CleanUpRig& rig) { *rig.clock = 1e6 + 3601; }},
        {"Full Disk Access not asked", with({{"permissions_asked", strings({"helper"})}}),
         text(
             R"({"ask_with":"open_full_disk_access_settings","code":"permission_required","permissions":[{"app":"Sparrowick","categories":["downloads"],"loss":"not_removed","name":"full_disk_access"}],"then":"permissions_asked"})"),
         0, false, [](CleanUpRig&) {}, Access::missing},
        {"no button, the level's own reason", scan, failure([](CleanUpRig&) {
             return ChatFailure::nothingToShow(CleanupEmpty::viewEmpty, chatJSON(CleanupTreeTotals{}, chatSizes));
         }),
         0, false, [](CleanUpRig&) {}, Access::granted, emptyTree},
        {"no button, access missing", scan, failure([](CleanUpRig&) {
             // With the same missing access, the downloads tree is refused with
             // permission_required. Here there is nothing to clean, so the missing access is given
             // as the reason for the empty level instead.
             return ChatFailure::nothingToShow(CleanupEmpty::accessMissing, chatJSON(CleanupTreeTotals{}, chatSizes));
         }),
         0, false, [](CleanUpRig&) {}, Access::missing, emptyTree},
        {"selected outside what was found", scan, text(R"({"code":"internal_error"})"), 0, false, [](CleanUpRig&) {},
         Access::granted, downloadsTree, onCall(0, outside)},
        {"the card was unavailable", scan,
         failure([](CleanUpRig& rig) { return ChatFailure::selectionChanged(rig.version); }), 1, false,
         [](CleanUpRig& rig) { rig.answer(CleanupConfirmation::unavailable()); }},
        {"the card was unavailable and the fresh preparation refuses", scan, text(R"({"code":"internal_error"})"), 1,
         false, [](CleanUpRig& rig) { rig.answer(CleanupConfirmation::unavailable()); }, Access::granted, downloadsTree,
         onCall(1, outside)},
        {"no card was shown", scan, text(R"({"code":"internal_error"})"), 1},
        {"the confirmed report fails", scan, text(R"({"code":"busy"})"), 1, true,
         [confirmCurrent](CleanUpRig& rig) {
             confirmCurrent(rig);
             // An empty script uses up one read without failing it. The card's report succeeds,
             // and `busy` falls on the read after the confirmation.
             rig.engine->scriptNext(Op::scanReport, {});
             rig.engine->scriptNext(Op::scanReport, {.failure = CapabilityFailure::busy()});
         }},
        {"every copy of a group ticked", scan,
         text(R"({"code":"invalid_input","node_ids":["group-1"],"reason":"last_copy_of_group"})"), 1, true,
         confirmCurrent, Access::granted, downloadsTree,
         onCall(1, [](CleanupScanReport& r) { r.copyGroupsAllTicked = {"group-1"}; })},
        {"every item of a similar set ticked", scan,
         text(R"({"code":"invalid_input","node_ids":["set-1"],"reason":"empties_set"})"), 1, true, confirmCurrent,
         Access::granted, downloadsTree, onCall(1, [](CleanupScanReport& r) { r.similarSetsAllTicked = {"set-1"}; })},
        {"confirmed outside what was found", scan, text(R"({"code":"internal_error"})"), 1, true, confirmCurrent,
         Access::granted, downloadsTree, onCall(1, outside)},
        {"the selection changed under the card", scan,
         failure([](CleanUpRig& rig) { return ChatFailure::selectionChanged(rig.version); }), 1, true,
         [](CleanUpRig& rig) { rig.answer(CleanupConfirmation::confirmed("stale")); }},
        {"the selection changed and now empties a set", scan,
         text(R"({"code":"invalid_input","node_ids":["set-2"],"reason":"empties_set"})"), 1, true,
         [](CleanUpRig& rig) { rig.answer(CleanupConfirmation::confirmed("stale")); }, Access::granted, downloadsTree,
         onCall(2, [](CleanupScanReport& r) { r.similarSetsAllTicked = {"set-2"}; })},
        {"the selection changed and the fresh read fails", scan, text(R"({"code":"busy"})"), 1, true,
         [](CleanUpRig& rig) {
             rig.answer(CleanupConfirmation::confirmed("stale"));
             // Reads 0 and 1 pass, and "stale" does not match the version in read 1. The failure
             // then hits read 2, and its `busy` is answered in place of selection_changed.
             rig.engine->scriptNext(Op::scanReport, {});
             rig.engine->scriptNext(Op::scanReport, {});
             rig.engine->scriptNext(Op::scanReport, {.failure = CapabilityFailure::busy()});
         }},
        {"nothing was selected after all", scan,
         failure([](CleanUpRig& rig) { return ChatFailure::selectionChanged(rig.version); }), 1, true,
         [confirmCurrent](CleanUpRig& rig) {
             confirmCurrent(rig);
             // The versions match here, yet the engine finds nothing selected. The handler answers
             // that as a changed selection, with the current version, and does not pass on the
             // engine's own failure.
             rig.engine->scriptNext(Op::cleanAcceptingGroups, {.failure = CapabilityFailure::nothingSelected()});
         }},
        {"the engine found the scan expired", scan,
         text(R"({"cleanable_until":"1970-01-12T13:47:40Z","code":"scan_expired"})"), 1, true,
         [confirmCurrent](CleanUpRig& rig) {
             confirmCurrent(rig);
             // The handler's clock is well inside the hour, so its own check passes and the expiry
             // comes to light in the clean. The expected 13:47:40 is 1,000,060 s, the time on the
             // handler's clock, and not the 14:46:40 of the earlier case.
             rig.engine->expire(rig.scanID);
         }},
        {"the clean fails otherwise", scan, text(R"({"code":"busy"})"), 1, true,
         [confirmCurrent](CleanUpRig& rig) {
             confirmCurrent(rig);
             // Unlike an empty selection, `busy` from the clean reaches the caller as it is.
             rig.engine->scriptNext(Op::cleanAcceptingGroups, {.failure = CapabilityFailure::busy()});
         }},
    };
    for (const auto& c : cases) {
        CleanUpRig rig(c.tree(), c.edit);
        c.prepare(rig);
        // No scan has been recorded at this point, so the comparison below catches a refusal that
        // adds one to the ledger.
        const auto before = rig.ledger->entries();
        const auto result = call(rig.handler(c.access), c.arguments);
        EXPECT_EQ(message(result), c.message(rig)) << c.label;
        EXPECT_EQ(rig.card->cards().size(), c.cards) << c.label;
        // Comparing the whole list also catches a card that is closed twice.
        const auto closes = c.closesUnfinished ? std::vector{unfinished("scan-1")} : std::vector<Close>{};
        EXPECT_EQ(rig.card->closes(), closes) << c.label;
        EXPECT_EQ(rig.ledger->entries(), before) << c.label;
    }
}

TEST(ChatCleanUpHandler, ArgumentsReachThePortsAsWritten) {
    CleanUpRig rig;
    // A replaced card ends the call after one report and without a clean, which is enough to see
    // what both ports were given.
    rig.answer(CleanupConfirmation::replaced());
    const auto replaced = call(rig.handler(), {{"scan_id", CapabilityJSON("scan-1")},
                                               {"filter", object({{"kind", CapabilityJSON("archives")}})},
                                               {"view", CapabilityJSON("standard")},
                                               {"guided_step", CapabilityJSON(true)}});
    EXPECT_EQ(message(replaced), "success");
    const CleanupTreeFilter archives{CleanupTreeFilter::Key::kind, "archives"};
    EXPECT_EQ(rig.port->reports(),
              (std::vector<RecordingPort::ReportCall>{{"scan-1", archives, CleanupTreeView::standard}}));
    EXPECT_EQ(rig.card->cards(),
              (std::vector<FakeConfirmationPort::Card>{{"scan-1", archives, CleanupTreeView::standard, true}}));

    // A view that is not a string reads as all; an ID keeps its space for the ports.
    const CleanUpRig spaced;
    // The number 3 has the wrong type and reads as the default view, while the string "Selected"
    // in the refusal cases is refused for its value. The space in "scan-1 " is not trimmed for the
    // lookup, so the scan is not found, although the key for running cleans does trim it.
    const auto unknown = call(spaced.handler(), {{"scan_id", CapabilityJSON("scan-1 ")}, {"view", CapabilityJSON(3)}});
    EXPECT_EQ(unknown.failure()->code(), "scan_not_found");
    EXPECT_EQ(spaced.port->reports(),
              (std::vector<RecordingPort::ReportCall>{{"scan-1 ", std::nullopt, CleanupTreeView::all}}));

    // Until the model passes the notice's name, the clean is refused; then the card shows, not a guided step.
    const CleanUpRig asked;
    // The two calls use separate handlers, so the second passes because of its own arguments and
    // not because an earlier refusal was remembered.
    EXPECT_EQ(call(asked.handler(Access::missing), {{"scan_id", CapabilityJSON("scan-1")}}).failure()->code(),
              "permission_required");
    (void)call(asked.handler(Access::missing),
               {{"scan_id", CapabilityJSON("scan-1")}, {"permissions_asked", strings({"full_disk_access"})}});
    EXPECT_EQ(asked.card->cards(),
              (std::vector<FakeConfirmationPort::Card>{{"scan-1", std::nullopt, CleanupTreeView::all, false}}));

    // Clean until the very second it expires.
    CleanUpRig lastSecond;
    *lastSecond.clock = 1e6 + 3600;
    (void)call(lastSecond.handler(), {{"scan_id", CapabilityJSON("scan-1")}});
    // The limit itself still counts as in time: a clock at 1e6 + 3600 gets its card, one at 1e6 +
    // 3601 is refused.
    EXPECT_EQ(lastSecond.card->cards().size(), 1U);
}

TEST(ChatCleanUpHandler, DeclinedAndReplacedCardsAnswerTheShortForms) {
    CleanUpRig rig;
    const auto other = rig.engine->storeScan(junkTree());
    const auto otherScan = rig.engine->scan(other);
    // With both scans recorded, the test can tell forgetting one scan from clearing the ledger,
    // and there is another scan to offer.
    rig.ledger->record(*otherScan, at(1e6));
    rig.ledger->record(*rig.engine->scan(rig.scanID), at(1e6));
    ASSERT_EQ(rig.ledger->entries().size(), 2U);

    rig.answer(CleanupConfirmation::declined());
    const auto declined = call(rig.handler(), {{"scan_id", CapabilityJSON("scan-1")}});
    const auto& cancelled = output(declined);
    EXPECT_EQ(cancelled.summary, "clean_up scan-1: cancelled.");
    EXPECT_EQ(cancelled.outline, std::nullopt);
    const auto& document = *cancelled.result.objectValue();
    EXPECT_EQ(document.size(), 4U);
    EXPECT_EQ(*document.find("status")->stringValue(), "cancelled");
    EXPECT_EQ(*document.find("scan_id")->stringValue(), "scan-1");
    const auto& offers = *document.find("other_scans")->arrayValue();
    ASSERT_EQ(offers.size(), 1U);
    EXPECT_EQ(*offers[0].objectValue()->find("scan_id")->stringValue(), other);
    // The ledger forgets the declined scan only.
    const auto left = rig.ledger->entries();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left.begin()->second.scanID, other);
    // A declined card is finished by its answer, so the handler sends no close, unlike after a
    // confirmation.
    EXPECT_TRUE(rig.card->closes().empty());

    // Replaced differs from declined in two ways: the document has no other_scans, and the scan
    // stays in the ledger.
    rig.answer(CleanupConfirmation::replaced());
    const auto replaced = call(rig.handler(), {{"scan_id", CapabilityJSON(other)}});
    EXPECT_EQ(output(replaced).summary, "clean_up " + other + ": replaced.");
    EXPECT_EQ(output(replaced).result, object({{"kind", CapabilityJSON("cleanup_tree_clean")},
                                               {"scan_id", CapabilityJSON(other)},
                                               {"status", CapabilityJSON("replaced")}}));
    EXPECT_EQ(rig.ledger->entries(), left);

    // Without a ledger a declined card offers nothing and reads no stored scans.
    const CleanUpRig bare;
    bare.answer(CleanupConfirmation::declined());
    const auto alone = call(bare.handler(Access::granted, false), {{"scan_id", CapabilityJSON("scan-1")}});
    EXPECT_EQ(output(alone).result, object({{"kind", CapabilityJSON("cleanup_tree_clean")},
                                            {"scan_id", CapabilityJSON("scan-1")},
                                            {"status", CapabilityJSON("cancelled")},
                                            {"other_scans", CapabilityJSON(Platform::Foundation::JSONArray{})}}));
    // The engine's call log shows that the empty other_scans does not come from reading the stored
    // scans and filtering them all out.
    for (const auto& each : bare.engine->calls()) {
        EXPECT_NE(each.operation, Op::storedScans);
    }
}

TEST(ChatCleanUpHandler, AConfirmedCleanClosesTheCardAndAnswersTheCleanDocument) {
    // The confirmed report says how the downloads leave.
    CleanUpRig rig(downloadsTree(), [](std::size_t call, CleanupScanReport& report) {
        // Read 1 is the report taken after the confirmation; the one behind the card is left as
        // the engine gave it.
        if (call == 1) {
            report.rows["downloads"] = CleanupRowData{.removal = CleanupRemoval::trash};
        }
    });
    // Gives the cleaned category a title that differs from the tree's "Downloads", so the checks
    // below can tell which of the two a member was made from.
    rig.engine->setOutcomeTitles({{"Downloads", "Downloads folder"}});
    const auto other = rig.engine->storeScan(junkTree());
    rig.ledger->record(*rig.engine->scan(other), at(1e6));
    rig.ledger->record(*rig.engine->scan(rig.scanID), at(1e6));
    rig.answer(CleanupConfirmation::confirmed(rig.version));

    std::vector<double> sink;
    // Access is missing but the notice has been named, so the clean runs and the document carries
    // a `permissions` member.
    const auto result =
        call(rig.handler(Access::missing),
             {{"scan_id", CapabilityJSON("scan-1")}, {"permissions_asked", strings({"full_disk_access"})}},
             [&sink](const CapabilityProgress& value) { sink.push_back(value.fraction()); });
    const auto& answer = output(result);
    EXPECT_EQ(answer.summary, "clean_up scan-1: cleaned, 800 B freed.");
    EXPECT_EQ(answer.outline, std::nullopt);

    EXPECT_EQ(rig.port->cleans(), (std::vector<RecordingPort::CleanCall>{{"scan-1", rig.version, true}}));
    // A finished clean closes the card with the bytes freed and the amount for each item title.
    // Photos.zip was not selected and is absent from the map, so the total and the single entry
    // are both 800.
    EXPECT_EQ(
        rig.card->closes(),
        (std::vector<Close>{
            {6, "scan-1", 800, {}, std::nullopt, false, std::map<std::string, std::int64_t>{{"Installer.dmg", 800}}}}));
    // Progress reaches the call's sink in the engine's order, and the card in the same order.
    EXPECT_EQ(sink, (std::vector<double>{0, 1}));
    // Waiting for two values keeps the check from depending on whether both have reached the card
    // by the time the call returns.
    EXPECT_EQ(rig.card->waitForProgress(2),
              (std::vector<FakeConfirmationPort::Progress>{{"scan-1", 0}, {"scan-1", 1}}));

    // The cleaned scan leaves the ledger; the other stays and is offered.
    const auto entries = rig.ledger->entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries.begin()->second.scanID, other);
    // One read for the card, one after the confirmation and one after the clean, which supplies
    // `rest`.
    EXPECT_EQ(rig.port->reports().size(), 3U);
    EXPECT_EQ(rig.port->reports().back(), (RecordingPort::ReportCall{"scan-1", std::nullopt, CleanupTreeView::all}));

    const auto pretty = CleanupFixtures::handlerEncoder(true).encode(answer.result) + "\n";
    EXPECT_EQ(pretty, CleanupFixtures::golden("chat_clean_handler_cleaned.json", pretty));
    const auto& document = *answer.result.objectValue();
    // The removal kinds come from the engine's titles, not the shown ones.
    EXPECT_EQ(*document.find("removal"), strings({"trash"}));
    EXPECT_TRUE(document.contains("rest"));
    EXPECT_TRUE(document.contains("permissions"));
    EXPECT_EQ(document.find("other_scans")->arrayValue()->size(), 1U);
    EXPECT_EQ(*document.find("categories")->arrayValue()->front().objectValue()->find("title")->stringValue(),
              "Downloads folder");

    // When the read after the clean fails, the document has no rest.
    CleanUpRig failing;
    failing.answer(CleanupConfirmation::confirmed(failing.version));
    // The two empty scripts let the reads before the clean through, so `busy` hits the one after
    // it. The clean is done by then, so the call still succeeds with its 800 B.
    for (int i = 0; i < 2; ++i) {
        failing.engine->scriptNext(Op::scanReport, {});
    }
    failing.engine->scriptNext(Op::scanReport, {.failure = CapabilityFailure::busy()});
    const auto restless = call(failing.handler(), {{"scan_id", CapabilityJSON("scan-1")}});
    EXPECT_FALSE(output(restless).result.objectValue()->contains("rest"));
    EXPECT_EQ(output(restless).summary, "clean_up scan-1: cleaned, 800 B freed.");
}

TEST(ChatCleanUpHandler, OneCleanPerScanAtATime) {
    CleanUpRig rig;
    std::promise<void> open;
    // The card holds back this answer until `open` is set, which keeps the first call inside the
    // handler while the others are tried.
    rig.card->scriptNext({CleanupConfirmation::declined(), open.get_future().share()});
    const auto handler = rig.handler();
    // A copy shares the record of running cleans with its original, so the scan that one is
    // cleaning is busy for the other.
    const auto copy = handler;

    // `std::launch::async` is needed here: a deferred call would not start before `get`, and the
    // wait for its card would not end.
    auto first = std::async(std::launch::async, [&] { return call(handler, {{"scan_id", CapabilityJSON("scan-1")}}); });
    rig.card->waitForCards(1);
    // The ID is written differently but gives the same running key, "scan-1", once its ends are
    // trimmed and its letters are lowered.
    const auto second = call(copy, {{"scan_id", CapabilityJSON(" \tSCAN-1 ")}});
    // Until `open` is set, the checks must not return early as an ASSERT would: the destructor of
    // `first` waits for its call, which is still held by the card.
    EXPECT_EQ(message(second), R"({"code":"busy"})");
    // The one report belongs to the first call, so the busy check comes before any read through
    // the port.
    EXPECT_EQ(rig.port->reports().size(), 1U);

    // Another scan cleans meanwhile; a separate handler does not see this one's cleans.
    EXPECT_EQ(message(call(copy, {{"scan_id", CapabilityJSON("scan-2")}})).find("busy"), std::string::npos);
    rig.answer(CleanupConfirmation::replaced());
    EXPECT_EQ(message(call(rig.handler(), {{"scan_id", CapabilityJSON("scan-1")}})), "success");

    // Has to come before `first.get()`, which would otherwise wait forever on the held card.
    open.set_value();
    EXPECT_EQ(message(first.get()), "success");
    rig.answer(CleanupConfirmation::replaced());
    // The same handler accepts the scan again, so the mark is cleared when the first call ends.
    EXPECT_EQ(message(call(copy, {{"scan_id", CapabilityJSON("scan-1")}})), "success");
}

// Two calls count as the same scan when their keys are equal. A newline is not trimmed, so
// "\nAB12" keeps it and differs from "ab12", though its letters are still lowered.
TEST(ChatCleanUpHandler, TheRunningKeyTrimsOnlySpacesAndTabs) {
    EXPECT_EQ(ChatCleanUpHandler::runningKey(" \tAB12\t "), "ab12");
    EXPECT_EQ(ChatCleanUpHandler::runningKey("\nAB12"), "\nab12");
}
