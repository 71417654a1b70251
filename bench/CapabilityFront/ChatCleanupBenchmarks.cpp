#include <CapabilityFront/Cleanup/ChatCleanupDocuments.hpp>
#include <CapabilityFront/Cleanup/CleanupScanSummary.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace CapabilityFront;
using Mark = CleanupTreeNode::Mark;

/// 16 keyed categories sharing 5,000 rows, each row with keyed row data.
CleanupScanReport largeScanReport() {
    CleanupScanReport report;
    report.scan.scanID = "bench-scan";
    report.scan.scannedAt = Platform::Foundation::Date::fromTimeIntervalSince1970(1'767'225'600);
    for (int category = 0; category < 16; ++category) {
        CleanupTreeNode node;
        node.id = "category-" + std::to_string(category);
        node.title = "Category " + std::to_string(category);
        node.level = CleanupTreeNode::Level::category;
        node.hasChildren = true;
        report.scan.categories.push_back(std::move(node));
        CleanupRowData data;
        data.key = "group_" + std::to_string(category);
        data.removal = CleanupRemoval::permanent;
        report.rows[report.scan.categories.back().id] = data;
    }
    for (int index = 0; index < 5000; ++index) {
        CleanupTreeNode row;
        row.id = "row-" + std::to_string(index);
        row.title = "Cache folder of app " + std::to_string(index);
        row.summary = "Files the app rebuilds";
        row.mark = index % 3 == 0 ? Mark::selected : Mark::deselected;
        row.size = 1'000'000 + index;
        row.selectedSize = row.mark == Mark::selected ? row.size : 0;
        row.itemCount = 3;
        CleanupRowData data;
        data.key = "app_" + std::to_string(index % 700);
        data.autoApplies = index % 2 == 0;
        data.removal = CleanupRemoval::trash;
        data.keptByStandard = {CleanupKeptByStandard::languagesInUse};
        report.rows[row.id] = data;
        report.scan.categories[index % 16].children.push_back(std::move(row));
    }
    report.totals.found = {5'000'000'000, 15000};
    return report;
}

void BM_ChatScanDocumentBuiltAndEncoded(benchmark::State& state) {
    const auto report = largeScanReport();
    const AgentAbilitiesCore::SizeFormat sizes{[](std::int64_t bytes) { return std::to_string(bytes) + " bytes"; }};
    const Platform::Foundation::JSONEncoder encoder(
        {.sortedKeys = true, .dateCodingStrategy = Platform::Foundation::DateCodingStrategy::iso8601});
    for (auto _ : state) {
        const auto document = chatScanDocument(report, {}, false, sizes);
        auto text = encoder.encode(document);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ChatScanDocumentBuiltAndEncoded)->Unit(benchmark::kMillisecond);

void BM_ModelLinesAndPreviews(benchmark::State& state) {
    const auto report = largeScanReport();
    const AgentAbilitiesCore::SizeFormat sizes{[](std::int64_t bytes) { return std::to_string(bytes) + " bytes"; }};
    for (auto _ : state) {
        std::size_t length = 0;
        for (const auto& category : report.scan.categories) {
            for (const auto& row : category.children) {
                length += modelLine(row, "  ", sizes).size();
                length += childrenPreview(row, sizes).value_or(std::string()).size();
            }
            length += childrenPreview(category, sizes)->size();
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_ModelLinesAndPreviews)->Unit(benchmark::kMillisecond);

void BM_ModelSummary(benchmark::State& state) {
    auto scan = largeScanReport().scan;
    scan.categories.pop_back();
    for (auto& category : scan.categories) {
        category.iconKey = "system_junk";
        for (auto& row : category.children) {
            row.iconKey = "user_cache_files";
        }
    }
    scan.scanned = {AgentAbilitiesCore::CleanupTreeCategory::systemJunk};
    const AgentAbilitiesCore::SizeFormat sizes{[](std::int64_t bytes) { return std::to_string(bytes) + " bytes"; }};
    const auto now = scan.scannedAt;
    for (auto _ : state) {
        auto text = modelSummary(scan, sizes, now, AgentAbilitiesCore::CleanupToolNames::bare, std::string("v1"),
                                 &AgentAbilitiesCore::ScanTool::Facts::rSkill(), false, true);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ModelSummary)->Unit(benchmark::kMillisecond);

} // namespace
