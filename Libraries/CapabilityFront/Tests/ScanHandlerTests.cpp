/*
 * Tests how a scan tool's JSON arguments become an engine scan and an answer, and which cleanup is
 * offered next. A Fixture builds a ScanHandler around a fake engine, a run ledger, an offer
 * history and a settable clock, and the tests read the payload or the failure that comes back.
 * Handlers are short-lived, so scan numbers, runs and offers carry over through the fixture's
 * shared objects. The order of calls within a test therefore matters, since scan and run IDs count
 * up from 1. Longer answers are compared as text with golden files, which needs fixed times and
 * IDs.
 */
#include "CleanupFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/Cleanup/CleanOfferHistory.hpp>
#include <CapabilityFront/Cleanup/PermissionWork.hpp>
#include <CapabilityFront/Cleanup/ScanHandler.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>

#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using CleanupFixtures::C;
using Operation = FakeCleaningEngine::Operation;
using Platform::Foundation::Date;
using Cleanup = CleanOfferHistory::Cleanup;
namespace Categories = CleanupTreeCategories;

// The handlers for app leftovers and the span view are called with this too, so their success
// shows that the invocation's ID need not match the handler's own.
const CapabilityInvocation invocation{
    Platform::Foundation::UUID(), CapabilityID::scanJunk, {}, CapabilityCaller::rSkill};
// A fixed moment, in seconds since 1970, keeps ages and golden texts the same on every run.
const Date start = Date::fromTimeIntervalSince1970(1'800'000'000);

// The text must hold a JSON object, because the result of objectValue() is dereferenced without a
// check. "{}" gives an empty map, which stands for a call without arguments.
CapabilityArguments arguments(const std::string& json) {
    CapabilityArgumentMap map;
    const auto read = Platform::Foundation::JSONReader::read(json);
    for (const auto& [key, value] : *read.objectValue()) {
        map.emplace(key, value);
    }
    return CapabilityArgumentsAccess::make(std::move(map));
}

// Hands out run-1, run-2 and so on. The counter sits behind a shared_ptr so that copies of the
// lambda inside std::function keep counting together; a counter captured by value would start
// again in each copy.
std::shared_ptr<RunLedger> countingScanLedger() {
    auto counter = std::make_shared<int>(0);
    return std::make_shared<RunLedger>([counter] { return "run-" + std::to_string(++*counter); });
}

// The four leaves add up to 1,224,000,000 and the two passed true to 1,200,000,000, so both sums
// read 1.2 GB in the summary. Changing a size or a flag here also changes the expected texts of
// the junk scans.
FakeCleaningEngine::Tree scanJunkTree() {
    return FakeCleaningEngine::TreeBuilder(CleanupTreeKind::junk)
        .category(C::systemJunk, "System Junk")
        .row("caches", "User Caches", {.iconKey = "user_cache_files"})
        .leaf("c1", 300'000'000, true)
        .leaf("c2", 20'000'000)
        .row("logs", "User Logs", {.iconKey = "user_log_files"})
        .leaf("l1", 4'000'000)
        .category(C::trashBins, "Trash")
        .row("trash", "Trash", {.iconKey = "trash"})
        .leaf("t1", 900'000'000, true)
        .build();
}

// Owns all state that must outlive a single handler. A test that needs untouched ledgers and
// counters makes a new Fixture.
struct Fixture {
    /// The engine stamps scans at `start`; the handler's clock reads `clock`.
    std::shared_ptr<FakeCleaningEngine> engine =
        std::make_shared<FakeCleaningEngine>(FakeCleaningEngine::Configuration{.now = [] { return start; }});
    std::shared_ptr<RunLedger> runLedger = countingScanLedger();
    std::shared_ptr<CleanOfferHistory> history = std::make_shared<CleanOfferHistory>();
    // Seconds between the scan's time stamp and the handler's "now". The default of 90 gives 1.5
    // minutes, which the answer shows as 1.
    std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>>(90);

    // Adds one tree for each kind the tests scan: junk, applications and span view.
    Fixture() {
        engine->addTree(scanJunkTree());
        engine->addTree(FakeCleaningEngine::TreeBuilder(CleanupTreeKind::applications)
                            .category(C::appLeftovers, "App Leftovers")
                            .row("figma", "Figma")
                            .leaf("f1", 50'000'000, true)
                            .build());
        engine->addTree(FakeCleaningEngine::TreeBuilder(CleanupTreeKind::spanView)
                            .category(C::spanView, "Span View")
                            .row("proj", "Projects")
                            .leaf("p1", 7'000'000)
                            .build());
    }

    // Handlers made here share the fixture's engine and history. Pass withRunLedger as false to
    // get a handler that can't join steps into a run.
    [[nodiscard]] ScanHandler handler(const CapabilityID& id, std::span<const C> categories,
                                      const CleanupHostProfile& host = CleanupHostProfile::rSkill(),
                                      std::shared_ptr<CleanupScanLedger> ledger = nullptr, bool withRunLedger = true) {
        // The lambda holds its own shared_ptr to the clock and reads it when called, so a handler
        // follows later changes of the clock and doesn't depend on the fixture's address.
        auto now = [clock = clock] { return start.addingTimeInterval(clock->load()); };
        return {id,
                {categories.begin(), categories.end()},
                engine,
                host,
                std::move(ledger),
                withRunLedger ? runLedger : nullptr,
                now,
                history};
    }

    // Makes a new handler for each call, so two calls can belong to one run only through the
    // shared run ledger.
    [[nodiscard]] CapabilityResult junk(const std::string& json,
                                        const CleanupHostProfile& host = CleanupHostProfile::rSkill()) {
        return handler(CapabilityID::scanJunk, Categories::junkCleanup(), host)
            .handle(invocation, arguments(json), nullptr);
    }
};

// The result must hold a payload of this output type: a null payload would be dereferenced, and
// std::get throws on another type. The reference points into the result, so keep the result alive
// while using it.
const CleanupToolOutput& scanOutput(const CapabilityResult& result) {
    return std::get<CleanupToolOutput>(result.payload()->value());
}

const Platform::Foundation::JSONObject& document(const CapabilityResult& result) {
    return *scanOutput(result).structured->objectValue();
}

// Sorted keys and the closing newline give one stable text for the comparison with a golden file.
std::string pretty(const CapabilityJSON& json) {
    return Platform::Foundation::JSONWriter::write(json, {.prettyPrinted = true, .sortedKeys = true}) + "\n";
}

TEST(ScanHandlerTests, NoArgumentsScanEveryCategoryOfTheTool) {
    Fixture fixture;
    const auto result = fixture.junk("{}");
    // The streamed message is evaluated only when the assertion fails, so failure() isn't
    // dereferenced after a success.
    ASSERT_NE(result.payload(), nullptr) << result.failure()->message();
    EXPECT_EQ(fixture.engine->calls().front(), (FakeCleaningEngine::Call{Operation::scan, "system_junk"}));
    const auto& out = scanOutput(result);
    EXPECT_EQ(out.summary, "Scan scan-1: 1.2 GB found, 1.2 GB selected.");
    const auto& doc = document(result);
    EXPECT_FALSE(doc.contains("step"));
    EXPECT_EQ(*doc.find("scanned_minutes_ago"), CapabilityJSON(1));
    EXPECT_EQ(*doc.find("item_count"), CapabilityJSON(4));
    EXPECT_EQ(*doc.find("permissions"), CapabilityJSON(Platform::Foundation::JSONArray{}));
    EXPECT_TRUE(doc.contains("confirmation"));
    EXPECT_EQ(pretty(*out.structured), CleanupFixtures::golden("skill_scan_junk.json", pretty(*out.structured)));
    EXPECT_EQ(*out.outline + "\n", CleanupFixtures::golden("skill_scan_junk_outline.txt", *out.outline + "\n"));
    // A scan without step and steps stays out of the run ledger, although the handler has one.
    EXPECT_EQ(fixture.runLedger->step("scan-1"), std::nullopt);
}

// Covers the checks on step and steps, then how scans with steps are grouped into runs.
TEST(ScanHandlerTests, RunStepsComeFirstAndJoinTheRunLedger) {
    Fixture fixture;
    const auto refused = [&](const std::string& json) { return *fixture.junk(json).failure(); };
    // Both the steps and the category are wrong here, and the refusal names step. The same
    // category without steps is refused for categories further down, which shows that the step
    // check comes first.
    EXPECT_EQ(refused(R"({"steps":3,"categories":["duplicates"]})"),
              CapabilityFailure::invalidInput("step", "goes with steps"));
    EXPECT_EQ(refused(R"({"step":1})"), CapabilityFailure::invalidInput("steps", "goes with step"));
    EXPECT_EQ(refused(R"({"step":4,"steps":3})"),
              CapabilityFailure::invalidInput("step", "must not be greater than steps"));
    EXPECT_EQ(refused(R"({"categories":["duplicates"]})"),
              CapabilityFailure::invalidInput("categories", "must hold at least 1 item"));
    // None of the four refusals reached the engine, so the next scan is still scan-1.
    EXPECT_TRUE(fixture.engine->calls().empty());

    // A run may begin at a step other than 1. It gets run-1, so the refused calls used up no run
    // ID.
    const auto second = fixture.junk(R"({"step":2,"steps":3})");
    EXPECT_EQ(*document(second).find("step"),
              Platform::Foundation::JSONReader::read(R"({"count":3,"index":2,"run_id":"run-1"})"));
    // Step 3 of 3 follows step 2 of 3 and therefore keeps run-1.
    const auto third = fixture.junk(R"({"step":3,"steps":3})");
    EXPECT_EQ(*document(third).find("step"),
              Platform::Foundation::JSONReader::read(R"({"count":3,"index":3,"run_id":"run-1"})"));
    // Going back to step 1 opens a new run, even with the same number of steps.
    const auto restart = fixture.junk(R"({"step":1,"steps":3})");
    EXPECT_EQ(*document(restart).find("step"),
              Platform::Foundation::JSONReader::read(R"({"count":3,"index":1,"run_id":"run-2"})"));
    // The ledger is looked up by scan ID. This was the third successful scan, and it belongs to
    // the second run.
    EXPECT_EQ(fixture.runLedger->step("scan-3")->runID, "run-2");
    const auto& stepped = *scanOutput(restart).structured;
    EXPECT_EQ(pretty(stepped), CleanupFixtures::golden("skill_scan_step.json", pretty(stepped)));
}

TEST(ScanHandlerTests, FolderMapScanGoesToTheScanLedgerWithoutARun) {
    Fixture fixture;
    auto ledger = std::make_shared<CleanupScanLedger>([](std::string) {}, [](std::string) {});
    const auto chat = CleanupHostProfile::inAppChat(nullptr, CleanupToolNames::bare, nullptr, std::nullopt,
                                                    SizeFormat::sizeText, nullptr);
    // The scan ledger is given and the run ledger left out, the reverse of the junk scans above.
    const auto handler = fixture.handler(CapabilityID::scanSpanView, Categories::spanViewOnly(), chat, ledger, false);
    const auto result = handler.handle(invocation, arguments(R"({"folder_ids":["f1"],"step":1,"steps":2})"), nullptr);
    ASSERT_NE(result.payload(), nullptr) << result.failure()->message();
    // Index and count are still reported, but without a run ledger there is no run_id.
    EXPECT_EQ(*document(result).find("step"), Platform::Foundation::JSONReader::read(R"({"count":2,"index":1})"));
    EXPECT_FALSE(document(result).contains("confirmation"));
    EXPECT_EQ(ledger->entries().size(), 1u);
    EXPECT_EQ(ledger->entries().begin()->second.scanID, "scan-1");
    // A span view scan settles none of the follow-ups, so the offer is the same as for an empty
    // history.
    EXPECT_EQ(fixture.history->nextOffer(), Cleanup::leftoversAndInstallers);
    EXPECT_EQ(ScanHandler::spanView(fixture.engine, chat, ledger)->id(), CapabilityID::scanSpanView);
}

// Goes through three states: access missing and not yet asked for, missing but already asked for,
// and granted.
TEST(ScanHandlerTests, FullDiskAccessIsAskedOnceThenNoted) {
    Fixture fixture;
    const auto host =
        CleanupHostProfile::rSkill(CleanupHostProfile::FullDiskAccess{"Sparrowick", [] { return false; }});
    const auto asking = fixture.junk(R"({"groups":["user_caches","ios_backups"]})", host);
    ASSERT_NE(asking.failure(), nullptr);
    // Builds the expected wording from the category and groups the handler should have read from
    // the JSON. If the handler read other groups, the texts could differ.
    const PermissionWork work(
        {C::systemJunk},
        [] {
            CleanupTreeFilters filters;
            filters.groups = {CleanupTreeGroup::userCaches, CleanupTreeGroup::iosBackups};
            return filters;
        }(),
        false);
    const auto notices = work.notices(false, host);
    // An empty list would let the later comparison of sizes pass with 0 on both sides.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(*asking.failure(),
              CapabilityFailure::permissionRequired(
                  notices, PermissionWork::askForAccessText(notices, work.parts(), CapabilityID::scanJunk, host)));
    // The request for access comes before any scan, so the engine has not been called.
    EXPECT_TRUE(fixture.engine->calls().empty());

    // Naming the permission in permissions_asked lets the same scan go ahead without access. The
    // junk tree has no row for ios_backups, and the scan still succeeds.
    const auto noted =
        fixture.junk(R"({"groups":["user_caches","ios_backups"],"permissions_asked":["full_disk_access"]})", host);
    ASSERT_NE(noted.payload(), nullptr);
    const auto note = PermissionWork::noAccessSentence(notices, work.parts()) +
                      " Say so in one short sentence with the result; the user was already asked about it.";
    // The leading line break pins the note to the start of a line in the outline.
    EXPECT_NE(scanOutput(noted).outline->find("\n" + note), std::string::npos) << *scanOutput(noted).outline << "\n--\n"
                                                                               << note;
    EXPECT_EQ(document(noted).find("permissions")->arrayValue()->size(), notices.size());
    const auto& notedDocument = *scanOutput(noted).structured;
    EXPECT_EQ(pretty(notedDocument), CleanupFixtures::golden("skill_scan_permissions.json", pretty(notedDocument)));

    const auto granted =
        CleanupHostProfile::rSkill(CleanupHostProfile::FullDiskAccess{"Sparrowick", [] { return true; }});
    // With access granted, the same groups scan at once and the permissions array is present but
    // empty.
    const auto plain = fixture.junk(R"({"groups":["user_caches","ios_backups"]})", granted);
    ASSERT_NE(plain.payload(), nullptr);
    EXPECT_TRUE(document(plain).find("permissions")->arrayValue()->empty());
}

TEST(ScanHandlerTests, PortFailuresPassUnchangedAndRecordNothing) {
    Fixture fixture;
    const auto failure = CapabilityFailure::unavailable("The engine is updating.", true);
    // Scripts the outcome of the next scan only by position, so it must come before the call that
    // should fail.
    fixture.engine->scriptNext(Operation::scan, {failure});
    EXPECT_EQ(*fixture.junk(R"({"step":1,"steps":2})").failure(), failure);
    // The call carried step and steps, yet a failed scan leaves no entry in the run ledger.
    EXPECT_EQ(fixture.runLedger->step("scan-1"), std::nullopt);
}

TEST(ScanHandlerTests, MinutesAgoTruncateAndNeverGoBelowZero) {
    // The age is cut, not rounded: 3599 s is 59.98 minutes and gives 59. At -5 s the clock is
    // behind the scan's stamp, and the age is held at 0.
    for (const auto& [seconds, minutes] : std::vector<std::pair<double, int>>{{-5, 0}, {59, 0}, {61, 1}, {3599, 59}}) {
        Fixture fixture;
        *fixture.clock = seconds;
        // The temporary result lives until the end of this full expression, so the reference taken
        // from it is still valid in the comparison.
        EXPECT_EQ(*document(fixture.junk("{}")).find("scanned_minutes_ago"), CapabilityJSON(minutes)) << seconds;
    }
}

TEST(ScanHandlerTests, OfferHistoryLearnsFromScans) {
    Fixture fixture;
    ASSERT_NE(fixture.junk("{}").payload(), nullptr);
    // A junk scan does not count as one of the offered cleanups, so the first offer stands.
    EXPECT_EQ(fixture.history->nextOffer(), Cleanup::leftoversAndInstallers);
    // Without arguments this scans the handler's whole category list, which settles the first
    // offer and moves on to duplicates.
    const auto leftovers = fixture.handler(CapabilityID::scanAppLeftovers, Categories::applications());
    ASSERT_NE(leftovers.handle(invocation, arguments("{}"), nullptr).payload(), nullptr);
    EXPECT_EQ(fixture.history->nextOffer(), Cleanup::duplicates);
}

TEST(ScanHandlerTests, AllBuildsTheSevenSkillScansInOrder) {
    Fixture fixture;
    const auto handlers = ScanHandler::all(fixture.engine, CleanupHostProfile::rSkill(), fixture.runLedger);
    std::vector<std::string> ids;
    for (const auto& handler : handlers) {
        ids.push_back(handler->id().rawValue());
    }
    // The order is part of the check. The span view scan is not in this list; it has its own
    // factory function.
    EXPECT_EQ(ids, (std::vector<std::string>{"scan_junk", "scan_app_leftovers", "scan_apps_32bit", "scan_applications",
                                             "scan_app_updates", "scan_duplicates", "scan_purgeable_space"}));
    EXPECT_EQ(handlers[1]->categories(), (std::vector<C>{C::appLeftovers, C::installers}));
}

TEST(CleanOfferHistoryTests, OffersWalkTheFollowUpsInOrder) {
    using F = CleanupTreeFilters;
    // Turns a plain scan of the uninstaller category into one for unused apps.
    F unused;
    unused.appFilters.unusedForMonths = 6;
    // Categories of two follow-ups at once count as the earlier one in the order of offers.
    EXPECT_EQ(CleanOfferHistory::cleanup(std::vector{C::installers, C::duplicates}, F{}),
              Cleanup::leftoversAndInstallers);
    EXPECT_EQ(CleanOfferHistory::cleanup(std::vector{C::uninstaller}, F{}), std::nullopt);
    EXPECT_EQ(CleanOfferHistory::cleanup(std::vector{C::uninstaller}, unused), Cleanup::unusedApps);
    // The unused filter counts only when the uninstaller is the sole category; beside app updates
    // the scan settles nothing.
    EXPECT_EQ(CleanOfferHistory::cleanup(std::vector{C::uninstaller, C::appUpdates}, unused), std::nullopt);
    EXPECT_EQ(CleanOfferHistory::cleanup(std::vector{C::systemJunk, C::purgeableSpace}, F{}), std::nullopt);

    CleanOfferHistory history;
    EXPECT_EQ(history.nextOffer(), Cleanup::leftoversAndInstallers);
    // App leftovers alone settle the shared offer for leftovers and installers. Recording them
    // twice moves on by one step, not two.
    history.record(std::vector{C::appLeftovers}, F{});
    history.record(std::vector{C::appLeftovers}, F{});
    EXPECT_EQ(history.nextOffer(), Cleanup::duplicates);
    history.record(std::vector{C::duplicates}, F{});
    EXPECT_EQ(history.nextOffer(), Cleanup::unusedApps);
    history.record(std::vector{C::uninstaller}, unused);
    // Once all three follow-ups are recorded, nothing is left to offer.
    EXPECT_EQ(history.nextOffer(), std::nullopt);
}

} // namespace
