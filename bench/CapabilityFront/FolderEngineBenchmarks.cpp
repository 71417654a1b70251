/*
 * Measures MacProfiler::profile() on a made-up index overview of 5,000 folders and 1,000 parents.
 * Most traits of a folder come from its index by a remainder, so the data is the same on every run
 * while the traits mix in many combinations. The overview is built once, before the timed loop,
 * and a fixed point in time serves both the dates in it and the call.
 */
#include <CapabilityFront/FolderIntelligenceEngine/MacProfiler.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace FolderInsightServiceAPI;
using Platform::Foundation::Date;

const Date now = Date::fromTimeIntervalSince1970(1'750'000'000);
constexpr double day = 86'400;

/// 5,000 folders under 1,000 parents, largest first as the index lists them: a mix of kinds, owners, file types and
/// dormant folders, so that every step of the profile has work.
IndexOverview largeOverview() {
    const char* archetypes[] = {"hot_workspace", "warm_regular",  "cleanup_churn", "config_store",
                                "large_store",   "dormant_store", "unlisted"};
    std::vector<OverviewFolder> folders;
    folders.reserve(5'000);
    for (int index = 0; index < 5'000; ++index) {
        // The divisors 3, 4 and 7 for dormancy, owner and archetype have no common factor, so all
        // 84 combinations come up within any 84 folders in a row.
        const bool dormant = index % 3 == 0;
        std::optional<FolderPrediction::Owner> owner;
        switch (index % 4) {
        case 0:
            // Indexes here are multiples of 4, so the remainder by 60 yields 15 distinct apps; the
            // removed apps below come to 5.
            owner = FolderPrediction::Owner::app("com.example.app" + std::to_string(index % 60), 0.97);
            break;
        case 1:
            owner = FolderPrediction::Owner::removedApp("com.gone.app" + std::to_string(index % 20), 0.93);
            break;
        case 2:
            owner = FolderPrediction::Owner::system(0.95);
            break;
        default:
            break;
        }
        const auto n = static_cast<std::ptrdiff_t>(index % 17);
        // Sizes fall by 350,000 a step and stay positive: the last folder, 4,999, still has
        // 250,350,000.
        folders.emplace_back(
            "folder-" + std::to_string(index), "Folder " + std::to_string(index % 400),
            "Parent " + std::to_string(index % 1'000), 2'000'000'000 - index * 350'000, 100 + index % 900,
            FileTypeCounts(n, 2 * n, 3, n % 5, 1, 4, 0, 2, 0, 7), now.addingTimeInterval(-900 * day),
            now.addingTimeInterval(-(dormant ? 400 : 5) * day), now.addingTimeInterval(-(dormant ? 200 : 1) * day),
            ActivityWindow({0, 89}, dormant ? 0 : 40, 10, 2, 4096), true, 120 * day, std::string(archetypes[index % 7]),
            owner, index % 11 == 0, "parent-" + std::to_string(index % 1'000));
    }
    std::vector<OverviewParent> parents;
    parents.reserve(1'000);
    for (int index = 0; index < 1'000; ++index) {
        // Dividing by 10 gives a tree without cycles: parent 57 sits under 5, and 5 under 0, while
        // multiples of 10 have no parent.
        parents.emplace_back("parent-" + std::to_string(index), "Parent " + std::to_string(index), "Home",
                             index % 2 == 0 ? 6 : 9, now.addingTimeInterval(-300 * day), std::nullopt, 0,
                             index % 10 == 0 ? std::nullopt
                                             : std::optional<std::string>("parent-" + std::to_string(index / 10)));
    }
    return IndexOverview(now.addingTimeInterval(-120 * day), 9'000'000'000'000, 4'000'000, 1'000'000, true,
                         std::move(folders), std::move(parents));
}

void BM_MacProfile(benchmark::State& state) {
    const auto overview = largeOverview();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CapabilityFront::MacProfiler::profile(overview, 500'000'000, now));
    }
}
BENCHMARK(BM_MacProfile)->Unit(benchmark::kMillisecond);

} // namespace
