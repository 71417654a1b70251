/*
 * Times the folding of 100,000 prepared journal records into per-folder deltas. The records and
 * the policy are shared by all passes, and the policy's run is opened before the loop and ended
 * after it; each pass makes its own aggregator, ingests every record and finishes it.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/journal/JournalEventAggregator.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
namespace F = JournalEventFlags;

// 100,000 records (writes, renames, deletes, metadata changes) on files spread over 5,000 folders under one root
// that exists on disk, so the repository probes and file sizes are real lookups, folded and finished.
void BM_IngestHundredThousandRecordsOverFiveThousandFolders(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "aggregator-bench-XXXXXX").string();
    const std::string home = ::mkdtemp(pattern.data());
    auto policy = std::make_shared<IndexPathPolicy>(home, std::nullopt, nullptr);
    policy->beginRun({home});
    std::vector<FSEventsJournalRecord> records;
    records.reserve(100'000);
    const std::uint32_t kinds[] = {F::itemCreated | F::itemModified, F::itemModified, F::itemRenamed, F::itemRemoved,
                                   F::itemInodeMetaMod};
    for (std::uint64_t i = 0; i < 100'000; ++i) {
        // Each folder receives 20 records. As 5,000 is a multiple of both 50 and 5, a folder keeps
        // one parent and one kind of event: records 7 and 5,007 both go to p7/d7 as renames, on
        // file-0 and file-2.
        std::string folder = home + "/projects/p" + std::to_string(i % 50) + "/d" + std::to_string(i % 5000);
        records.push_back({folder + "/file-" + std::to_string(i % 7) + ".txt", i + 1, kinds[i % 5]});
    }
    std::size_t deltas = 0;
    for (auto _ : state) {
        // A new aggregator per pass keeps the records of one pass from being folded into the next.
        JournalEventAggregator aggregator({home}, 1'699'984'800, policy, {});
        for (const auto& record : records) {
            aggregator.ingest(record);
        }
        deltas = aggregator.finish().deltas.size();
        benchmark::DoNotOptimize(deltas);
    }
    state.counters["deltas"] = static_cast<double>(deltas);
    policy->endRun();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_IngestHundredThousandRecordsOverFiveThousandFolders)->Unit(benchmark::kMillisecond);

} // namespace
