/*
 * Measures how long it takes to turn a scan far larger than the byte budget into an answer text
 * that fits it. Synthetic trees are built from generated rows before each timed loop, so the
 * figures cover the text work and not the making of the input. Each budgeted benchmark is paired
 * with a baseline that renders the whole text from the same input and cuts it afterwards, so the
 * two figures of a pair can be compared directly.
 */
#include <CapabilityFront/Cleanup/BrowseScanHandler.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupScanSummary.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>
#include <CapabilityFront/Cleanup/SkillHostScanAnswer.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace CapabilityFront;
using Mark = CleanupTreeNode::Mark;
using Platform::Foundation::Date;

// A fixed instant instead of the real clock, so the scan's age of 300 seconds is the same in every
// run.
const Date now = Date::fromTimeIntervalSince1970(1'767'225'600);

// The category is part of the id, so rows with the same index in different categories stay
// distinct, such as c0-row-7 and c1-row-7.
CleanupTreeNode row(int category, int index) {
    CleanupTreeNode row;
    row.id = "c" + std::to_string(category) + "-row-" + std::to_string(index);
    row.title = "Cache folder of app " + std::to_string(index);
    // Every third row is selected, index 0 included, which makes 1,667 of 5,000. That mixture is
    // why largeScan marks its categories as mixed.
    row.mark = index % 3 == 0 ? Mark::selected : Mark::deselected;
    row.size = 1'000'000 + index;
    row.selectedSize = row.mark == Mark::selected ? row.size : 0;
    row.itemCount = 3;
    return row;
}

/// Five junk categories of 5,000 rows each.
CleanupTreeScan largeScan() {
    CleanupTreeScan scan;
    scan.scanID = "bench-scan";
    scan.scannedAt = now.addingTimeInterval(-300);
    scan.scanned = {AgentAbilitiesCore::CleanupTreeCategory::systemJunk};
    for (int category = 0; category < 5; ++category) {
        CleanupTreeNode node;
        node.id = "category-" + std::to_string(category);
        node.title = "Category " + std::to_string(category);
        node.level = CleanupTreeNode::Level::category;
        node.hasChildren = true;
        node.mark = Mark::mixed;
        for (int index = 0; index < 5000; ++index) {
            node.children.push_back(row(category, index));
            // The totals are summed from the rows so that a category agrees with its children:
            // 5,000 rows add 5,012,497,500 bytes and 15,000 items. The 3 added per row has to
            // match the itemCount set in row.
            node.size += node.children.back().size;
            node.selectedSize += node.children.back().selectedSize;
            node.itemCount += 3;
        }
        scan.categories.push_back(std::move(node));
    }
    return scan;
}

ScanAnswerContext context() {
    ScanAnswerContext context;
    context.selectionVersion = "v1";
    // A plain pointer to an object this function does not own, so the facts have to outlive the
    // returned context.
    context.facts = &AgentAbilitiesCore::ScanTool::Facts::rSkill();
    return context;
}

/// The scan answer of 25,000 rows cut to the skill host's 8,192 bytes.
void BM_ScanAnswerWithinBudget(benchmark::State& state) {
    const auto scan = largeScan();
    const auto& host = CleanupHostProfile::rSkill();
    const auto answerContext = context();
    for (auto _ : state) {
        auto text = scanAnswerText(scan, now, host, answerContext);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ScanAnswerWithinBudget)->Unit(benchmark::kMillisecond);

/// Baseline: the whole outline of every row, rendered once and cut at the budget's byte.
void BM_WholeOutlineCutAtBudget(benchmark::State& state) {
    const auto scan = largeScan();
    const auto& host = CleanupHostProfile::rSkill();
    for (auto _ : state) {
        auto text = modelSummary(scan, host.sizes(), now, host.toolNames(), "v1",
                                 &AgentAbilitiesCore::ScanTool::Facts::rSkill(), false, true);
        // The smaller length is taken because resize would pad a text shorter than the budget with
        // null characters.
        text.resize(std::min<std::size_t>(text.size(), CleanupHostProfile::rSkillTextBudget));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WholeOutlineCutAtBudget)->Unit(benchmark::kMillisecond);

/// One level of 5,000 rows.
CleanupTreeLevel largeLevel() {
    CleanupTreeLevel level;
    level.scanID = "bench-scan";
    level.scanned = {AgentAbilitiesCore::CleanupTreeCategory::duplicates};
    level.breadcrumb = {{"duplicates", "Duplicates", CleanupTreeNode::Level::category}};
    // Only the first of the five categories is kept, so the level holds the rows c0-row-0 to
    // c0-row-4999.
    level.node = largeScan().categories.front();
    return level;
}

/// The browse text of a 5,000-row level cut to the skill host's 8,192 bytes, card table included.
void BM_BrowseTextWithinBudget(benchmark::State& state) {
    const auto level = largeLevel();
    const BrowseScanHandler handler(nullptr, CleanupHostProfile::rSkill(), nullptr);
    for (auto _ : state) {
        auto text = handler.outline(level, true, std::nullopt);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_BrowseTextWithinBudget)->Unit(benchmark::kMillisecond);

/// Baseline: the listing of all 5,000 rows, rendered once and cut at the budget's byte.
void BM_WholeLevelListingCutAtBudget(benchmark::State& state) {
    const auto level = largeLevel();
    const auto& host = CleanupHostProfile::rSkill();
    for (auto _ : state) {
        auto text = modelText(level, host.sizes(), host.toolNames());
        // The cut comes after the rendering, so the cost of all 5,000 rows is paid however small
        // the budget is.
        text.resize(std::min<std::size_t>(text.size(), CleanupHostProfile::rSkillTextBudget));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WholeLevelListingCutAtBudget)->Unit(benchmark::kMillisecond);

} // namespace
