#include <MailboxGateway/Model/GmailListingCheckpoint.hpp>

#include <benchmark/benchmark.h>

namespace {

/// 5,000 changes into 100,000 stored ids: 2,000 added (half already stored), 1,000 deleted, 2,000 label
/// changes of which a quarter move a message to the trash.
void BM_MergeHistoryDelta(benchmark::State& state) {
    std::vector<std::string> stored;
    stored.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        stored.push_back("18f2a0c3b4" + std::to_string(1'000'000 + i));
    }
    std::vector<std::string> added;
    std::vector<std::string> deleted;
    std::vector<MailboxGateway::GmailHistoryLabelChange> changes;
    for (int i = 0; i < 2'000; ++i) {
        added.push_back(i % 2 ? stored[static_cast<std::size_t>(i * 37)] : "18f2a0c3b5" + std::to_string(i));
        changes.push_back({stored[static_cast<std::size_t>(i * 41 + 7)],
                           i % 4 ? std::vector<std::string>{"STARRED"} : std::vector<std::string>{"TRASH"},
                           {}});
    }
    for (int i = 0; i < 1'000; ++i) {
        deleted.push_back(stored[static_cast<std::size_t>(i * 97 + 3)]);
    }
    for (auto _ : state) {
        auto merged = MailboxGateway::mergeHistoryDelta(stored, added, deleted, changes);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_MergeHistoryDelta)->Unit(benchmark::kMillisecond);

} // namespace
