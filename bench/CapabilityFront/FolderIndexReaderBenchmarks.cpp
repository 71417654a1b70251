/*
 * Measures FolderIndexReader on an index written through FolderIndexDatabase: the overview, a bare
 * open and close, and answers for a list of paths. The fixture fills the index, closes it and puts
 * its key in an in-memory secret store; reader() then makes a reader that is given that store and
 * the same root folder. The two sides agree only through the shared key, the root folder and the
 * home path /h/x, so these must change together.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexDataProtectionKeychain.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReader.hpp>

#include <Platform/SecretStore/InMemorySecretStore.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Data;
using Platform::Foundation::Date;

const std::string benchKey = "folder-index-reader-bench-key-01";

class ReaderBenchInfo final : public FolderIndexDatabaseInfoProviding {
public:
    explicit ReaderBenchInfo(const std::filesystem::path& root)
        : url_(Platform::Foundation::URL::fileURL(root / "FolderIntelligence" / "index.db")) {}
    [[nodiscard]] Platform::Foundation::URL databaseURL() const override { return url_; }
    [[nodiscard]] Data databaseKey() const override { return Data::fromString(benchKey); }

private:
    Platform::Foundation::URL url_;
};

/// An index of `anchors` leaf anchors "~/Area<k>/F<i>" under one parent anchor "~/Area<k>" per `perArea`.
struct ReaderBenchIndex {
    explicit ReaderBenchIndex(std::size_t anchors, std::size_t perArea = 100) {
        std::string pattern = (std::filesystem::temp_directory_path() / "folder-reader-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        FolderIndexDatabase store(std::make_shared<ReaderBenchInfo>(root));
        store.bootstrap();
        std::vector<FolderScanRecord> rows;
        for (std::size_t i = 0; i < anchors; ++i) {
            // The parent row goes in ahead of its leaves; 5,000 anchors with 100 per area give 50
            // parents and 5,050 rows.
            if (i % perArea == 0) {
                rows.emplace_back("/h/x/Area" + std::to_string(i / perArea), 1, 100, 4096, std::nullopt, 4096,
                                  std::nullopt, std::nullopt, std::nullopt, std::nullopt, ExtensionHistogram(),
                                  std::nullopt);
            }
            rows.emplace_back("/h/x/Area" + std::to_string(i / perArea) + "/F" + std::to_string(i), 3, 0,
                              static_cast<std::int64_t>(i) * 512, std::nullopt, 512, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, ExtensionHistogram({{ExtensionBucket::code, 3}}),
                              std::nullopt);
        }
        (void)store.upsertFolders(rows, Date(), std::nullopt);
        store.write([](Platform::SQLite::Database& db) {
            // Makes each folder its own anchor. SQLite counts characters from 1 and /h/x has four,
            // so /h/x/Area3/F301 becomes ~/Area3/F301; a home path of another length needs another
            // offset.
            db.execute("UPDATE folders SET anchor_path = '~' || substr(path, 5)");
        });
        store.close();
        // Service and account must be the ones the reader asks for, hence the constants taken from
        // the reader's side.
        secrets->insert({{std::string(FolderIndexReader::keychainService), FolderIndexDataProtectionKeychain::account,
                          std::nullopt},
                         Data::fromString(benchKey),
                         "key"});
    }
    ~ReaderBenchIndex() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The reader points into the folder that this object deletes, so the index has to outlive it;
    // the benchmarks ensure that by declaring the index first.
    [[nodiscard]] FolderIndexReader reader() const {
        FolderIndexReader::Environment environment;
        environment.secretStore = secrets;
        environment.loadReleaseTag = [] { return std::optional<std::string>("r1"); };
        return {Platform::Foundation::URL::fileURL(root, true),
                "/h/x",
                std::nullopt,
                [] { return false; },
                [] { return true; },
                std::move(environment)};
    }

    std::filesystem::path root;
    std::shared_ptr<Platform::SecretStore::InMemorySecretStore> secrets =
        std::make_shared<Platform::SecretStore::InMemorySecretStore>();
};

// Each iteration builds anew (its now lies more than a minute past the last), opening and closing the index.
void BM_ReaderOverviewOf5000Anchors(benchmark::State& state) {
    const ReaderBenchIndex index(5000);
    const FolderIndexReader reader = index.reader();
    double seconds = 2'000'000'000;
    for (auto _ : state) {
        seconds += 120;
        benchmark::DoNotOptimize(reader.overview(7, Date::fromTimeIntervalSince1970(seconds)));
    }
}
// With UseRealTime the library goes by the wall clock instead of CPU time when it chooses the
// iteration count, so waiting on the disk counts too.
BENCHMARK(BM_ReaderOverviewOf5000Anchors)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fixed part of every call: the key read, the read-only open with its key check, and the close.
void BM_ReaderOpenAndClose(benchmark::State& state) {
    // Eleven rows are enough, since the loop runs no query of its own.
    const ReaderBenchIndex index(10);
    const FolderIndexReader reader = index.reader();
    for (auto _ : state) {
        auto connection = reader.openDatabase();
        connection->close();
    }
}
BENCHMARK(BM_ReaderOpenAndClose)->Unit(benchmark::kMillisecond)->UseRealTime();

// One call of 20 path requests, each an indexed folder described from its anchor, against 50,000 folders.
void BM_ReaderAnswersFor20Paths(benchmark::State& state) {
    const ReaderBenchIndex index(50'000, 500);
    const FolderIndexReader reader = index.reader();
    std::vector<std::string> requests;
    for (std::size_t i = 0; i < 20; ++i) {
        // Steps of 2,477 put each request in a different area and stay in range: the last is 19 *
        // 2,477 = 47,063, below 50,000.
        const std::size_t folder = i * 2'477;
        // The 500 repeats the perArea given above; with another value the paths could name folders
        // that were never indexed.
        requests.push_back("/h/x/Area" + std::to_string(folder / 500) + "/F" + std::to_string(folder));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.answers(requests, true, Date::fromTimeIntervalSince1970(2'000'000'000)));
    }
}
BENCHMARK(BM_ReaderAnswersFor20Paths)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
