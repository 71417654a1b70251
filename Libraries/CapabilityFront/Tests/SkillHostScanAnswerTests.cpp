/*
 * Checks the text answer that follows a cleanup scan, along with the confirmation block and the
 * result document made from such a scan. Small builders put together scans with a fixed id and
 * age, and scanAnswerText turns a scan, a time, a host profile and a context into text, which is
 * compared with golden texts or searched for single phrases. The profile decides much of the
 * outcome: the size budget, the notes given and whether a confirmation block is made. The block
 * test also needs a fake engine, whose stored selection and scripted failure drive the result.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/CleanupTexts.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>
#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/Cleanup/SkillHostScanAnswer.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Definitions/ScanApplicationsTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace CleanupFixtures;
using namespace AgentAbilitiesCore;
using Platform::Foundation::Date;
namespace Categories = CleanupTreeCategories;

const Date answerTime = Date::fromTimeIntervalSince1970(1'800'000'000);

/// The skill host's profile with another budget or without host cards.
CleanupHostProfile skillProfile(std::optional<std::size_t> budget, bool showsHostCards = true) {
    return CleanupHostProfile(CapabilityHost::rSkill, CleanupToolNames::bare,
                              CleanupHostProfile::Confirmation::hostAsks(), std::nullopt, budget, SizeFormat::sizeText,
                              showsHostCards, nullptr, ScanTool::Facts::rSkill(), std::nullopt, nullptr);
}

CleanupTreeNode category(std::string id, std::string title, std::vector<CleanupTreeNode> rows) {
    return parent(std::move(id), std::move(title), Level::category, std::move(rows));
}

CleanupTreeScan answerScan(std::vector<C> scanned, std::vector<CleanupTreeNode> categories) {
    CleanupTreeScan scan;
    scan.scanID = "4f2c";
    scan.scannedAt = answerTime.addingTimeInterval(-125);
    scan.scanned = std::move(scanned);
    scan.categories = std::move(categories);
    return scan;
}

// Found is 300,000,000 + 2,000,000 + 4,000,000,000 = 4,302,000,000 bytes; the logs are deselected,
// which leaves 4,300,000,000 selected. SmallParts expects these sums, so a size changed here must
// be carried over there and to the golden texts.
CleanupTreeScan junkScan() {
    auto models = row("m1", 4'000'000'000, Mark::selected, "local_models");
    models.title = "llama3:70b";
    auto caches = row("u1", 300'000'000, Mark::selected, "user_cache_files");
    caches.title = "Slack";
    auto logs = row("l1", 2'000'000, Mark::deselected, "user_log_files");
    logs.title = "Logs";
    return answerScan({C::systemJunk, C::aiClutter}, {category("system_junk", "System Junk", {caches, logs}),
                                                      category("ai_clutter", "AI Clutter", {models})});
}

ScanAnswerContext fromScan(std::optional<std::string> version = std::nullopt, std::vector<std::string> openApps = {}) {
    ScanAnswerContext context;
    context.selectionVersion = std::move(version);
    context.openApps = std::move(openApps);
    // Only the address is kept, so the facts must outlive the context; a local copy here would
    // leave it dangling.
    context.facts = &ScanTool::Facts::rSkill();
    return context;
}

void expectAnswerGolden(const std::string& name, const std::string& text) {
    EXPECT_EQ(text + "\n", golden(name, text + "\n")) << name;
}

TEST(SkillHostScanAnswerTests, AnswerGoldens) {
    const auto& skill = CleanupHostProfile::rSkill();
    expectAnswerGolden("skill_answer_junk.txt",
                       scanAnswerText(junkScan(), answerTime, skill, fromScan("v7", {"Slack", "Ollama \"Beta\""})));
    expectAnswerGolden("skill_answer_junk_display.txt",
                       scanAnswerText(junkScan(), answerTime, skillProfile(8192, false), fromScan("v7")));

    auto app = row("a1", 900'000'000, Mark::deselected);
    app.title = "Slack";
    auto lookOnly = answerScan({C::uninstaller}, {category("uninstaller", "Uninstaller", {app})});
    lookOnly.filters = CleanupTreeFilters::namedApps({"Slack"}, NamedAppsAction::lookOnly);
    expectAnswerGolden("skill_answer_look_only.txt", scanAnswerText(lookOnly, answerTime, skill, fromScan()));

    auto reset = lookOnly;
    reset.filters.namedAppsAction = NamedAppsAction::reset;
    expectAnswerGolden("skill_answer_nothing_to_reset.txt", scanAnswerText(reset, answerTime, skill, fromScan()));

    auto update = row("z1", 120'000'000, Mark::selected);
    update.title = "Zoom";
    // Here version is set but updateVersion is not, the state in which lacksUpdateVersions is true
    // for a scan of app updates alone.
    update.app = ResultSchemaV2::AppFacts{};
    update.app->version = "5.0";
    const auto updates = answerScan({C::appUpdates}, {category("app_updates", "App Updates", {update})});
    expectAnswerGolden("skill_answer_updates_without_versions.txt",
                       scanAnswerText(updates, answerTime, skill, fromScan("v2")));

    auto emptyCard = answerScan({C::trashBins}, {category("trash_bins", "Trash", {})});
    // Finder is passed as open although the category has no rows, and the answer must still not
    // list open apps.
    auto withNote = fromScan(std::nullopt, {"Finder"});
    withNote.note = "Sparrowick has no Full Disk Access. Say so.";
    const auto noted = scanAnswerText(emptyCard, answerTime, skill, withNote);
    expectAnswerGolden("skill_answer_note_empty_card.txt", noted);
    EXPECT_EQ(noted.find("Open apps"), std::string::npos);
}

TEST(SkillHostScanAnswerTests, LookOnlyNamesTheHostsToolTexts) {
    auto lookOnly = answerScan({C::uninstaller}, {category("uninstaller", "Uninstaller", {row("a1", 9)})});
    lookOnly.filters = CleanupTreeFilters::namedApps({"Slack"}, NamedAppsAction::lookOnly);
    const auto chat = CleanupHostProfile::inAppChat(nullptr, CleanupToolNames::bare, nullptr, std::nullopt,
                                                    SizeFormat::sizeText, nullptr);
    const auto skillText = scanAnswerText(lookOnly, answerTime, CleanupHostProfile::rSkill(), fromScan());
    const auto chatText = scanAnswerText(lookOnly, answerTime, chat, fromScan());
    EXPECT_TRUE(skillText.starts_with(
        ScanApplicationsTool::Texts::lookOnlyNotice(CleanupToolNames::bare, ToolHost::rSkill) + "\n"));
    EXPECT_TRUE(chatText.starts_with(
        ScanApplicationsTool::Texts::lookOnlyNotice(CleanupToolNames::bare, ToolHost::chat) + "\n"));
}

TEST(SkillHostScanAnswerTests, CardHostGetsNoLocalModelsNote) {
    const auto chat = CleanupHostProfile::inAppChat(nullptr, CleanupToolNames::bare, nullptr, std::nullopt,
                                                    SizeFormat::sizeText, nullptr);
    // The same scan is put to both hosts, so the missing note for the chat is due to its profile.
    // The second check gives the first its worth: without it, a note that is never written would
    // pass too.
    EXPECT_EQ(scanAnswerText(junkScan(), answerTime, chat, fromScan()).find(ScanJunkTool::Texts::localModelsNote()),
              std::string::npos);
    EXPECT_NE(scanAnswerText(junkScan(), answerTime, CleanupHostProfile::rSkill(), fromScan())
                  .find(ScanJunkTool::Texts::localModelsNote()),
              std::string::npos);
}

// Ids such as c1r29 name the category and the row, and row() puts the id into the title, so a
// search of the answer text tells whether a row was printed. Sizes rise by one byte per row.
CleanupTreeScan bigScan(int categories, int rowsEach) {
    std::vector<CleanupTreeNode> nodes;
    for (int c = 0; c < categories; ++c) {
        std::vector<CleanupTreeNode> rows;
        rows.reserve(static_cast<std::size_t>(rowsEach));
        for (int r = 0; r < rowsEach; ++r) {
            rows.push_back(row("c" + std::to_string(c) + "r" + std::to_string(r), 1000 + r, Mark::selected));
        }
        nodes.push_back(category("c" + std::to_string(c), "Category " + std::to_string(c), std::move(rows)));
    }
    return answerScan({C::systemJunk}, std::move(nodes));
}

TEST(SkillHostScanAnswerTests, BudgetSearchStaysWithinItsBound) {
    std::vector<std::size_t> asked;
    // The budget is 8192 bytes and the upper bound min(512, 1000) = 512 rows. The fake text takes
    // 10 bytes a row, so 512 rows need 5120 bytes and fit: the search must end at its row bound,
    // not at the budget.
    const auto text = textWithinBudget(8192, std::min<std::size_t>(8192 / 16, 1000), [&](std::size_t rows) {
        asked.push_back(rows);
        return std::string(rows * 10, 'x');
    });
    EXPECT_EQ(asked.front(), 0u);
    EXPECT_LE(*std::ranges::max_element(asked), 512u);
    // One try at zero and a halving search over 1 to 512, at most ten tries, make eleven; a search
    // that goes row by row would fail here.
    EXPECT_LE(asked.size(), 11u);
    EXPECT_EQ(text.size(), 5120u);

    const auto scan = bigScan(1, 1000);
    const auto answer = scanAnswerText(scan, answerTime, CleanupHostProfile::rSkill(), fromScan("v1"));
    EXPECT_LE(answer.size(), 8192u);
    EXPECT_NE(answer.find("more"), std::string::npos);
    EXPECT_NE(answer.find("c0r0"), std::string::npos);
}

TEST(SkillHostScanAnswerTests, TinyBudgetAnswersTheTextOfNoRows) {
    const auto scan = bigScan(2, 30);
    // Ten bytes can't hold even the text without rows, so the budget gives way: the answer is
    // longer than allowed rather than empty or cut off.
    const auto tiny = scanAnswerText(scan, answerTime, skillProfile(10), fromScan());
    EXPECT_GT(tiny.size(), 10u);
    // The expected text is built the other way round, by folding each category to no rows first
    // and then answering without a budget.
    auto none = scan;
    for (auto& node : none.categories) {
        node = limitedToRows(node, 0);
    }
    EXPECT_EQ(tiny, scanAnswerText(none, answerTime, skillProfile(std::nullopt), fromScan()));
    EXPECT_EQ(tiny.find("c0r0"), std::string::npos);
    // Without a budget every row is shown.
    EXPECT_NE(scanAnswerText(scan, answerTime, skillProfile(std::nullopt), fromScan()).find("c1r29"),
              std::string::npos);
}

TEST(SkillHostScanAnswerTests, LimitedRowsFoldTheRestAndCutLongTitles) {
    auto node = category("c", "C", {row("a", 10), row("b", 20, Mark::selected), row("c", 30)});
    node.children[0].title = std::string(85, 'y');
    node.more = CleanupTreeNode::Rest{2, 5, 1};
    const auto limited = limitedToRows(node, 1);
    ASSERT_EQ(limited.children.size(), 1u);
    EXPECT_EQ(limited.children[0].title, std::string(79, 'y') + "\u2026");
    // Rows b and c join the rest: count 2 + 2 = 4, size 5 + 20 + 30 = 55, selected 1 + 20 = 21, as
    // c is not ticked.
    EXPECT_EQ(limited.more, (CleanupTreeNode::Rest{4, 55, 21}));
    EXPECT_EQ(limitedToRows(node, 5).children.size(), 3u);
}

TEST(SkillHostScanAnswerTests, SmallParts) {
    EXPECT_EQ(openAppsLine({"Slack", "Zoom"}), "Open apps: \"Slack\", \"Zoom\".");
    EXPECT_EQ(scanSummaryLine(junkScan(), SizeFormat([](std::int64_t n) { return std::to_string(n); })),
              "Scan 4f2c: 4302000000 found, 4300000000 selected.");

    EXPECT_EQ(foundPartsCount(answerScan({}, {category("a", "A", {}), category("b", "B", {})})), 0);
    // With a single non-empty category its rows are counted: three with a size, the one of size 0
    // left out, plus seven folded make 10. With two such categories the categories are counted
    // instead, hence 2.
    auto one = category("a", "A", {row("1", 1), row("2", 2), row("3", 3), row("4", 0)});
    one.more = CleanupTreeNode::Rest{7, 70, 0};
    EXPECT_EQ(foundPartsCount(answerScan({}, {one, category("b", "B", {})})), 10);
    EXPECT_EQ(foundPartsCount(answerScan({}, {one, one})), 2);

    auto update = row("z", 5);
    update.app = ResultSchemaV2::AppFacts{};
    auto updates = answerScan({C::appUpdates}, {category("u", "U", {update})});
    EXPECT_TRUE(lacksUpdateVersions(updates));
    updates.categories[0].children[0].app->updateVersion = "6.0";
    EXPECT_FALSE(lacksUpdateVersions(updates));
    // The version is removed again below, so only the second scanned category can make the result
    // false.
    updates.scanned = {C::appUpdates, C::uninstaller};
    updates.categories[0].children[0].app->updateVersion.reset();
    EXPECT_FALSE(lacksUpdateVersions(updates));

    // The order is depth first with the parent before its children, so x comes before y, the
    // sibling of its parent.
    const auto tree = category("t", "T", {parent("p", "P", Level::row, {row("x", 1)}), row("y", 1)});
    std::vector<std::string> ids;
    for (const auto* node : flattened(tree)) {
        ids.push_back(node->id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"t", "p", "x", "y"}));
}

TEST(SkillHostScanAnswerTests, ConfirmationBlockOnlyForAHostThatAsks) {
    FakeCleaningEngine engine;
    const auto id = engine.storeScan(FakeCleaningEngine::TreeBuilder(CleanupTreeKind::junk)
                                         .category(C::trashBins, "Trash")
                                         .row("t1", "Trash")
                                         .leaf("f1", 500, true)
                                         .build());
    // A line break in an app name becomes a space and a blank name is dropped, so one of the two
    // entries remains.
    engine.setOpenApps({"Finder\nX", " "});
    const auto scan = *engine.scan(id);
    const auto block = scanConfirmationBlock(scan, engine, CleanupHostProfile::rSkill());
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->scanID, id);
    EXPECT_EQ(block->openApps, (std::vector<std::string>{"Finder X"}));
    // This reads the selection before the failure is scripted below, which would otherwise hit
    // this call instead of the one inside scanConfirmationBlock.
    EXPECT_EQ(block->selectionVersion, engine.selection(id)->version);

    const auto chat = CleanupHostProfile::inAppChat(nullptr, CleanupToolNames::bare, nullptr, std::nullopt,
                                                    SizeFormat::sizeText, nullptr);
    EXPECT_FALSE(scanConfirmationBlock(scan, engine, chat).has_value());

    // Without a selection there is no version to put into the block, so a failed read gives no
    // block at all.
    engine.scriptNext(FakeCleaningEngine::Operation::selection, {CapabilityFailure::busy()});
    EXPECT_FALSE(scanConfirmationBlock(scan, engine, CleanupHostProfile::rSkill()).has_value());

    // Only the marks of the categories are cleared while the rows below keep theirs, so the
    // category marks alone must be enough to withhold the block.
    auto unticked = scan;
    for (auto& node : unticked.categories) {
        node.mark = Mark::deselected;
    }
    EXPECT_FALSE(scanConfirmationBlock(unticked, engine, CleanupHostProfile::rSkill()).has_value());
}

} // namespace

namespace {

TEST(SkillHostScanAnswerTests, DocumentsMarkNamedAppsOnlyForAnUninstall) {
    auto scan = answerScan({C::uninstaller}, {category("uninstaller", "Uninstaller", {row("a1", 9)})});
    scan.filters = CleanupTreeFilters::namedApps({"Slack"}, NamedAppsAction::uninstall);
    EXPECT_EQ(scanDocument(scan, answerTime, {}, std::nullopt, std::nullopt).appFilters,
              ResultSchemaV2::AppFilters{.namedApps = true});
    for (const auto action : {NamedAppsAction::reset, NamedAppsAction::lookOnly}) {
        scan.filters.namedAppsAction = action;
        EXPECT_EQ(scanDocument(scan, answerTime, {}, std::nullopt, std::nullopt).appFilters, std::nullopt);
    }
    scan.filters.namedAppsAction = NamedAppsAction::uninstall;
    // The action is back to uninstall, so the second scanned category is the sole reason for the
    // missing filter.
    scan.scanned = {C::uninstaller, C::appLeftovers};
    EXPECT_EQ(scanDocument(scan, answerTime, {}, std::nullopt, std::nullopt).appFilters, std::nullopt);
    // This clock stands 600 seconds before answerTime, while the scan was taken 125 seconds before
    // it, so the scan lies 475 seconds ahead. The age must then be 0, not negative.
    const auto document =
        scanDocument(scan, answerTime.addingTimeInterval(-600), {}, std::nullopt, RunLedger::Step{1, 2});
    EXPECT_EQ(document.scannedMinutesAgo, 0);
    EXPECT_EQ(document.itemCount, 1);
    EXPECT_EQ(document.step, (RunLedger::Step{1, 2}));
}

} // namespace
