/*
 * Measures the folder index database against real files in temporary folders: writing scan
 * records, appending event buckets, and two reads on a large index. Each write benchmark makes an
 * index of its own, whereas the two reads share one that is built on first use and kept until the
 * process ends. An index is set up by bootstrap() before any other call, and the large one is
 * filled before the reads are timed.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Date;

class BenchInfo final : public FolderIndexDatabaseInfoProviding {
public:
    explicit BenchInfo(const std::filesystem::path& root)
        : url_(Platform::Foundation::URL::fileURL(root / "FolderIntelligence" / "index.db")) {}
    [[nodiscard]] Platform::Foundation::URL databaseURL() const override { return url_; }
    [[nodiscard]] Platform::Foundation::Data databaseKey() const override {
        return Platform::Foundation::Data::fromString("folder-index-bench-key-012345678");
    }

private:
    Platform::Foundation::URL url_;
};

/// A fresh keyed index in a temporary folder, removed afterwards.
struct BenchIndex {
    BenchIndex() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and it
        // creates the folder that BenchInfo then builds its path on.
        std::string pattern = (std::filesystem::temp_directory_path() / "folder-index-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        store = std::make_shared<FolderIndexDatabase>(std::make_shared<BenchInfo>(root));
        store->bootstrap();
    }
    ~BenchIndex() {
        // The store is closed before its files are deleted; the error_code overload keeps a failed
        // removal from throwing out of the destructor.
        store->close();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
    std::shared_ptr<FolderIndexDatabase> store;
};

FolderScanRecord scan(std::size_t index) {
    // A thousand folders share a parent: index 12,345 gives /Volumes/Data/p12/f12345.
    const std::string path = "/Volumes/Data/p" + std::to_string(index / 1000) + "/f" + std::to_string(index);
    return FolderScanRecord(path, 3, 1, static_cast<std::int64_t>(index) * 4096, std::nullopt, 4096, std::nullopt,
                            std::nullopt, std::nullopt, std::nullopt, ExtensionHistogram(),
                            std::map<ExtensionBucket, std::int64_t>{{ExtensionBucket::code, 100}});
}

// 100,000 scan records in batches of 500, each booking its size change.
void BM_UpsertFolders(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BenchIndex index;
        std::vector<std::vector<FolderScanRecord>> batches;
        for (std::size_t start = 0; start < 100'000; start += 500) {
            std::vector<FolderScanRecord> batch;
            for (std::size_t i = start; i < start + 500; ++i) {
                batch.push_back(scan(i));
            }
            batches.push_back(std::move(batch));
        }
        state.ResumeTiming();
        for (const auto& batch : batches) {
            benchmark::DoNotOptimize(index.store->upsertFolders(batch, Date::fromTimeIntervalSince1970(1e9), 21600));
        }
    }
}
BENCHMARK(BM_UpsertFolders)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10,000 deltas for 2,000 folders in one call.
void BM_AppendEventBuckets(benchmark::State& state) {
    std::uint64_t eventID = 1;
    BenchIndex index;
    std::vector<EventBucketDelta> deltas;
    for (std::size_t i = 0; i < 10'000; ++i) {
        // Five bucket starts for each folder: delta 4,001 belongs to f1 and starts at 43,200. No
        // pair of folder and start occurs twice in a call, but later iterations send the same
        // pairs again, under a higher event id.
        deltas.emplace_back("/Volumes/Data/f" + std::to_string(i % 2000), static_cast<std::int64_t>(i / 2000) * 21600,
                            EventCounters{1, 1, 0, 0, 100});
    }
    for (auto _ : state) {
        index.store->appendEventBuckets(deltas, FolderIndexCheckpoint("VOL", eventID++));
    }
}
BENCHMARK(BM_AppendEventBuckets)->Unit(benchmark::kMillisecond);

/// 100,000 folders in 5,000 anchors with 1,000,000 buckets, beside one anchor of 10,000 direct children.
BenchIndex& largeIndex() {
    static BenchIndex* index = [] {
        auto* made = new BenchIndex();
        std::vector<FolderScanRecord> batch;
        const auto flush = [&] {
            (void)made->store->upsertFolders(batch, Date::fromTimeIntervalSince1970(1e9), std::nullopt);
            batch.clear();
        };
        const auto add = [&](std::string path, std::size_t i) {
            batch.emplace_back(std::move(path), 2, 0, static_cast<std::int64_t>(i % 977) * 4096, std::nullopt, 4096,
                               std::nullopt, std::nullopt, std::nullopt, std::nullopt, ExtensionHistogram(),
                               std::nullopt);
            if (batch.size() == 500) {
                flush();
            }
        };
        for (std::size_t i = 0; i < 100'000; ++i) {
            // Twenty folders share each d directory, so folder 45 becomes /V/d2/x/y/z/f45.
            add("/V/d" + std::to_string(i / 20) + "/x/y/z/f" + std::to_string(i), i);
        }
        for (std::size_t i = 0; i < 10'000; ++i) {
            add("/V/big/x/y/z/c" + std::to_string(i), i);
        }
        // Both counts are multiples of 500, so this batch is empty now; the call is needed once a
        // count no longer divides evenly.
        flush();
        std::vector<EventBucketDelta> deltas;
        std::uint64_t eventID = 1;
        for (std::size_t i = 0; i < 1'000'000; ++i) {
            // Each folder gets ten buckets, going back from 1,000,000,000 in steps of 21,600 to
            // 999,805,600.
            deltas.emplace_back("/V/d" + std::to_string((i % 100'000) / 20) + "/x/y/z/f" + std::to_string(i % 100'000),
                                static_cast<std::int64_t>(1'000'000'000 - (i / 100'000) * 21600),
                                EventCounters{1, 1, 0, 0, 10});
            // Buckets are written in ten calls, each with one start time for the 100,000 folders.
            // A total that is not a multiple of 100,000 would leave its tail unwritten, as no
            // append follows the loop.
            if (deltas.size() == 100'000) {
                made->store->appendEventBuckets(deltas, FolderIndexCheckpoint("VOL", eventID++));
                deltas.clear();
            }
        }
        // The index lives for the whole run (its store is never closed), but its folder goes at exit.
        static const std::filesystem::path root = made->root;
        // atexit takes a plain function, so the lambda captures nothing and uses the static root.
        // Registering it after root is constructed makes the handler run before root is destroyed.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        return made;
    }();
    return *index;
}

void BM_IndexOverview(benchmark::State& state) {
    // Fetched before the loop, so that building the index on the first call is not timed.
    auto& index = largeIndex();
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.store->indexOverview(Date::fromTimeIntervalSince1970(1e9), 7, "lineage"));
    }
}
BENCHMARK(BM_IndexOverview)->Unit(benchmark::kMillisecond);

void BM_AnchorSummaryWithChildren(benchmark::State& state) {
    auto& index = largeIndex();
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.store->anchorSummary("/V/big/x/y/z", std::string("/V/big/x/y/z"), true));
    }
}
BENCHMARK(BM_AnchorSummaryWithChildren)->Unit(benchmark::kMillisecond);

} // namespace
