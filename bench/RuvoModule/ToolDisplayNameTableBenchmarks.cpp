/*
 * Times how a tool's name and arguments become the text shown for it, once as a progress line and
 * once as a title. The progress case builds its table and 22 sample calls before the loop, then
 * asks for one line per call in each pass, with the line state taken from the benchmark's
 * argument. The title case looks up a single name again and again. Both tables are built with the
 * prefix that the sample names carry.
 */
#include <RuvoModule/Cards/ToolDisplayNameTable.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace RuvoModule;
using RuvoDomain::ToolParameters;
using RuvoDomain::ToolParameterValue;

ToolParameterValue text(std::string value) {
    return ToolParameterValue(std::move(value));
}

// Wraps twice: two strings become one value holding an array of two text values. An empty vector
// gives a value with an empty array, not a missing argument.
ToolParameterValue list(std::vector<std::string> values) {
    ToolParameterValue::Array array;
    for (auto& value : values) {
        array.emplace_back(std::move(value));
    }
    return ToolParameterValue(std::move(array));
}

// One call per row of the scan-line rules, the last a capability without a line.
std::vector<std::pair<std::string, ToolParameters>> ruleRows() {
    // Has to stay equal to the prefix the tables below are built with, or the rows would stop
    // being names under it.
    const std::string prefix = "mcp_sparrowick_";
    return {
        {prefix + "get_status", {}},
        {prefix + "get_disk_space", {}},
        {prefix + "scan_applications", {{"categories", list({"leftovers"})}}},
        {prefix + "scan_applications", {{"apps", list({"Safari", "Mail", "Notes"})}}},
        {prefix + "scan_applications", {}},
        {prefix + "list_installed_apps", {}},
        {prefix + "find_folders", {{"names", list({"Projects", "Archive"})}}},
        {prefix + "find_folders", {}},
        {prefix + "scan_heap_view", {{"categories", text("duplicates")}, {"folder", text("Pictures")}}},
        {prefix + "scan_heap_view", {{"categories", text("duplicates")}}},
        {prefix + "scan_heap_view", {{"folder", text("Documents")}}},
        {prefix + "scan_heap_view", {}},
        {prefix + "scan_heap_view", {{"categories", text("similar_images")}}},
        {prefix + "scan_heap_view", {{"categories", text("downloads")}, {"folder", text("Desktop")}}},
        {prefix + "scan_heap_view", {{"categories", text("large_old_files")}, {"folder", text("Desktop")}}},
        {prefix + "scan_heap_view", {{"categories", text("downloads")}}},
        {prefix + "scan_heap_view", {{"categories", text("large_old_files")}}},
        {prefix + "scan_heap_view", {{"categories", text("videos")}}},
        {prefix + "scan_span_view", {{"folder", text("Library\nCaches")}}},
        {prefix + "scan_span_view", {{"title", text("Big stores")}}},
        {prefix + "scan_span_view", {}},
        {prefix + "clean_up", {}},
    };
}

// Runs once per step of every progress event, so the average call must stay well under 2 us.
void BM_ProgressLineOverRuleRows(benchmark::State& state) {
    // Built outside the loop, so its cost isn't part of a call.
    const ToolDisplayNameTable table("mcp_sparrowick_", "sparrowick",
                                     {AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat()});
    const auto rows = ruleRows();
    // The number is taken as it is, so the range registered below has to stay within the
    // enumerators' values.
    const auto lineState = static_cast<ToolDisplayNameTable::LineState>(state.range(0));
    for (auto _ : state) {
        for (const auto& [name, arguments] : rows) {
            benchmark::DoNotOptimize(table.progressLine(name, arguments, lineState));
        }
    }
    // An inverted rate is time divided by count: 1,000 passes over 22 rows are 22,000 calls, and
    // 44 ms spent on them shows as 2 us.
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * rows.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// One run for each of the line states 0, 1 and 2.
BENCHMARK(BM_ProgressLineOverRuleRows)->DenseRange(0, 2);

void BM_TitleReadable(benchmark::State& state) {
    const ToolDisplayNameTable table("mcp_sparrowick_", "sparrowick",
                                     {AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat()});
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.title("mcp_sparrowick_scan_applications"));
    }
}
BENCHMARK(BM_TitleReadable);

} // namespace
