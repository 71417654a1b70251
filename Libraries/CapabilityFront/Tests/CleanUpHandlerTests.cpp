/*
 * Drives the clean-up handler end to end against an in-memory engine. A Fixture stores a small
 * tree as a scan, each call sends JSON arguments to a newly built handler, and the assertions read
 * the answer together with the engine's call log, the disk-space reads and the run ledger. The
 * contract under test has two steps: a call without a selection_version is refused with the
 * current selection and its version, and a later call with that version cleans. Handlers keep
 * their state in the fixture's shared objects, so such an exchange works across calls. Later tests
 * cover access to the disk, ledger entries, closing lines and the text budget.
 */
#include "CleanupFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/Cleanup/CleanUpHandler.hpp>
#include <CapabilityFront/Cleanup/CleanupSummaries.hpp>
#include <CapabilityFront/Cleanup/PermissionWork.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>
#include <CapabilityFront/Testing/InMemorySystemPorts.hpp>

#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using CleanupFixtures::C;
using Operation = FakeCleaningEngine::Operation;
using Outcome = ResultSchemaV2::Run::Outcome;
using Status = CleanupTreeCleanResult::Outcome::Status;
using Platform::Foundation::Date;
using Texts = CleanUpTool::Texts;

// Every call in these tests uses this one invocation. Its caller stays rSkill even when a test
// passes another host profile, so differences between hosts come from the profile alone.
const CapabilityInvocation invocation{
    Platform::Foundation::UUID(), CapabilityID::cleanUp, {}, CapabilityCaller::rSkill};
// The engine's clock stands at this moment and the handler's clock 90 seconds after it. Both are
// fixed, so time cannot change the texts that are compared with golden files.
const Date start = Date::fromTimeIntervalSince1970(1'800'000'000);
// The reading that the in-memory disk port returns. The closing-lines test builds its expected
// free-space line from the same value, so the two agree by construction.
const DiskSpace disk{"Macintosh HD", 500'000'000'000, 120'000'000'000, 121'000'000'000, std::nullopt};
// The leading space belongs to the text, because this is appended directly to the no-access
// sentence.
constexpr std::string_view alreadyAsked =
    " Say so in one short sentence with the result; the user was already asked about it.";

// Builds handler arguments from JSON text. The text must be a JSON object, since the members are
// read straight from objectValue().
CapabilityArguments arguments(const std::string& json) {
    CapabilityArgumentMap map;
    const auto read = Platform::Foundation::JSONReader::read(json);
    for (const auto& [key, value] : *read.objectValue()) {
        map.emplace(key, value);
    }
    return CapabilityArgumentsAccess::make(std::move(map));
}

/// The fake engine, with the next clean's answer replaced when a test scripts one.
class ScriptedCleanPort final : public CleanupTreePort {
public:
    using CleanupTreePort::clean;
    using CleanupTreePort::level;
    using CleanupTreePort::scan;

    // The engine is shared with the fixture, so a test can script or inspect it directly while the
    // handler reaches it through this port.
    explicit ScriptedCleanPort(std::shared_ptr<FakeCleaningEngine> engine) : engine_(std::move(engine)) {}

    // Used once: the next successful clean returns it and clears it. While it is empty, the
    // engine's own answer goes through.
    std::optional<CleanupTreeCleanResult> nextClean;

    // This and the other operations apart from clean go straight to the engine, so its scripted
    // failures and its call log work as they would without the wrapper.
    Result<CleanupTreeScan> scan(const Categories& categories, CleanupTreeItems items,
                                 const CleanupTreeFilters& filters, const ProgressSink& progress) override {
        return engine_->scan(categories, items, filters, progress);
    }
    Result<CleanupTreeLevel> level(const std::string& scanID, const std::optional<std::string>& nodeID) override {
        return engine_->level(scanID, nodeID);
    }
    Result<CleanupTreeScan> select(const std::string& scanID, const std::vector<std::string>& select,
                                   const std::vector<std::string>& deselect) override {
        return engine_->select(scanID, select, deselect);
    }
    Result<CleanupTreeScan> selectRecommended(const std::string& scanID) override {
        return engine_->selectRecommended(scanID);
    }
    Result<CleanupTreeScan> scan(const std::string& scanID) override { return engine_->scan(scanID); }
    Result<CleanupTreeSelection> selection(const std::string& scanID) override { return engine_->selection(scanID); }
    std::vector<std::string> openApps(const std::string& scanID) override { return engine_->openApps(scanID); }
    // The engine cleans first even when an answer is scripted. Its version check, its call log and
    // the clearing of ticks therefore stay real, and just the reported result is swapped.
    Result<CleanupTreeCleanResult> clean(const std::string& scanID, const std::string& expectedVersion,
                                         const ProgressSink& progress) override {
        auto answer = engine_->clean(scanID, expectedVersion, progress);
        // An engine failure takes precedence over the scripted answer, which then stays in place
        // for a later clean. A refused version thus cannot be hidden by a scripted success.
        if (answer && nextClean) {
            // The copy has to be taken before the reset, which destroys the stored value.
            auto scripted = *nextClean;
            nextClean.reset();
            return scripted;
        }
        return answer;
    }

private:
    std::shared_ptr<FakeCleaningEngine> engine_;
};

// One leaf of 900 MB that starts ticked and one of 100 MB that does not. This gives the "1.0 GB
// found, 900.0 MB selected" summary, and ticking t2 raises the selection to 1.0 GB.
FakeCleaningEngine::Tree trashTree() {
    return FakeCleaningEngine::TreeBuilder(CleanupTreeKind::junk)
        .category(C::trashBins, "Trash")
        .row("trash", "Trash", {.iconKey = "trash"})
        .leaf("t1", 900'000'000, true)
        .leaf("t2", 100'000'000)
        .build();
}

// Makes a host whose access test answers with the given value. With card set, the host confirms
// through a card but has no card object behind it, which the order test uses to reach the internal
// error.
CleanupHostProfile withAccess(bool granted, bool card = false) {
    // The flag is captured by value, because the profile outlives this function's parameters.
    auto access = CleanupHostProfile::FullDiskAccess{"Sparrowick", [granted] { return granted; }};
    if (!card) {
        return CleanupHostProfile::rSkill(access);
    }
    // 8192 is the text budget; the last test puts 10 in the same position to squeeze it.
    return CleanupHostProfile(CapabilityHost::rSkill, CleanupToolNames::bare,
                              CleanupHostProfile::Confirmation::card(nullptr), access, 8192, SizeFormat::sizeText, true,
                              nullptr, std::nullopt, std::nullopt, nullptr);
}

// Used where missing disk access matters: on a host without access, a clean of this tree is
// refused with permission_required until the arguments say the user was asked.
FakeCleaningEngine::Tree downloadsTree() {
    return FakeCleaningEngine::TreeBuilder(CleanupTreeKind::heapView)
        .category(C::downloads, "Downloads")
        .row("dmg", "Setup.dmg")
        .leaf("d1", 500'000'000, true)
        .build();
}

// Holds what the handler needs plus one stored scan. The order of the members matters, because
// initializers run in declaration order and both port and scanID use the engine.
struct Fixture {
    std::shared_ptr<FakeCleaningEngine> engine =
        std::make_shared<FakeCleaningEngine>(FakeCleaningEngine::Configuration{.now = [] { return start; }});
    std::shared_ptr<ScriptedCleanPort> port = std::make_shared<ScriptedCleanPort>(engine);
    // The fixed generator keeps the run's ID the same in each test run.
    std::shared_ptr<RunLedger> runLedger = std::make_shared<RunLedger>([] { return std::string("run-1"); });
    std::shared_ptr<InMemoryDiskSpacePort> diskSpace = std::make_shared<InMemoryDiskSpacePort>(disk);
    // Shared by all handlers of one fixture, so it lasts across calls. A test that needs a fresh
    // history makes a new Fixture.
    std::shared_ptr<CleanOfferHistory> history = std::make_shared<CleanOfferHistory>();
    // Tests may assign the ID of another stored scan here; version() and withVersion() then follow
    // it.
    std::string scanID = engine->storeScan(trashTree());

    // Builds a new handler per call. What must survive between the two steps of a clean lives in
    // the shared objects, not in the handler.
    [[nodiscard]] CleanUpHandler handler(const CleanupHostProfile& host = CleanupHostProfile::rSkill()) const {
        return {port, host, runLedger, diskSpace, [] { return start.addingTimeInterval(90); }, history};
    }
    [[nodiscard]] CapabilityResult call(const std::string& json,
                                        const CleanupHostProfile& host = CleanupHostProfile::rSkill()) const {
        return handler(host).handle(invocation, arguments(json), nullptr);
    }
    // Asks the engine for the version instead of taking it from an answer, so a test can compare
    // the two. The scanID must name a stored scan.
    [[nodiscard]] std::string version() const { return engine->selection(scanID)->version; }
    // Takes the version as a parameter so that a test can send a stale one. The values are pasted
    // in without JSON escaping, so they must hold no quotes or backslashes.
    [[nodiscard]] std::string withVersion(const std::string& version) const {
        return R"({"scan_id":")" + scanID + R"(","selection_version":")" + version + R"("})";
    }
    // Counts the clean requests that reached the engine, including those it refused. A refusal
    // made earlier by the handler leaves the count as it was.
    [[nodiscard]] int cleans() const {
        const auto calls = engine->calls();
        return static_cast<int>(
            std::ranges::count_if(calls, [](const auto& c) { return c.operation == Operation::clean; }));
    }
};

// The reference points into the result, so the result must outlive it. Callers first check that
// there is a payload, as a failure has none.
const CleanupToolOutput& cleanUpOutput(const CapabilityResult& result) {
    return std::get<CleanupToolOutput>(result.payload()->value());
}

/// The output the `selection_changed` failure carries.
const CleanupToolOutput& current(const CapabilityResult& result) {
    // Meant for refused calls: the failure is read directly, so the result must hold one.
    const auto& failure = *result.failure();
    // An ASSERT cannot stand here, since GoogleTest allows it only in functions that return void.
    // With another code the std::get below throws and the test ends there.
    EXPECT_EQ(failure.code(), "selection_changed");
    return std::get<CapabilityFailure::SelectionChanged>(failure.value()).current;
}

// Reads the version from confirmation.selection_version in the structured output, so the tests
// answer with what a client would see. The output must have a structured part with that path.
std::string selectionVersionOf(const CleanupToolOutput& output) {
    return *output.structured->objectValue()
                ->find("confirmation")
                ->objectValue()
                ->find("selection_version")
                ->stringValue();
}

// Follows one clean through its stages: ask without a version, answer with an outdated one, answer
// with the current one.
TEST(CleanUpHandlerTests, TwoCallsCleanOnlyWithTheVersionShown) {
    Fixture fixture;
    const auto first = fixture.call(R"({"scan_id":")" + fixture.scanID + R"("})");
    const auto& shown = current(first);
    // Without a version the request does not reach the engine's clean at all.
    EXPECT_EQ(fixture.cleans(), 0);
    EXPECT_EQ(selectionVersionOf(shown), fixture.version());
    EXPECT_EQ(shown.summary, "Scan " + fixture.scanID + ": 1.0 GB found, 900.0 MB selected.");
    // Sorted keys and fixed formatting make the text comparable, and the added newline matches the
    // one that ends the golden file.
    const auto pretty =
        Platform::Foundation::JSONWriter::write(*shown.structured, {.prettyPrinted = true, .sortedKeys = true}) + "\n";
    EXPECT_EQ(pretty, CleanupFixtures::golden("skill_select_current.json", pretty));
    EXPECT_EQ(*shown.outline + "\n",
              CleanupFixtures::golden("skill_clean_current_selection.txt", *shown.outline + "\n"));

    // The selection changes before the user's answer arrives: the old version cleans nothing.
    const auto stale = fixture.version();
    ASSERT_TRUE(fixture.engine->select(fixture.scanID, {"t2"}, {}).has_value());
    const auto refused = fixture.call(fixture.withVersion(stale));
    EXPECT_NE(selectionVersionOf(current(refused)), stale);
    // The refusal brings the new version with it, so the caller can show the changed selection and
    // try again without another scan.
    EXPECT_EQ(selectionVersionOf(current(refused)), fixture.version());
    // The refused clean left both ticks in place, including the one just added.
    EXPECT_EQ(fixture.engine->tickedLeaves(fixture.scanID), (std::set<std::string>{"t1", "t2"}));

    const auto cleaned = fixture.call(fixture.withVersion(fixture.version()));
    ASSERT_NE(cleaned.payload(), nullptr) << cleaned.failure()->message();
    // Both leaves are ticked by now, so 900 MB and 100 MB make 1.0 GB.
    EXPECT_EQ(cleanUpOutput(cleaned).summary, "Cleaned 1.0 GB.");
    EXPECT_TRUE(fixture.engine->tickedLeaves(fixture.scanID).empty());
    // One request with the stale version and one accepted. The first call adds nothing, as it
    // carried no version.
    EXPECT_EQ(fixture.cleans(), 2);
}

// Checks which refusal wins when several could apply: a missing scan ID, an unknown scan, missing
// access, then the card. None of them reaches the engine's clean.
TEST(CleanUpHandlerTests, RefusalsAndTheirOrder) {
    Fixture fixture;
    EXPECT_EQ(*fixture.call("{}").failure(), CapabilityFailure::invalidInput("scan_id", "required"));
    EXPECT_EQ(*fixture.call(R"({"scan_id":"nope"})").failure(), CapabilityFailure::scanNotFound());
    // The three strings are used unchanged.
    EXPECT_EQ(*fixture.call(R"({"scan_id":" )" + fixture.scanID + R"("})").failure(),
              CapabilityFailure::scanNotFound());

    // A card host: the missing access is asked about before the card check refuses.
    const auto apps = fixture.engine->storeScan(downloadsTree());
    // This host lacks access and also has no working card, so the code that comes back shows which
    // check runs first.
    EXPECT_EQ(fixture.call(R"({"scan_id":")" + apps + R"("})", withAccess(false, true)).failure()->code(),
              "permission_required");
    // With access granted the same kind of host gets past the permission question, and the card
    // check is what refuses.
    EXPECT_EQ(*fixture.call(R"({"scan_id":")" + fixture.scanID + R"("})", withAccess(true, true)).failure(),
              CapabilityFailure::internalError());
    EXPECT_EQ(fixture.cleans(), 0);
}

// With access missing, the first call is refused. Once the arguments list full_disk_access as
// asked, the clean runs and its text ends with a note on what the missing access meant.
TEST(CleanUpHandlerTests, FullDiskAccessNoteFollowsOnlyASuccessfulClean) {
    Fixture fixture;
    const auto host = withAccess(false);
    fixture.scanID = fixture.engine->storeScan(downloadsTree());
    // The expected wording is built by PermissionWork from the stored scan's categories and
    // filters. The test thus pins when and where the text appears, not how it is phrased.
    const auto tree = *fixture.engine->scan(fixture.scanID);
    const PermissionWork work(tree.scanned, tree.filters, true);
    const auto notices = work.notices(true, host);
    // An empty list would make the comparisons below meaningless, so the test stops here.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(*fixture.call(fixture.withVersion(fixture.version()), host).failure(),
              CapabilityFailure::permissionRequired(
                  notices, PermissionWork::askForAccessText(notices, work.parts(), CapabilityID::cleanUp, host)));
    EXPECT_EQ(fixture.cleans(), 0);

    // The closing brace is left off on purpose: one call below just closes the object, the other
    // first adds the version.
    const auto asked = R"({"scan_id":")" + fixture.scanID + R"(","permissions_asked":["full_disk_access"])";
    // Starting with a newline makes ends_with also check that the note begins on its own line.
    const auto note = "\n" + PermissionWork::noAccessSentence(notices, work.parts()) + std::string(alreadyAsked);
    // Without a version the answer is the current selection. It carries no note, although the
    // access is missing here too.
    EXPECT_FALSE(current(fixture.call(asked + "}", host)).outline->ends_with(note));
    const auto cleaned = fixture.call(asked + R"(,"selection_version":")" + fixture.version() + R"("})", host);
    ASSERT_NE(cleaned.payload(), nullptr);
    EXPECT_TRUE(cleanUpOutput(cleaned).outline->ends_with(note));

    // An unreadable tree drops the note and the clean goes on.
    Fixture unreadable;
    unreadable.scanID = unreadable.engine->storeScan(downloadsTree());
    // Read before the failure is scripted, so that no request of the test's own comes between the
    // script and the handler.
    const auto version = unreadable.version();
    // Makes the handler's read of the stored tree fail. This call does not send permissions_asked
    // and the host has no access, yet it is not refused: without the tree there is nothing to ask
    // about.
    unreadable.engine->scriptNext(Operation::storedScan, {CapabilityFailure::busy()});
    const auto plain = unreadable.call(unreadable.withVersion(version), host);
    ASSERT_NE(plain.payload(), nullptr);
    EXPECT_EQ(cleanUpOutput(plain).outline->find("Full Disk Access"), std::string::npos);
}

TEST(CleanUpHandlerTests, UnsetAccessTestCountsAsNotGranted) {
    // The same answers as a test that says "not granted": the refusal first, then the clean with its note.
    const CleanupHostProfile hosts[] = {withAccess(false),
                                        CleanupHostProfile::rSkill(CleanupHostProfile::FullDiskAccess{"Sparrowick", {}})};
    std::vector<std::string> answers;
    // Each host gets its own fixture, so both runs start from the same state and their texts can
    // be compared word for word.
    for (const auto& host : hosts) {
        Fixture fixture;
        fixture.scanID = fixture.engine->storeScan(downloadsTree());
        const auto refused = fixture.call(fixture.withVersion(fixture.version()), host);
        ASSERT_NE(refused.failure(), nullptr);
        EXPECT_EQ(refused.failure()->code(), "permission_required");
        const auto asked = R"({"scan_id":")" + fixture.scanID + R"(","permissions_asked":["full_disk_access"])";
        const auto cleaned = fixture.call(asked + R"(,"selection_version":")" + fixture.version() + R"("})", host);
        ASSERT_NE(cleaned.payload(), nullptr);
        // Joins the refusal and the final text, so that one comparison covers both answers.
        answers.push_back(refused.failure()->message() + "\n" + *cleanUpOutput(cleaned).outline);
    }
    // Both entries exist at this point, because a failed ASSERT in the loop would have left the
    // test.
    EXPECT_EQ(answers[1], answers[0]);
}

// An entry is appended when the scan was recorded as a step and the clean either succeeded or
// failed as unavailable. Busy, cancelled and expired answers add nothing, nor does a scan without
// a step.
TEST(CleanUpHandlerTests, RunLedgerGetsOneStepPerCleanOfAStepScan) {
    struct Case {
        std::string name;
        std::optional<CapabilityFailure> failure;
        bool hasStep;
        // Empty means that the ledger must stay without entries.
        std::optional<Outcome> appended;
    };
    for (const auto& c : std::vector<Case>{
             {"cleaned", std::nullopt, true, Outcome::cleaned},
             {"no step entry", std::nullopt, false, std::nullopt},
             {"busy", CapabilityFailure::busy(), true, std::nullopt},
             {"cancelled", CapabilityFailure::cancelled(), true, std::nullopt},
             {"expired", CapabilityFailure::scanExpired(), true, std::nullopt},
             {"unavailable", CapabilityFailure::unavailable("Engine stopped.", false), true, Outcome::failed},
             {"unavailable without step", CapabilityFailure::unavailable("Engine stopped.", false), false,
              std::nullopt},
         }) {
        // A new fixture per row, so the number of steps counts this row's clean alone.
        Fixture fixture;
        if (c.hasStep) {
            // Has to come before the call, because this is what ties the scan to a step. The
            // module given here is expected again in the appended entry.
            fixture.runLedger->record(fixture.scanID, RunLedger::Step{1, 2}, ResultSchemaV2::Module::junkCleanup);
        }
        if (c.failure) {
            fixture.engine->scriptNext(Operation::clean, {*c.failure});
        }
        const auto result = fixture.call(fixture.withVersion(fixture.version()));
        if (c.failure) {
            EXPECT_EQ(*result.failure(), *c.failure) << c.name;
        }
        const auto steps = fixture.runLedger->run().steps;
        // Also guards steps[0] below, which exists only when an entry was appended.
        ASSERT_EQ(steps.size(), c.appended ? 1u : 0u) << c.name;
        if (c.appended) {
            EXPECT_EQ(steps[0].outcome, *c.appended) << c.name;
            // A successful clean frees the ticked t1 of 900 MB; t2 is not ticked and does not
            // count. A failure is entered with 0 bytes.
            EXPECT_EQ(steps[0].freedBytes, c.failure ? 0 : 900'000'000) << c.name;
            EXPECT_EQ(steps[0].module, ResultSchemaV2::Module::junkCleanup) << c.name;
        }
    }
}

// Checks how one clean result is reduced to cleaned, partly or failed. Any sign of progress keeps
// a result with failures from counting as failed.
TEST(CleanUpHandlerTests, RunOutcomes) {
    const auto result = [](std::vector<Status> statuses, std::int64_t freed, bool failedNode, bool stopped,
                           std::ptrdiff_t done) {
        CleanupTreeCleanResult r;
        r.freed = freed;
        r.wasStopped = stopped;
        for (const auto status : statuses) {
            // The numbers of each part stay zero, so the outcome can depend only on the statuses
            // and on the totals set around this loop.
            r.outcomes.push_back({"x", status, 0, 0, 0});
        }
        if (failedNode) {
            r.failedNodeIDs = {"n"};
        }
        // A count of 0 leaves done unset, as in a clean that reports no finished actions.
        if (done > 0) {
            r.done = ResultSchemaV2::Done{ResultSchemaV2::CleanupAction::clean, ResultSchemaV2::Done::Kind::app, done};
        }
        return CleanUpHandler::runOutcome(r);
    };
    EXPECT_EQ(result({}, 0, false, false, 0), Outcome::cleaned);
    EXPECT_EQ(result({Status::succeeded}, 5, false, false, 0), Outcome::cleaned);
    // Being stopped lowers even a full success to partly.
    EXPECT_EQ(result({Status::succeeded}, 5, false, true, 0), Outcome::partly);
    EXPECT_EQ(result({Status::failed}, 0, true, false, 0), Outcome::failed);
    // A single freed byte is enough to turn failed into partly.
    EXPECT_EQ(result({Status::failed}, 1, true, false, 0), Outcome::partly);
    // Here nothing was freed, but one part is partial, and that counts as progress.
    EXPECT_EQ(result({Status::failed, Status::partial}, 0, true, false, 0), Outcome::partly);
    // Two finished actions count as progress even though they freed no bytes.
    EXPECT_EQ(result({Status::failed}, 0, true, false, 2), Outcome::partly);
}

// Builds the same result for the port and for the expected text. With withReason the part is only
// partial, t2 is listed as failed and a reason is attached.
CleanupTreeCleanResult scripted(std::string scanID, std::int64_t freed, bool withReason) {
    CleanupTreeCleanResult result;
    result.scanID = std::move(scanID);
    result.freed = freed;
    result.scanned = {C::trashBins};
    result.outcomes = {
        {"Trash", withReason ? Status::partial : Status::succeeded, freed, withReason ? 1 : 0, withReason ? 100 : 0}};
    if (withReason) {
        result.failedNodeIDs = {"t2"};
        result.reasons = {CleanupFailureReason::unknown()};
    }
    return result;
}

// Checks the lines that follow the clean text, and that the disk is read only when its line is
// shown.
TEST(CleanUpHandlerTests, NextStepLinesAndTheCleanText) {
    // This host gets none of the closing lines, and the disk is not read for it.
    const auto nonSkill = CleanupHostProfile(CapabilityHost{false, true, true, false}, CleanupToolNames::bare,
                                             CleanupHostProfile::Confirmation::hostAsks(), std::nullopt, 8192,
                                             SizeFormat::sizeText, true, nullptr, std::nullopt, std::nullopt, nullptr);
    struct Case {
        std::string name;
        std::int64_t freed;
        bool withReason = false;
        bool step = false;
        // A pointer, so rows can share profiles without copying them; nonSkill is declared before
        // the table and outlives it.
        const CleanupHostProfile* host = &CleanupHostProfile::rSkill();
        std::vector<std::string> expectedTail{};
        int diskReads = 0;
    };
    const auto freeSpace = Texts::freeSpaceLine(disk);
    const auto next = Texts::nextCleanupLine(CleanUpTool::AfterCleanOffer::restOfJunkCleanupAfterTrash, std::nullopt);
    // Freed bytes bring the free-space line, a result with reasons drops the next offer, and a
    // scan that is a step gets the step line in place of both.
    for (const auto& c : std::vector<Case>{
             {"plain", 900'000'000, false, false, &CleanupHostProfile::rSkill(), {freeSpace, next}, 1},
             {"nothing freed", 0, false, false, &CleanupHostProfile::rSkill(), {next}, 0},
             {"with reasons", 800'000'000, true, false, &CleanupHostProfile::rSkill(), {freeSpace}, 1},
             {"a step", 900'000'000, false, true, &CleanupHostProfile::rSkill(), {std::string(Texts::stepFact)}, 0},
             {"rules not in skills", 900'000'000, false, false, &nonSkill, {}, 0},
         }) {
        // A new fixture also means a new offer history, so a line offered in one row cannot affect
        // the next.
        Fixture fixture;
        if (c.step) {
            fixture.runLedger->record(fixture.scanID, RunLedger::Step{1, 2}, std::nullopt);
        }
        // Takes effect only if the engine accepts the clean, which is why the call below still
        // sends the current version.
        fixture.port->nextClean = scripted(fixture.scanID, c.freed, c.withReason);
        const auto result = fixture.call(fixture.withVersion(fixture.version()), *c.host);
        ASSERT_NE(result.payload(), nullptr) << c.name;
        const auto reference = scripted(fixture.scanID, c.freed, c.withReason);
        std::vector<std::string> lines{cleanSummary(reference, SizeFormat::sizeText)};
        if (c.withReason) {
            // The reasons stand between the summary and the closing lines.
            lines.push_back(*reasonsText(reference, "Sparrowick"));
        }
        lines.insert(lines.end(), c.expectedTail.begin(), c.expectedTail.end());
        std::string expected;
        for (const auto& line : lines) {
            // The newline goes before every line but the first, so the text does not end with one.
            expected.append(expected.empty() ? "" : "\n").append(line);
        }
        EXPECT_EQ(*cleanUpOutput(result).outline, expected) << c.name;
        EXPECT_EQ(fixture.diskSpace->reads(), c.diskReads) << c.name;
    }
}

// An update is not reported as freed space: the leaf holds 120 MB, yet freed_bytes is 0, the
// summary names no size and the disk is not read.
TEST(CleanUpHandlerTests, UpdatesAndResetsSayWhatTheyDid) {
    Fixture fixture;
    const auto updates = fixture.engine->storeScan(FakeCleaningEngine::TreeBuilder(CleanupTreeKind::uninstaller)
                                                       .category(C::appUpdates, "App Updates")
                                                       .row("zoom", "Zoom")
                                                       .leaf("z1", 120'000'000, true)
                                                       .build());
    // Asked from the engine directly, as fixture.version() would give the version of the trash
    // scan.
    const auto version = fixture.engine->selection(updates)->version;
    const auto result = fixture.call(R"({"scan_id":")" + updates + R"(","selection_version":")" + version + R"("})");
    ASSERT_NE(result.payload(), nullptr);
    const auto& out = cleanUpOutput(result);
    EXPECT_EQ(out.summary, "Updated.");
    EXPECT_EQ(*out.structured->objectValue()->find("freed_bytes"), CapabilityJSON(0));
    EXPECT_EQ(*out.outline, "Updated (scan " + updates + ").\n  \u2022 App Updates \u2014 updated");
    EXPECT_EQ(fixture.diskSpace->reads(), 0);
}

// Checks that a long selection is cut to fit the budget while the opening line and the closing
// rule stay.
TEST(CleanUpHandlerTests, SelectionTextKeepsTheRoomOfTheCodePrefix) {
    Fixture fixture;
    auto builder = FakeCleaningEngine::TreeBuilder(CleanupTreeKind::junk).category(C::trashBins, "Trash");
    for (int index = 0; index < 2000; ++index) {
        // 2000 rows cannot fit: 8172 bytes leave about 4 per row, fewer than the 5 characters of
        // "Row 0" alone.
        builder.row("r" + std::to_string(index), "Row " + std::to_string(index))
            .leaf("l" + std::to_string(index), 1000, true);
    }
    const auto big = fixture.engine->storeScan(builder.build());
    // Copied rather than bound to a reference, since the result it points into is a temporary that
    // ends with this statement.
    const auto shown = current(fixture.call(R"({"scan_id":")" + big + R"("})"));
    // 20 bytes of the 8192 stay free for the code prefix, so the text may take 8172 at most.
    EXPECT_LE(shown.outline->size(), 8192u - 20u);
    EXPECT_TRUE(shown.outline->starts_with(std::string(Texts::selectionChangedLead) + "\n"));
    EXPECT_TRUE(shown.outline->ends_with("\n\n" + Texts::selectionChangedRule(big, selectionVersionOf(shown))));
    // The cut applies to the text alone; the structured output still lists each row.
    EXPECT_EQ(shown.structured->objectValue()
                  ->find("categories")
                  ->arrayValue()
                  ->front()
                  .objectValue()
                  ->find("children")
                  ->arrayValue()
                  ->size(),
              2000u);

    // A budget below the prefix still answers the text without rows.
    const auto tiny =
        CleanupHostProfile(CapabilityHost::rSkill, CleanupToolNames::bare, CleanupHostProfile::Confirmation::hostAsks(),
                           std::nullopt, 10, SizeFormat::sizeText, true, nullptr, std::nullopt, std::nullopt, nullptr);
    const auto small = current(fixture.call(R"({"scan_id":")" + big + R"("})", tiny));
    // The text may exceed so small a budget, because the fixed parts are kept and the rows are
    // what gives way.
    EXPECT_GT(small.outline->size(), 10u);
    EXPECT_EQ(small.outline->find("Row 0"), std::string::npos);
}

} // namespace
