/*
 * Times folder stat reading and a first index scan on throwaway trees on the local disk. Two
 * benchmarks walk the same 100,000 small files, one through FolderStatReader and one through
 * directory_iterator, so their figures can be compared; whichever runs first builds the tree,
 * outside its timed loop, and process exit removes it. The third builds its own tree of empty
 * folders and scans it into a new database in each pass.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexScanner.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderStatReader.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalReading.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Date;
namespace fs = std::filesystem;

// mkdtemp overwrites the six X characters in place, so pattern must be writable. The returned
// pointer refers to that same buffer, and the conversion to fs::path copies it before pattern is
// destroyed.
fs::path temporaryFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data());
}

/// 100 folders of 1,000 small files each, made once.
const fs::path& hundredFolders() {
    static const fs::path root = [] {
        fs::path made = temporaryFolder("stat-read-bench");
        for (int folder = 0; folder < 100; ++folder) {
            fs::path path = made / ("folder-" + std::to_string(folder));
            fs::create_directory(path);
            for (int file = 0; file < 1000; ++file) {
                std::ofstream(path / ("file-" + std::to_string(file) + (file % 2 ? ".txt" : ".jpg"))) << "data";
            }
        }
        // The exit handler has no captures and reaches the path through this static. It is
        // constructed before atexit is called, so it is destroyed after the handler runs, whereas
        // root is finished later and is already gone by then.
        static const fs::path removed = made;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(removed, ignored);
        });
        return made;
    }();
    return root;
}

void BM_StatReadHundredFoldersOfThousandFiles(benchmark::State& state) {
    const fs::path& root = hundredFolders();
    FolderStatReader reader{std::make_shared<FolderFileSystem>(),
                            std::make_shared<IndexPathPolicy>(root.string(), std::nullopt, nullptr)};
    for (auto _ : state) {
        std::ptrdiff_t files = 0;
        for (int folder = 0; folder < 100; ++folder) {
            files += reader.record((root / ("folder-" + std::to_string(folder))).string(), [] { return false; })
                         ->directFileCount();
        }
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_StatReadHundredFoldersOfThousandFiles)->Unit(benchmark::kMillisecond);

// The same listing through std::filesystem: one directory_iterator per folder, sizes and times per entry.
void BM_StdFilesystemHundredFoldersOfThousandFiles(benchmark::State& state) {
    const fs::path& root = hundredFolders();
    for (auto _ : state) {
        std::uintmax_t bytes = 0;
        for (int folder = 0; folder < 100; ++folder) {
            for (const auto& entry : fs::directory_iterator(root / ("folder-" + std::to_string(folder)))) {
                if (!entry.is_directory()) {
                    // Each file holds the four bytes of "data", so a pass adds up 100 × 1,000 × 4
                    // = 400,000 bytes.
                    bytes += entry.file_size();
                    benchmark::DoNotOptimize(entry.last_write_time());
                }
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_StdFilesystemHundredFoldersOfThousandFiles)->Unit(benchmark::kMillisecond);

class BenchInfo final : public FolderIndexDatabaseInfoProviding {
public:
    explicit BenchInfo(const fs::path& root)
        : url_(Platform::Foundation::URL::fileURL(root / "FolderIntelligence" / "index.db")) {}
    [[nodiscard]] Platform::Foundation::URL databaseURL() const override { return url_; }
    [[nodiscard]] Platform::Foundation::Data databaseKey() const override {
        return Platform::Foundation::Data::fromString("folder-index-bench-key-012345678");
    }

private:
    Platform::Foundation::URL url_;
};

// Replays nothing: the record handler is not called and the event ID stays at 1, so no journal
// events add to the work of the scan.
class QuietJournal final : public FSEventsJournalReading {
public:
    [[nodiscard]] std::uint64_t currentEventID() override { return 1; }
    [[nodiscard]] std::string volumeUUID(const std::string&) override { return "BENCH"; }
    std::uint64_t replayEvents(const std::vector<std::string>&, std::uint64_t, const RecordHandler&) override {
        return 1;
    }
};

// A first root scan of 20,000 folders (100 × 200, two levels) into a fresh keyed index.
void BM_RootScanTwentyThousandFolders(benchmark::State& state) {
    fs::path home = temporaryFolder("root-scan-bench");
    for (int top = 0; top < 100; ++top) {
        // With 199 inner folders in each top folder, 100 + 100 × 199 = 20,000 folders lie below
        // home. create_directories makes the top folder along with its first inner one.
        for (int inner = 0; inner < 199; ++inner) {
            fs::create_directories(home / ("top-" + std::to_string(top)) / ("inner-" + std::to_string(inner)));
        }
    }
    for (auto _ : state) {
        // Setting up the database stays off the clock. Each pass needs a new one, or the second
        // scan would meet the rows of the first.
        state.PauseTiming();
        fs::path data = temporaryFolder("root-scan-index");
        auto database = std::make_shared<FolderIndexDatabase>(std::make_shared<BenchInfo>(data));
        database->bootstrap();
        database->upsertMonitoredRoot(MonitoredRootRecord(home.string(), true, false, std::nullopt));
        FolderIndexScanner scanner(database, std::make_shared<QuietJournal>(), nullptr, home.string(), nullptr, 500,
                                   [] { return Date::now(); });
        state.ResumeTiming();
        auto outcome = scanner.scan(FolderIndexScanScope::allEnabledRoots, [] { return false; });
        benchmark::DoNotOptimize(outcome.folderRowCount);
        // The database is closed before its folder is deleted. The timer has to run again by the
        // end of the body, because the next pass starts with PauseTiming.
        state.PauseTiming();
        database->close();
        fs::remove_all(data);
        state.ResumeTiming();
    }
    fs::remove_all(home);
}
// The fixed count keeps the library from repeating this slow scan until its usual minimum time is
// reached.
BENCHMARK(BM_RootScanTwentyThousandFolders)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
