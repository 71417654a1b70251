/*
 * Checks the plain texts that describe a cleanup level, a scan and a clean, and the outputs that
 * pair those texts with documents. Two helpers build reports from the shared fixture trees, and
 * the expected pages are put together from chatSummary and modelLine, so these tests pin the
 * layout and not the wording of a row. The last test follows a selection output through
 * CapabilityResponse to the final text, where the page comes first and the JSON after it.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/Cleanup/CleanupPageTexts.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using namespace CleanupFixtures;

namespace {

// The two counts are taken as given and not worked out from the children, so a test can describe a
// page that shows 2 of 5 rows without building five rows.
CleanupLevelReport topLevel(std::vector<CleanupTreeNode> children, std::int64_t returned, std::int64_t inView) {
    CleanupLevelReport report;
    report.tree = CleanupTreeKind::junk;
    report.level.scanID = "4f2c";
    report.level.isTop = true;
    report.level.node = parent("top", "Top", Level::category, std::move(children));
    report.page.returned = returned;
    report.page.totalInView = inView;
    return report;
}

// The totals are fixed at 300 and 120 bytes whatever the categories add up to. A summary that
// shows these numbers was therefore read from the totals, not summed from the tree: the caches and
// logs used below come to just 65 bytes. The row data stays empty unless a test fills it.
CleanupScanReport scanReport(std::vector<CleanupTreeNode> categories) {
    CleanupScanReport report;
    report.tree = CleanupTreeKind::junk;
    report.scan.scanID = "4f2c";
    report.scan.categories = std::move(categories);
    report.totals.found.bytes = 300;
    report.totals.selected.bytes = 120;
    return report;
}

} // namespace

TEST(CleanupPageTexts, LevelSummaryLines) {
    EXPECT_EQ(chatSummary(topLevel({}, 0, 0)), "scan_cleanup 4f2c, categories: 0 of 0 rows.");
    EXPECT_EQ(chatSummary(topLevel({row("a", 1)}, 1, 1)), "scan_cleanup 4f2c, categories: 1 of 1 rows.");

    // Turns the top-level report into one for a nested row. The tree kind picks the tool name, and
    // the path replaces the word "categories". The category title stands bare, while the row
    // titles are quoted, with their quotes and angle brackets escaped.
    auto inner = topLevel({}, 2, 5);
    inner.tree = CleanupTreeKind::heapView;
    inner.level.isTop = false;
    inner.level.breadcrumb = {{"c", "Duplicates", Level::category}, {"r", "My \"Docs\"", Level::row}};
    inner.level.node = row("n", 3);
    inner.level.node.title = "Copies <2>";
    EXPECT_EQ(chatSummary(inner),
              "scan_heap_view 4f2c, Duplicates › \"My \\\"Docs\\\"\" › \"Copies \\<2\\>\": 2 of 5 rows.");
}

TEST(CleanupPageTexts, LevelPageListsTheNodesChildren) {
    const auto report = topLevel({row("a", 10, Mark::selected), row("b", 20)}, 2, 2);
    EXPECT_EQ(chatPage(report, sizes), chatSummary(report) + "\n" + modelLine(row("a", 10, Mark::selected), "", sizes) +
                                           "\n" + modelLine(row("b", 20), "", sizes));
    // With no children the page is the summary alone, without a trailing line break.
    const auto empty = topLevel({}, 0, 0);
    EXPECT_EQ(chatPage(empty, sizes), chatSummary(empty));
}

TEST(CleanupPageTexts, ScanPageListsKeyedRowsAndCountsTheRest) {
    const auto caches = parent("caches", "Caches", Level::category, {row("a", 10), row("b", 20), row("c", 30)});
    const auto logs = parent("logs", "Logs", Level::category, {row("d", 5)});
    auto report = scanReport({caches, logs});
    EXPECT_EQ(chatSummary(report, sizes), "scan_cleanup 4f2c: 300 B found, 120 B selected.");

    // With no row data at all, nothing is held back: each row is listed, indented by two spaces
    // under its category.
    const auto all = chatPage(report, sizes);
    EXPECT_EQ(all, "scan_cleanup 4f2c: 300 B found, 120 B selected.\n" + modelLine(caches, "", sizes) + "\n" +
                       modelLine(row("a", 10), "  ", sizes) + "\n" + modelLine(row("b", 20), "  ", sizes) + "\n" +
                       modelLine(row("c", 30), "  ", sizes) + "\n" + modelLine(logs, "", sizes) + "\n" +
                       modelLine(row("d", 5), "  ", sizes));
    EXPECT_EQ(all.find("not listed"), std::string::npos);

    // Once there is row data, a row is listed only if its data has a key. "b" has one, "a" has an
    // entry without a key and "c" has no entry, so a and c are counted: 2 rows, 10 + 30 = 40 B.
    // The logs category has no entry either and still gets its line; its one row gives the
    // singular "1 row".
    report.rows = {{"caches", keyed("caches")}, {"b", keyed("b")}, {"a", CleanupRowData{}}};
    EXPECT_EQ(chatPage(report, sizes), "scan_cleanup 4f2c: 300 B found, 120 B selected.\n" +
                                           modelLine(caches, "", sizes) + "\n" + modelLine(row("b", 20), "  ", sizes) +
                                           "\n  2 rows not listed — 40 B\n" + modelLine(logs, "", sizes) +
                                           "\n  1 row not listed — 5 B");

    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // Filled in by hand because parent() adds up the children's sizes, and max + max + 1 would
    // overflow a signed 64-bit integer there.
    CleanupTreeNode huge;
    huge.id = "huge";
    huge.title = "Huge";
    huge.level = Level::category;
    huge.size = max;
    huge.hasChildren = true;
    huge.children = {row("x", max), row("y", max), row("z", 1)};
    report.scan.categories = {huge};
    report.rows = {{"huge", keyed("huge")}};
    // The three unlisted sizes exceed the range too, so their sum must stop at the maximum instead
    // of wrapping to a negative number.
    EXPECT_NE(chatPage(report, sizes).find("  3 rows not listed — " + std::to_string(max) + " B"), std::string::npos);
}

TEST(CleanupPageTexts, CleanSummaryLines) {
    CleanupTreeCleanResult result;
    result.freed = 2048;
    EXPECT_EQ(chatCleanSummary(CleanupCleanStatus::partlyCleaned, "4f2c", result, sizes),
              "clean_up 4f2c: partly_cleaned, 2048 B freed.");
    // Without a result there is no freed amount to tell, so the line ends after the status.
    EXPECT_EQ(chatCleanSummary(CleanupCleanStatus::notCleaned, "4f2c", std::nullopt, sizes),
              "clean_up 4f2c: not_cleaned.");
    EXPECT_EQ(chatCleanSummary(CleanupCleanStatus::replaced, "4f2c", std::nullopt, sizes), "clean_up 4f2c: replaced.");
}

TEST(CleanupPageTexts, OutputsPairDocumentsWithTheirTexts) {
    const auto level = topLevel({row("a", 10)}, 1, 1);
    // The level and selection outputs carry a summary and an outline, each equal to what the text
    // functions give for the same report. The clean output below has a summary but no outline.
    const auto levelOutput = chatLevelOutput(level, false, sizes);
    ASSERT_TRUE(levelOutput.has_value());
    EXPECT_EQ(levelOutput->summary, chatSummary(level));
    EXPECT_EQ(levelOutput->outline, chatPage(level, sizes));
    EXPECT_EQ(levelOutput->structured, std::nullopt);
    EXPECT_EQ(levelOutput->result, chatLevelDocument(level, false, sizes));

    const auto clean = chatCleanOutput(CleanupCleanStatus::notCleaned, "4f2c", std::nullopt, {}, std::nullopt,
                                       std::nullopt, std::nullopt, sizes);
    ASSERT_TRUE(clean.has_value());
    EXPECT_EQ(clean->summary, "clean_up 4f2c: not_cleaned.");
    EXPECT_EQ(clean->outline, std::nullopt);

    CleanupSelectionReport selection;
    selection.report = scanReport({parent("caches", "Caches", Level::category, {row("a", 10)})});
    const auto selected = chatSelectionOutput(selection, {}, sizes);
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->summary, chatSummary(selection.report, sizes));
    EXPECT_EQ(selected->outline, chatPage(selection.report, sizes));
}

TEST(CleanupPageTexts, InAppAnswerIsThePageThenTheCompactDocument) {
    auto selection = CleanupSelectionReport{};
    selection.report = scanReport({parent("caches", "Caches", Level::category, {row("a", 10)})});
    selection.report.scan.scannedAt = Platform::Foundation::Date::fromTimeIntervalSince1970(1'715'430'600);
    const auto output = chatSelectionOutput(selection, {}, sizes);
    ASSERT_TRUE(output.has_value());
    // The answer gets a fixed present time, so the age doesn't depend on the clock. 330 seconds
    // are 5.5 minutes, and the JSON must say 5: the part minute is dropped.
    const auto now = Platform::Foundation::Date::fromTimeIntervalSince1970(1'715'430'600 + 330);
    const CapabilityResponse response(CapabilityResult::success(CapabilityPayload(*output)), CapabilityHost::inAppChat,
                                      now);
    const auto text = response.text();
    const std::string lead = chatPage(selection.report, sizes) + "\n\n";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the page and a blank line. It must stop the test on failure, since the next
    // line cuts off exactly that many characters.
    ASSERT_EQ(text.rfind(lead, 0), 0U) << text;
    const auto json = text.substr(lead.size());
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_NE(json.find("\"scannedMinutesAgo\":5"), std::string::npos) << json;
    // The document is written again from the structured value; keys must be sorted here as well,
    // or the same content could come out in another order.
    Platform::Foundation::JSONEncodingOptions options;
    options.sortedKeys = true;
    EXPECT_EQ(json, Platform::Foundation::JSONWriter::write(response.structured(), options));
}
