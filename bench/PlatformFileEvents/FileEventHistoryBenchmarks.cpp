/*
 * Feeds a synthetic batch of inotify events to a fresh history in each pass and counts the records
 * replayed for the folder. The folder is real, but the named files are never created.
 */
#include <Platform/FileEvents/FileEventHistory.hpp>

#include <benchmark/benchmark.h>

#include <sys/inotify.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Platform::FileEvents;

// 100,000 raw events (creations, then modifications of the same files) on 20,000 files in one watched folder,
// translated, coalesced per path and replayed.
void BM_HundredThousandEventsToAReplay(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "file-events-bench-XXXXXX").string();
    std::string root = ::mkdtemp(pattern.data());
    std::vector<RawInotifyEvent> events;
    events.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        // Each file gets one creation and four modifications: i = 5,000 creates file-5000.txt, and
        // i = 25,000 modifies it.
        events.push_back({0, static_cast<std::uint32_t>(i < 20'000 ? IN_CREATE : IN_MODIFY), 0,
                          "file-" + std::to_string(i % 20'000) + ".txt"});
    }
    std::size_t delivered = 0;
    for (auto _ : state) {
        FileEventHistory history(root, nullptr);
        int watch = *history.watchOf(root);
        for (auto& event : events) {
            // The watch number is known once the history exists, so the prepared events are
            // patched here, inside the timed pass.
            event.watch = watch;
        }
        history.ingest(events);
        // Reset so that the counter reports a single pass.
        delivered = 0;
        history.replayEvents({root}, 0, [&](const FileEventRecord&) { ++delivered; });
        benchmark::DoNotOptimize(delivered);
    }
    state.counters["records"] = static_cast<double>(delivered);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_HundredThousandEventsToAReplay)->Unit(benchmark::kMillisecond);

} // namespace
