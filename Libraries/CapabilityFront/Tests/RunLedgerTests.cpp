/*
 * Tests how separate cleanup steps are gathered into one run and reported, and how candidates for
 * a cleanup offer are sorted. A step is recorded in RunLedger under a key such as a scan ID and
 * later finished under that key with its outcome. MoveItemsHandler finishes such steps itself, and
 * FinishRunHandler turns the ledger into a summary, an outline and JSON. The helpers build a new
 * handler for each call, so what lasts between calls sits in the shared ledger, the fake engine
 * and the disk port. The final tests check CleanupOfferCandidate::precedes as a sort order.
 */
#include "CleanupFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/Cleanup/CleanupOfferCandidate.hpp>
#include <CapabilityFront/Cleanup/FinishRunHandler.hpp>
#include <CapabilityFront/Cleanup/MoveItemsHandler.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>
#include <CapabilityFront/Testing/InMemorySystemPorts.hpp>

#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/FinishRunTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using Step = RunLedger::Step;
using Module = ResultSchemaV2::Module;
using RunOutcome = ResultSchemaV2::Run::Outcome;
using ResultSchemaV2::Done;

/// "run-1", "run-2", ...
std::shared_ptr<RunLedger> countingLedger() {
    // The count lives in a shared_ptr so that copies of the lambda go on counting together. It is
    // raised before use, so a ledger starts with run-1, and a new ledger starts over.
    auto counter = std::make_shared<int>(0);
    return std::make_shared<RunLedger>([counter] { return "run-" + std::to_string(++*counter); });
}

// Also passed to MoveItemsHandler below, so no expectation of the move tests may rest on its
// capability ID.
const CapabilityInvocation invocation{
    Platform::Foundation::UUID(), CapabilityID::finishRun, {}, CapabilityCaller::rSkill};

const CleanupHostProfile& ledgerChatProfile() {
    // Built on the first call and kept until the program ends, so the returned reference outlasts
    // the handlers made with it.
    static const auto profile = CleanupHostProfile::inAppChat(nullptr, CleanupToolNames{}, nullptr, std::nullopt,
                                                              SizeFormat::sizeText, nullptr);
    return profile;
}

// Returns a reference into result, which must therefore live as long as the reference is used. The
// result needs a payload, since payload() is dereferenced directly.
const CleanupToolOutput& ledgerOutput(const CapabilityResult& result) {
    return std::get<CleanupToolOutput>(result.payload()->value());
}

// disk may be null; the outline then has no free-space line.
CapabilityResult finish(const std::shared_ptr<RunLedger>& ledger, const CleanupHostProfile& host,
                        const std::shared_ptr<DiskSpacePort>& disk) {
    return FinishRunHandler(ledger, host, disk).handle(invocation, CapabilityArgumentsAccess::make({}), nullptr);
}

const DiskSpace disk{"Macintosh HD", 500'000'000'000, 120'000'000'000, 121'000'000'000, std::nullopt};

TEST(RunLedgerTests, RecordingOpensAndJoinsRuns) {
    auto ledger = countingLedger();
    // Without a step nothing is stored: the call answers nullopt, and a lookup under s1 finds
    // nothing.
    EXPECT_EQ(ledger->record("s1", std::nullopt, Module::junkCleanup), std::nullopt);
    EXPECT_EQ(ledger->step("s1"), std::nullopt);
    // The first step opens a run whatever its index.
    EXPECT_EQ(ledger->record("s1", Step{2, 3, std::nullopt}, Module::junkCleanup), (Step{2, 3, "run-1"}));
    // The run ID given by the caller is replaced by that of the open run, and a total of 5 instead
    // of 3 does not open another one.
    EXPECT_EQ(ledger->record("s2", Step{3, 5, "ignored"}, std::nullopt), (Step{3, 5, "run-1"}));
    // The return value tells whether the key is known; an unknown key is refused without opening a
    // step.
    EXPECT_TRUE(
        ledger->finish("s1", Done{ResultSchemaV2::CleanupAction::clean, Done::Kind::app, 2}, 100, RunOutcome::cleaned));
    EXPECT_FALSE(ledger->finish("unknown", std::nullopt, 0, RunOutcome::failed));
    // The same key replaces its step and module.
    ledger->record("s1", Step{2, 3, std::nullopt}, Module::applications);
    EXPECT_TRUE(ledger->finish("s1", std::nullopt, 0, RunOutcome::failed));
    EXPECT_EQ(ledger->run().steps.back().module, Module::applications);
    // The first finish added 100 and the second 0. Recording s1 again changed the module for its
    // next entry but did not take back bytes already counted.
    EXPECT_EQ(ledger->run().freedBytes, 100);
    // Step 1 starts again: new run identifier, no entries, no old keys.
    EXPECT_EQ(ledger->record("s3", Step{1, 2, std::nullopt}, Module::heapView), (Step{1, 2, "run-2"}));
    EXPECT_TRUE(ledger->run().steps.empty());
    EXPECT_EQ(ledger->step("s1"), std::nullopt);
    EXPECT_EQ(ledger->step("s3"), (Step{1, 2, "run-2"}));
}

TEST(RunLedgerTests, StepLines) {
    using Action = ResultSchemaV2::CleanupAction;
    // The line leaves out what is absent: no Done means no action and count, and zero freed bytes
    // means no freed part. A count of 1 stays singular, 2 and 3 get an s, and a missing module is
    // written as unknown module.
    const std::vector<std::pair<RunLedger::Entry, std::string>> cases{
        {{Module::applications, Done{Action::uninstall, Done::Kind::app, 3}, 0, RunOutcome::cleaned},
         "applications \u2014 uninstall 3 apps, cleaned."},
        {{Module::heapView, Done{Action::move, Done::Kind::app, 1}, 0, RunOutcome::partly},
         "heap_view \u2014 move 1 app, partly."},
        {{std::nullopt, std::nullopt, 0, RunOutcome::failed}, "unknown module \u2014 failed."},
        {{Module::performance, Done{Action::run, Done::Kind::maintenanceTask, 2}, 2'000'000, RunOutcome::cleaned},
         "performance \u2014 run 2 maintenance_tasks, cleaned, " + SizeText::bytes(2'000'000) + " freed."},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(FinishRunHandler::stepLine(index + 1, cases[index].first),
                  std::to_string(index + 1) + ". " + cases[index].second);
    }
}

TEST(RunLedgerTests, FinishRun) {
    // The port counts its reads, which lets the test check when the handler looks at the disk and
    // not just what it prints.
    auto port = std::make_shared<InMemoryDiskSpacePort>(disk);
    auto ledger = countingLedger();
    const auto fresh = finish(ledger, CleanupHostProfile::rSkill(), port);
    // A run without steps is answered with a payload, not a failure, and needs no disk read.
    ASSERT_NE(fresh.payload(), nullptr);
    EXPECT_EQ(ledgerOutput(fresh).summary, "Nothing ran.");
    EXPECT_EQ(ledgerOutput(fresh).outline, std::string(FinishRunTool::Texts::nothingRan));
    EXPECT_EQ(CleanupFixtures::handlerEncoder().encode(*ledgerOutput(fresh).structured),
              R"({"freed_bytes":0,"kind":"run","schema_version":2,"steps":[]})");
    EXPECT_EQ(port->reads(), 0);

    // Steps that freed nothing: no free-space line and no read.
    ledger->record("s1", Step{1, 2, std::nullopt}, Module::junkCleanup);
    ledger->record("performance.login", Step{2, 2, std::nullopt}, Module::performance);
    ledger->finish("s1", std::nullopt, 0, RunOutcome::failed);
    ledger->finish("performance.login", std::nullopt, 0, RunOutcome::failed);
    // Both finished steps count, although they failed and freed nothing.
    EXPECT_EQ(ledgerOutput(finish(ledger, CleanupHostProfile::rSkill(), port)).summary,
              "Freed " + SizeText::bytes(0) + " in 2 steps.");
    EXPECT_EQ(port->reads(), 0);

    // After finish_run the Performance key no longer counts, the scan still does.
    EXPECT_FALSE(ledger->finish("performance.login", std::nullopt, 0, RunOutcome::failed));
    // A third entry, now with 3,000,000,000 bytes. The freed total is no longer zero, which is
    // what makes the skill profile read the disk below.
    ledger->finish("s1", Done{ResultSchemaV2::CleanupAction::clean, Done::Kind::app, 4}, 3'000'000'000,
                   RunOutcome::partly);
    // The chat call has to come before the skill call, since the next check expects the read count
    // to be still 0.
    const auto chat = finish(ledger, ledgerChatProfile(), port);
    EXPECT_EQ(port->reads(), 0) << "the chat never reads the disk";
    const auto skill = finish(ledger, CleanupHostProfile::rSkill(), port);
    EXPECT_EQ(port->reads(), 1);
    // The two outlines differ by the free-space line alone. As the chat call ran first, this also
    // shows that finish_run leaves the entries in the ledger.
    EXPECT_EQ(ledgerOutput(skill).outline,
              *ledgerOutput(chat).outline + "\n" + CleanUpTool::Texts::freeSpaceLine(disk));
    // A null port gives the same outline as the chat; the call does not fail.
    EXPECT_EQ(ledgerOutput(finish(ledger, CleanupHostProfile::rSkill(), nullptr)).outline, ledgerOutput(chat).outline);
    const auto text = ledgerOutput(skill).summary + "\n" + *ledgerOutput(skill).outline + "\n" +
                      CleanupFixtures::handlerEncoder().encode(*ledgerOutput(skill).structured) + "\n";
    EXPECT_EQ(text, CleanupFixtures::golden("finish_run.txt", text));
    EXPECT_EQ(ledgerOutput(skill).result, *ledgerOutput(skill).structured);
}

TEST(RunLedgerTests, TwoThreadsRecordAndFinishUnderTheirOwnKeys) {
    auto ledger = countingLedger();
    // Opens the run before the threads start, so both join it with step 2. This key is never
    // finished and so adds no entry to the count at the end.
    ledger->record("opening", Step{1, 2, std::nullopt}, Module::junkCleanup);
    constexpr int rounds = 500;
    // Captures the ledger by reference, which holds because both threads are joined before the
    // test returns. The prefix keeps the keys apart, as in a0 and b0.
    const auto work = [&](const std::string& prefix) {
        for (int index = 0; index < rounds; ++index) {
            const auto key = prefix + std::to_string(index);
            ledger->record(key, Step{2, 2, std::nullopt}, Module::applications);
            ledger->finish(key, std::nullopt, 1, RunOutcome::cleaned);
        }
    };
    std::thread first(work, "a");
    std::thread second(work, "b");
    // Both joins must come before the totals are read. Destroying a thread that is still joinable
    // would also end the program.
    first.join();
    second.join();
    // Two threads times 500 rounds make 1000 entries of 1 byte each. A lost update would lower one
    // of the two numbers.
    EXPECT_EQ(ledger->run().steps.size(), 2U * rounds);
    EXPECT_EQ(ledger->run().freedBytes, 2 * rounds);
}

// Moves.

struct MoveFixture : ::testing::Test {
    // engine must stay declared above scanID, whose initializer stores the scan in it: members are
    // initialised in the order of declaration.
    std::shared_ptr<FakeCleaningEngine> engine = std::make_shared<FakeCleaningEngine>();
    std::shared_ptr<RunLedger> ledger = countingLedger();
    // Two installers of 4000 and 300 bytes. The quotes inside the first title let the golden text
    // show how such a name is printed.
    std::string scanID = engine->storeScan(FakeCleaningEngine::TreeBuilder(CleanupTreeKind::applications)
                                               .category(CleanupTreeCategory::installers, "Installers")
                                               .row("editor", "Editor \"Pro\"")
                                               .leaf("editor/app", 4000)
                                               .row("viewer", "Viewer")
                                               .leaf("viewer/app", 300)
                                               .build());

    CapabilityResult move(CapabilityArgumentMap arguments,
                          const CleanupHostProfile& host = CleanupHostProfile::rSkill(), bool withLedger = true) {
        return MoveItemsHandler(engine, host, withLedger ? ledger : nullptr)
            .handle(invocation, CapabilityArgumentsAccess::make(std::move(arguments)), nullptr);
    }
    // Builds a complete argument map around the stored scan, so a test has to vary only the node
    // IDs or the destination.
    CapabilityArgumentMap arguments(std::vector<std::string> nodeIDs, std::string to = "applications") {
        Platform::Foundation::JSONArray ids;
        for (auto& id : nodeIDs) {
            ids.emplace_back(id);
        }
        return {{"scan_id", CapabilityJSON(scanID)}, {"node_ids", CapabilityJSON(ids)}, {"to", CapabilityJSON(to)}};
    }
};

TEST_F(MoveFixture, ArgumentsAreCheckedInOrder) {
    // Twenty different IDs plus a repeat of n0 give 21 entries but only 20 distinct ones. The list
    // is still refused, so the limit counts the entries as sent, before duplicates are dropped.
    std::vector<std::string> twentyOne(20);
    for (int index = 0; index < 20; ++index) {
        twentyOne[index] = "n" + std::to_string(index);
    }
    twentyOne.push_back("n0");
    struct Case {
        CapabilityArgumentMap arguments;
        CapabilityFailure failure;
    };
    // Some cases have more than one thing wrong, and the expected failure shows the order:
    // scan_id, then node_ids, then to. The first has no scan_id and a number for node_ids, yet
    // only scan_id is named. The destination is matched with case, so Applications is refused.
    const std::vector<Case> cases{
        {{{"node_ids", CapabilityJSON(1)}}, CapabilityFailure::invalidInput("scan_id", "required")},
        {{{"scan_id", CapabilityJSON(scanID)}}, CapabilityFailure::invalidInput("node_ids", "1 to 20 node_ids")},
        {arguments({}), CapabilityFailure::invalidInput("node_ids", "1 to 20 node_ids")},
        {arguments(twentyOne), CapabilityFailure::invalidInput("node_ids", "1 to 20 node_ids")},
        {arguments({"editor"}, "Applications"), CapabilityFailure::invalidInput("to", "one of applications")},
        {{{"scan_id", CapabilityJSON(scanID)}, {"node_ids", CapabilityJSON(Platform::Foundation::JSONArray{"a"})}},
         CapabilityFailure::invalidInput("to", "one of applications")},
    };
    for (const auto& testCase : cases) {
        const auto result = move(testCase.arguments);
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(*result.failure(), testCase.failure);
    }
    // Bad arguments are turned down before the engine is called at all.
    EXPECT_TRUE(engine->calls().empty());
}

TEST_F(MoveFixture, MovesRecordTheirStep) {
    // The handler finishes its step under the scan ID, so that key must be recorded first;
    // otherwise the ledger has no step to add the outcome to.
    ledger->record(scanID, Step{1, 2, std::nullopt}, Module::applications);
    // Makes the move of Viewer fail because an app of that name already exists, while Editor can
    // still go.
    engine->setExistingApps({"Viewer"});
    // editor is listed twice but counts once, which is why the summary says 1 of 2 and not 1 of 3.
    const auto result = move(arguments({"editor", "viewer", "editor"}));
    ASSERT_NE(result.payload(), nullptr);
    const auto& moved = ledgerOutput(result);
    EXPECT_EQ(moved.summary, "Moved 1 of 2.");
    const auto text = moved.summary + "\n" + *moved.outline + "\n" +
                      CleanupFixtures::handlerEncoder().encode(*moved.structured) + "\n";
    EXPECT_EQ(text, CleanupFixtures::golden("move_items_partly.txt", text));
    // One of two moved gives partly, and Done counts only the moved app. The bytes are 0 although
    // the app has 4000, because a move is not booked as freed space.
    EXPECT_EQ(ledger->run().steps,
              (std::vector<RunLedger::Entry>{{Module::applications,
                                              Done{ResultSchemaV2::CleanupAction::move, Done::Kind::app, 1}, 0,
                                              RunOutcome::partly}}));
    // The chat profile writes no step fact; a move without ledger names no step.
    const auto chat = move(arguments({"viewer"}), ledgerChatProfile());
    EXPECT_EQ(ledgerOutput(chat).outline,
              "Moved 0 of 1.\nNot moved: \"Viewer\" \u2014 " + std::string(CleanupTreeMoveResult::existsReason));
    // The chat leaves the step out of its text but still finishes it in the ledger. None of one
    // moved is failed, not partly.
    EXPECT_EQ(ledger->run().steps.back().outcome, RunOutcome::failed);
    const auto unrecorded = move(arguments({"viewer"}), CleanupHostProfile::rSkill(), false);
    EXPECT_FALSE(ledgerOutput(unrecorded).structured->objectValue()->contains("step"));
    // These are the two entries from the moves before; the call without a ledger added none.
    EXPECT_EQ(ledger->run().steps.size(), 2U);
}

TEST_F(MoveFixture, AllMovedIsCleaned) {
    ledger->record(scanID, Step{1, 1, std::nullopt}, Module::applications);
    // The outcome is measured against the IDs asked for, not the whole scan: editor stays behind
    // and the step still counts as cleaned.
    const auto result = move(arguments({"viewer"}));
    EXPECT_EQ(*ledgerOutput(result).outline, "Moved 1 of 1: \"Viewer\" (" + SizeText::bytes(300) +
                                                 ") \u2192 Applications.\n" +
                                                 std::string(CleanUpTool::Texts::stepFact));
    EXPECT_EQ(ledger->run().steps.back().outcome, RunOutcome::cleaned);
}

TEST_F(MoveFixture, PortFailures) {
    using Operation = FakeCleaningEngine::Operation;
    ledger->record(scanID, Step{1, 2, std::nullopt}, Module::applications);
    // busy and scanExpired are passed on unchanged and add no entry, so the step stays open and
    // the same move can be tried again.
    for (const auto& failure : {CapabilityFailure::busy(), CapabilityFailure::scanExpired()}) {
        engine->scriptNext(Operation::move, {failure});
        EXPECT_EQ(*move(arguments({"viewer"})).failure(), failure);
    }
    EXPECT_TRUE(ledger->run().steps.empty());
    // notMovedHere is returned as a failure too, but this one closes the step: an entry with
    // outcome failed and no Done is added.
    engine->scriptNext(Operation::move, {CleanupTreeMoveResult::notMovedHere()});
    EXPECT_EQ(*move(arguments({"viewer"})).failure(), CleanupTreeMoveResult::notMovedHere());
    EXPECT_EQ(ledger->run().steps,
              (std::vector<RunLedger::Entry>{{Module::applications, std::nullopt, 0, RunOutcome::failed}}));
}

/// A port that moves nothing and answers no rows.
class EmptyMovePort final : public CleanupTreePort {
public:
    // Only move gives a real answer here; the other operations report busy. The using declarations
    // at the end bring back base overloads that overriding the same names would hide.
    Result<CleanupTreeScan> scan(const Categories&, CleanupTreeItems, const CleanupTreeFilters&,
                                 const ProgressSink&) override {
        return std::unexpected(CapabilityFailure::busy());
    }
    Result<CleanupTreeLevel> level(const std::string&, const std::optional<std::string>&) override {
        return std::unexpected(CapabilityFailure::busy());
    }
    Result<CleanupTreeScan> select(const std::string&, const std::vector<std::string>&,
                                   const std::vector<std::string>&) override {
        return std::unexpected(CapabilityFailure::busy());
    }
    Result<CleanupTreeScan> selectRecommended(const std::string&) override {
        return std::unexpected(CapabilityFailure::busy());
    }
    Result<CleanupTreeScan> scan(const std::string&) override { return std::unexpected(CapabilityFailure::busy()); }
    Result<CleanupTreeSelection> selection(const std::string&) override {
        return std::unexpected(CapabilityFailure::busy());
    }
    Result<CleanupTreeCleanResult> clean(const std::string&, const std::string&, const ProgressSink&) override {
        return std::unexpected(CapabilityFailure::busy());
    }
    Result<CleanupTreeMoveResult> move(const std::string& scanID, const std::vector<std::string>&,
                                       CleanupTreeMoveDestination) override {
        // Both result lists are empty, so the call succeeds without a single row.
        return CleanupTreeMoveResult{scanID, CleanupTreeMoveDestination::applications, {}, {}};
    }
    using CleanupTreePort::clean;
    using CleanupTreePort::level;
    using CleanupTreePort::scan;
};

TEST(MoveItemsTests, NoRowsIsACleanedStepOfNothing) {
    auto ledger = countingLedger();
    ledger->record("s1", Step{1, 1, std::nullopt}, std::nullopt);
    const auto result = MoveItemsHandler(std::make_shared<EmptyMovePort>(), CleanupHostProfile::rSkill(), ledger)
                            .handle(invocation,
                                    CapabilityArgumentsAccess::make({{"scan_id", CapabilityJSON("s1")},
                                                                     {"node_ids", Platform::Foundation::JSONArray{"x"}},
                                                                     {"to", CapabilityJSON("applications")}}),
                                    nullptr);
    // The counts come from the port's answer, not from the one ID sent. With 0 of 0 nothing was
    // left behind, so the outcome is cleaned with a Done of 0, unlike the 0 of 1 above, which is
    // failed.
    EXPECT_EQ(ledgerOutput(result).summary, "Moved 0 of 0.");
    EXPECT_EQ(ledger->run().steps, (std::vector<RunLedger::Entry>{
                                       {std::nullopt, Done{ResultSchemaV2::CleanupAction::move, Done::Kind::app, 0}, 0,
                                        RunOutcome::cleaned}}));
}

// Offer order.

CleanupOfferCandidate::Offered kept(std::string id, CleanupOfferCandidate::Offer offer, std::int64_t size) {
    CleanupStoredScan scan;
    scan.scanID = std::move(id);
    return {CleanupOfferCandidate{CleanupOfferCandidate::Scan::kept(scan), offer, {}, std::nullopt}, size};
}

CleanupOfferCandidate::Offered notKept(std::string id, CleanupOfferCandidate::Offer offer, double date) {
    // There is no size here, so the date takes its place when two such candidates are compared.
    return {CleanupOfferCandidate{
                CleanupOfferCandidate::Scan::notKept(std::move(id), CleanupTreeKind::junk,
                                                     Platform::Foundation::Date::fromTimeIntervalSince1970(date)),
                offer,
                {},
                std::nullopt},
            std::nullopt};
}

// Sorting needs a strict order, so a candidate must not precede an equal one. The last case
// compares IDs by byte: in UTF-8 the accented letter starts with 0xC3, above the 0x7A of z, and so
// comes later.
TEST(CleanupOfferCandidateTests, Precedes) {
    using Offer = CleanupOfferCandidate::Offer;
    struct Case {
        CleanupOfferCandidate::Offered first;
        CleanupOfferCandidate::Offered second;
        bool precedes;
    };
    // Kept scans come before those not kept, whatever their offer. Within either sort, ready goes
    // before review, then the larger size or the newer date wins, and ties go by ID. So a ready
    // scan of 1,000 precedes a review of 5,000, and a review dated 30 does not precede a ready one
    // dated 10.
    const std::vector<Case> cases{
        {kept("a", Offer::ready, 1'000), kept("b", Offer::review, 5'000), true},
        {kept("a", Offer::ready, 5'000), kept("b", Offer::ready, 1'000), true},
        {kept("a", Offer::review, 1), notKept("b", Offer::ready, 9), true},
        {notKept("b", Offer::ready, 9), kept("a", Offer::review, 1), false},
        {notKept("a", Offer::ready, 10), notKept("b", Offer::ready, 20), false},
        {notKept("b", Offer::ready, 20), notKept("a", Offer::ready, 10), true},
        {notKept("a", Offer::ready, 10), notKept("b", Offer::ready, 10), true},
        {notKept("a", Offer::review, 30), notKept("b", Offer::ready, 10), false},
        {kept("a", Offer::ready, 7), kept("b", Offer::ready, 7), true},
        {kept("b", Offer::ready, 7), kept("a", Offer::ready, 7), false},
        {kept("a", Offer::ready, 7), kept("a", Offer::ready, 7), false},
        {kept("\u00e9", Offer::ready, 7), kept("z", Offer::ready, 7), false},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(CleanupOfferCandidate::precedes(cases[index].first, cases[index].second), cases[index].precedes);
    }
}

TEST(CleanupOfferCandidateTests, SortingIsStable) {
    using Offer = CleanupOfferCandidate::Offer;
    std::vector<CleanupOfferCandidate::Offered> candidates;
    for (int index = 0; index < 1000; ++index) {
        const auto offer = index % 3 == 0 ? Offer::review : Offer::ready;
        // The remainders make many equal sizes, dates and IDs, so the tie rules are used. Yet no
        // two candidates are equal throughout: kept ones repeat both ID and size only after 2 x 97
        // x 13 = 2522 indices, the others after 2 x 89 x 7 = 1246, both beyond 1000.
        candidates.push_back(index % 2 == 0 ? kept("k" + std::to_string(index % 97), offer, index % 13)
                                            : notKept("n" + std::to_string(index % 89), offer, index % 7));
    }
    std::mt19937 random(7);
    std::ranges::shuffle(candidates, random);
    auto expected = candidates;
    // std::ranges::sort may reorder elements that compare as equal, so one fixed result after each
    // shuffle depends on precedes separating the candidates fully. The expected list is made with
    // precedes too, so this checks consistency, while the Precedes test checks the rules.
    std::ranges::sort(expected, CleanupOfferCandidate::precedes);
    for (int round = 0; round < 5; ++round) {
        std::ranges::shuffle(candidates, random);
        std::ranges::sort(candidates, CleanupOfferCandidate::precedes);
        EXPECT_EQ(candidates, expected);
    }
}

} // namespace
