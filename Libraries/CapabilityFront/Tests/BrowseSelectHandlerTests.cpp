/*
 * Runs the browse and select handlers against a fake cleaning engine and checks what they answer:
 * a text outline, a summary and a structured JSON document, or a failure. A scan is usually stored
 * in the engine first, and the id it returns goes into the JSON arguments of later calls. Engine,
 * run ledger and clock are shared within a fixture, so a selection changed or a step recorded
 * earlier is seen by later calls. Several answers are compared with golden files, which need the
 * fixed start time and run id to stay the same from run to run.
 */
#include "CleanupFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/Cleanup/BrowseScanHandler.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>
#include <CapabilityFront/Cleanup/SelectItemsHandler.hpp>
#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>

#include <AgentAbilitiesCore/Definitions/BrowseScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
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

const CapabilityInvocation invocation{
    Platform::Foundation::UUID(), CapabilityID::browseScan, {}, CapabilityCaller::rSkill};
const Date start = Date::fromTimeIntervalSince1970(1'800'000'000);

CapabilityArguments arguments(const std::string& json) {
    CapabilityArgumentMap map;
    const auto read = Platform::Foundation::JSONReader::read(json);
    // The object is dereferenced without a check, so the text passed in has to be a JSON object.
    // The parsed value has a name of its own so that it outlives the loop over its members.
    for (const auto& [key, value] : *read.objectValue()) {
        map.emplace(key, value);
    }
    return CapabilityArgumentsAccess::make(std::move(map));
}

// A host whose confirmation is of the card kind. The tests set it against the default rSkill
// profile to show that the confirmation block and the clean_up step then drop out of the answer.
const CleanupHostProfile& cardHost() {
    static const auto profile = CleanupHostProfile(
        CapabilityHost::rSkill, CleanupToolNames::bare, CleanupHostProfile::Confirmation::card(nullptr), std::nullopt,
        8192, SizeFormat::sizeText, true, nullptr, std::nullopt, std::nullopt, nullptr);
    return profile;
}

// Row r0 holds leaf l0, r1 holds l1 and so on, ticked from the start, with sizes 1000, 1001 and
// up. The default two rows add up to 2001 bytes, which the answers show as "2 KB"; one row alone
// shows as "1 KB".
FakeCleaningEngine::Tree junkTree(int rows = 2) {
    auto builder = FakeCleaningEngine::TreeBuilder(CleanupTreeKind::junk).category(C::systemJunk, "System Junk");
    for (int index = 0; index < rows; ++index) {
        const auto id = std::to_string(index);
        builder.row("r" + id, "Cache " + id, {.iconKey = "user_cache_files"}).leaf("l" + id, 1000 + index, true);
    }
    return builder.build();
}

// Each call builds a new handler, so whatever carries over between calls lives behind these shared
// pointers. The engine's time is fixed at the start date and only the select handler reads the
// adjustable clock, so moving the clock forward ages the scan.
struct Fixture {
    std::shared_ptr<FakeCleaningEngine> engine =
        std::make_shared<FakeCleaningEngine>(FakeCleaningEngine::Configuration{.now = [] { return start; }});
    std::shared_ptr<RunLedger> runLedger = std::make_shared<RunLedger>([] { return std::string("run-1"); });
    std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>>(0);

    [[nodiscard]] CapabilityResult browse(const std::string& json,
                                          const CleanupHostProfile& host = CleanupHostProfile::rSkill()) const {
        return BrowseScanHandler(engine, host, runLedger).handle(invocation, arguments(json), nullptr);
    }
    [[nodiscard]] CapabilityResult select(const std::string& json,
                                          const CleanupHostProfile& host = CleanupHostProfile::rSkill()) const {
        return SelectItemsHandler(engine, host, runLedger,
                                  [clock = clock] { return start.addingTimeInterval(clock->load()); })
            .handle(invocation, arguments(json), nullptr);
    }
};

// Returns a reference into the result's payload, so the result has to outlive its use. Callers
// name the result first, copy the output, or finish within one expression.
const CleanupToolOutput& browseOutput(const CapabilityResult& result) {
    EXPECT_NE(result.payload(), nullptr) << (result.failure() ? result.failure()->message() : "");
    return std::get<CleanupToolOutput>(result.payload()->value());
}

const Platform::Foundation::JSONObject& document(const CapabilityResult& result) {
    return *browseOutput(result).structured->objectValue();
}

std::string pretty(const CapabilityJSON& json) {
    // Sorted keys make the text independent of the order in which members were added, so it can be
    // compared with a golden file as a plain string.
    return Platform::Foundation::JSONWriter::write(json, {.prettyPrinted = true, .sortedKeys = true}) + "\n";
}

// The extra text is pasted in before the closing brace and has to bring its own leading comma: id
// s with ,"as_table":true gives {"scan_id":"s","as_table":true}. Nothing is escaped.
std::string scanArgument(const std::string& scanID, const std::string& more = "") {
    return R"({"scan_id":")" + scanID + "\"" + more + "}";
}

TEST(BrowseScanHandlerTests, LevelsAnswerTheirTextCardAndDocument) {
    Fixture fixture;
    EXPECT_EQ(*fixture.browse("{}").failure(), CapabilityFailure::invalidInput("scan_id", "required"));
    // The missing argument is refused before the engine is asked anything.
    EXPECT_TRUE(fixture.engine->calls().empty());

    const auto id = fixture.engine->storeScan(junkTree());
    EXPECT_EQ(*fixture.browse(scanArgument(id, R"(,"node_id":"nope")")).failure(), CapabilityFailure::unknownNode());

    // A junk category is a host-card candidate only at the top or with an icon key; this one shows its table.
    fixture.runLedger->record(id, RunLedger::Step{2, 3}, std::nullopt);
    const auto category = fixture.browse(scanArgument(id, R"(,"node_id":"system_junk")"));
    const auto& out = browseOutput(category);
    EXPECT_EQ(out.summary, "System Junk: 2 rows.");
    EXPECT_EQ(*out.outline + "\n", CleanupFixtures::golden("skill_browse_category.txt", *out.outline + "\n"));
    EXPECT_EQ(pretty(*out.structured), CleanupFixtures::golden("skill_level_category.json", pretty(*out.structured)));
    // Step{2, 3} comes out as index 2 of count 3, and the run id is the one the fixture's ledger
    // generates.
    EXPECT_EQ(*document(category).find("step"),
              Platform::Foundation::JSONReader::read(R"({"count":3,"index":2,"run_id":"run-1"})"));

    // The top of a junk scan shows on the host's card, unless a table is asked for.
    const auto top = fixture.browse(scanArgument(id));
    EXPECT_TRUE(browseOutput(top).outline->starts_with(std::string(ScanTool::Texts::hostCardFactNotice) + "\n"));
    const auto table = fixture.browse(scanArgument(id, R"(,"as_table":true)"));
    EXPECT_TRUE(browseOutput(table).outline->starts_with(std::string(ScanTool::Texts::noCardNotice) + "\n<display>\n"));
    EXPECT_EQ(*document(table).find("presentation"), CapabilityJSON("table"));
    EXPECT_EQ(pretty(*browseOutput(table).structured),
              CleanupFixtures::golden("skill_level_top_table.json", pretty(*browseOutput(table).structured)));
    // The presentation key marks an answer where a table was asked for; the card answer for the
    // same level goes without it.
    EXPECT_FALSE(document(top).contains("presentation"));
}

TEST(BrowseScanHandlerTests, ConfirmationFollowsOnlyAHostThatAsks) {
    Fixture fixture;
    const auto id = fixture.engine->storeScan(junkTree());
    fixture.engine->setOpenApps({"Slack"});
    const auto asks = browseOutput(fixture.browse(scanArgument(id, R"(,"node_id":"system_junk")")));
    // Read from the engine after the browse, so the match below shows that the printed clean step
    // carries the version of the current selection.
    const auto version = fixture.engine->selection(id)->version;
    EXPECT_NE(asks.outline->find("\n" + ScanTool::Texts::cleanStep(CleanupToolNames::bare, version) + "\n"),
              std::string::npos);
    EXPECT_TRUE(asks.outline->ends_with("\nOpen apps: \"Slack\"."));

    const auto card = fixture.browse(scanArgument(id, R"(,"node_id":"system_junk")"), cardHost());
    // Same scan, same node and Slack still open: only the host profile differs from the call
    // above.
    EXPECT_EQ(browseOutput(card).outline->find("clean_up"), std::string::npos);
    EXPECT_EQ(browseOutput(card).outline->find("Open apps"), std::string::npos);
    EXPECT_FALSE(document(card).contains("confirmation"));
    EXPECT_FALSE(document(card).contains("step"));
}

TEST(BrowseScanHandlerTests, LookOnlyAndEmptyLevels) {
    Fixture fixture;
    // These cases pass hand-built levels straight to browseText, so no scan is stored and the
    // handler can do without a run ledger.
    const BrowseScanHandler handler(fixture.engine, CleanupHostProfile::rSkill(), nullptr);
    CleanupTreeLevel level;
    level.scanID = "s";
    level.isTop = true;
    level.scanned = {C::systemJunk};
    level.node = CleanupFixtures::parent(
        "top", "Scan", CleanupTreeNode::Level::category,
        {CleanupFixtures::parent("system_junk", "System Junk", CleanupTreeNode::Level::category, {})});
    const auto outline = modelText(level, SizeFormat::sizeText, CleanupToolNames::bare);
    // The only category has no children, so nothing was found. The notice goes in front of the
    // usual outline and does not replace it.
    EXPECT_EQ(handler.browseText(level, std::nullopt, false, std::nullopt),
              std::string(ScanTool::Texts::nothingFoundNotice) + "\n" + outline);

    level.isLookOnly = true;
    ResultSchemaV2::ConfirmationBlock block;
    block.selectionVersion = "v1";
    // Look-only takes precedence: although a confirmation block with version v1 is passed in and
    // the category is still empty, the text has neither a clean step nor the nothing-found notice.
    // The outline is built again because the flag on the level has changed since the first one.
    EXPECT_EQ(handler.browseText(level, 3, false, block),
              BrowseScanTool::Texts::lookOnlyLevelNotice(CleanupToolNames::bare) + "\n" +
                  modelText(level, SizeFormat::sizeText, CleanupToolNames::bare));
}

TEST(BrowseScanHandlerTests, LongCrumbTitlesAreCutOnlyWhenRowsAreLimited) {
    Fixture fixture;
    const BrowseScanHandler handler(fixture.engine, CleanupHostProfile::rSkill(), nullptr);
    CleanupTreeLevel level;
    level.scanID = "s";
    level.scanned = {C::duplicates};
    level.node = CleanupFixtures::row("leaf", 10);
    // The three titles cover the rule for cutting. A category title stays whole even at 81
    // characters, a row title of 80 just fits, and a row title of 81 is cut to 79 plus an
    // ellipsis, 80 characters in all.
    level.breadcrumb = {{"c", std::string(81, 'c'), CleanupTreeNode::Level::category},
                        {"a", std::string(80, 'a'), CleanupTreeNode::Level::row},
                        {"b", std::string(81, 'b'), CleanupTreeNode::Level::row}};
    // A limit of 0 rows still counts as a limit, unlike nullopt below, where the 81-character row
    // title is kept.
    const auto limited = handler.browseText(level, 0, false, std::nullopt);
    EXPECT_NE(limited.find(std::string(81, 'c')), std::string::npos);
    EXPECT_NE(limited.find(std::string(80, 'a')), std::string::npos);
    EXPECT_NE(limited.find(std::string(79, 'b') + "\u2026"), std::string::npos);
    EXPECT_NE(handler.browseText(level, std::nullopt, false, std::nullopt).find(std::string(81, 'b')),
              std::string::npos);
}

TEST(BrowseScanHandlerTests, LargeLevelsFitTheBudgetWhileTheDocumentKeepsEveryRow) {
    Fixture fixture;
    const auto id = fixture.engine->storeScan(junkTree(5000));
    const auto result = fixture.browse(scanArgument(id, R"(,"node_id":"system_junk","as_table":true)"));
    const auto& out = browseOutput(result);
    EXPECT_EQ(out.summary, "System Junk: 5000 rows.");
    // The size limit applies to the outline alone: it keeps the first rows and drops later ones
    // such as r4999, while the structured document still holds all 5000 children.
    EXPECT_LE(out.outline->size(), 8192u);
    EXPECT_NE(out.outline->find("node_id r0"), std::string::npos);
    EXPECT_EQ(out.outline->find("node_id r4999"), std::string::npos);
    EXPECT_EQ(document(result).find("node")->objectValue()->find("children")->arrayValue()->size(), 5000u);
}

TEST(SelectItemsHandlerTests, ArgumentsChooseTheChange) {
    Fixture fixture;
    const auto id = fixture.engine->storeScan(junkTree());
    const auto alone = CapabilityFailure::invalidInput("recommended", "goes alone, without select or deselect");
    EXPECT_EQ(*fixture.select(scanArgument(id, R"(,"recommended":true,"select":["r0"])")).failure(), alone);
    // An empty select list does not hide the deselect list next to it, so the request is refused
    // like the one above.
    EXPECT_EQ(*fixture.select(scanArgument(id, R"(,"recommended":true,"select":[],"deselect":["r0"])")).failure(),
              alone);
    // A false value is no request for the recommended set, so no change is left and the message
    // asks for a node_id instead.
    EXPECT_EQ(*fixture.select(scanArgument(id, R"(,"recommended":false)")).failure(),
              CapabilityFailure::invalidInput("select", "name at least one node_id"));
    EXPECT_EQ(*fixture.select("{}").failure(), CapabilityFailure::invalidInput("scan_id", "required"));
    EXPECT_TRUE(fixture.engine->calls().empty());

    const auto deselected = fixture.select(scanArgument(id, R"(,"deselect":["r0"])"));
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(fixture.engine->calls().front(), (FakeCleaningEngine::Call{Operation::select, id}));
    EXPECT_EQ(fixture.engine->tickedLeaves(id), (std::set<std::string>{"l1"}));
    // Unticking r0 leaves l1 with 1001 of the 2001 bytes, hence 1 KB of 2 KB.
    EXPECT_NE(browseOutput(deselected).outline->find("\nSelection updated: 1 KB selected of 2 KB.\n"),
              std::string::npos);
    EXPECT_EQ(browseOutput(deselected).summary, "Scan " + id + ": 2 KB found, 1 KB selected.");

    ASSERT_NE(fixture.select(scanArgument(id, R"(,"recommended":true)")).payload(), nullptr);
    EXPECT_EQ(fixture.engine->tickedLeaves(id), (std::set<std::string>{"l0", "l1"}));
    // Open apps are asked for after the selection has changed, as the last engine call of the
    // request.
    EXPECT_EQ(fixture.engine->calls().back().operation, Operation::openApps);
}

TEST(SelectItemsHandlerTests, TheChangedScanWithItsBlockStepAndAge) {
    Fixture fixture;
    const auto id = fixture.engine->storeScan(junkTree());
    fixture.runLedger->record(id, RunLedger::Step{1, 2}, std::nullopt);
    const auto result = fixture.select(scanArgument(id, R"(,"deselect":["r1"])"));
    const auto& out = browseOutput(result);
    EXPECT_EQ(*out.outline + "\n", CleanupFixtures::golden("skill_select_answer.txt", *out.outline + "\n"));
    EXPECT_EQ(pretty(*out.structured),
              CleanupFixtures::golden("skill_select_deselected.json", pretty(*out.structured)));
    EXPECT_EQ(*document(result).find("step"),
              Platform::Foundation::JSONReader::read(R"({"count":2,"index":1,"run_id":"run-1"})"));

    // Ticks r1 again, so both rows are selected once more before the ages are checked below.
    const auto card = fixture.select(scanArgument(id, R"(,"select":["r1"])"), cardHost());
    EXPECT_FALSE(document(card).contains("confirmation"));
    EXPECT_EQ(browseOutput(card).outline->find("selection_version"), std::string::npos);

    // Seconds since the scan become whole minutes, rounded down: 59 gives 0 and 125 gives 2. A
    // clock 30 seconds behind the scan gives 0, not a negative age.
    for (const auto& [seconds, minutes] : std::vector<std::pair<double, int>>{{59, 0}, {125, 2}, {-30, 0}}) {
        *fixture.clock = seconds;
        // Row r0 is already ticked, so repeating the call leaves the ticks as they are and only
        // the age can differ between rounds.
        EXPECT_EQ(*document(fixture.select(scanArgument(id, R"(,"select":["r0"])"))).find("scanned_minutes_ago"),
                  CapabilityJSON(minutes))
            << seconds;
    }
}

} // namespace
