/*
 * Times two parts of lineage matching: hashing bundle identifiers, and building feature vectors
 * for pairs of folders and apps. The hashing is measured twice on the same 100,000 identifiers,
 * through LineageHashing and through libsodium directly, so the two figures can be set side by
 * side. The vector benchmark builds its folders, apps and manifest before the loop, then makes one
 * plan per pass and uses it for every pair.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageHashing.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <sodium.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;

std::vector<std::string> identifiers() {
    std::vector<std::string> ids;
    ids.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        // Starting at 1,000,000 keeps the number at seven digits, so every identifier is 29 bytes
        // long and costs the same to hash.
        ids.push_back("com.example-vendor.app" + std::to_string(1'000'000 + i));
    }
    return ids;
}

void bundleHash100k(benchmark::State& state) {
    const auto ids = identifiers();
    for (auto _ : state) {
        for (const auto& id : ids) {
            benchmark::DoNotOptimize(LineageHashing::bundleHash(id));
        }
    }
}
BENCHMARK(bundleHash100k)->Unit(benchmark::kMillisecond);

/// The same work through libsodium's BLAKE2b, hex-encoded and prefixed the same way.
void libsodiumHash100k(benchmark::State& state) {
    // sodium_init returns 1 when the library is already running, so just a negative value is a
    // failure. SkipWithError must be followed by a return before the timed loop.
    if (sodium_init() < 0) {
        state.SkipWithError("libsodium cannot start");
        return;
    }
    const auto ids = identifiers();
    for (auto _ : state) {
        for (const auto& id : ids) {
            unsigned char digest[8];
            crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(id.data()), id.size(),
                               nullptr, 0);
            // Eight digest bytes make 16 hex digits, and the last place is for the terminator that
            // sodium_bin2hex writes. The string takes the 16 digits alone, so the prefixed result
            // has 18 characters.
            char hex[17];
            sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
            benchmark::DoNotOptimize("b_" + std::string(hex, 16));
        }
    }
}
BENCHMARK(libsodiumHash100k)->Unit(benchmark::kMillisecond);

void lineageDictionaries1000x200(benchmark::State& state) {
    std::vector<LineageFolderContext> folders;
    for (int i = 0; i < 1000; ++i) {
        const FolderBandedAggregateRecord record(i, "/x", "~/x", 5, {1, 1, 0, 0, 10}, {}, {2, 1, 1, 0, 0}, {}, {}, 0.1,
                                                 0.2, 1.5, 2.5, 10, 4096, ExtensionHistogram(), std::nullopt);
        folders.emplace_back(LineageFeatureInput{record, "~/Library/Application Support/com.vendor" +
                                                             std::to_string(i) + ".Notes/Cache/data"});
    }
    std::vector<LineageCandidateApp> apps;
    for (int i = 0; i < 200; ++i) {
        apps.emplace_back("com.vendor" + std::to_string(i) + ".Notes", "Vendor Notes " + std::to_string(i),
                          "/Applications/Notes.app/Contents/MacOS/Notes", "1.0", 1, "/Users/owner");
    }
    std::vector<std::string> manifest{"anchor_depth",
                                      "bundle_id_segment_count",
                                      "days_since_last_event",
                                      "event_burstiness",
                                      "events_last_24h",
                                      "events_last_7d",
                                      "events_total_lifetime",
                                      "exec_path_depth",
                                      "file_count",
                                      "is_apple_bundle",
                                      "is_bundle_path",
                                      "is_hidden_path",
                                      "n_distinct_extensions",
                                      "n_sub_executables",
                                      "pair_bundle_tokens_in_path",
                                      "pair_implied_bundle_match",
                                      "pair_last_token_in_name",
                                      "pair_name_tokens_in_path",
                                      "pair_name_tokens_jaccard",
                                      "total_size_bytes",
                                      "unlink_fraction",
                                      "version_present",
                                      "write_fraction"};
    for (const char* category :
         {"UserDir", "Caches", "ApplicationSupport", "Logs", "Preferences", "Frameworks", "Containers",
          "GroupContainers", "SystemLibrary", "PrivateVar", "Application", "Developer", "Project", "Unknown"}) {
        manifest.push_back(std::string("cat__") + category);
    }
    // The 23 names above and 14 categories make 37 entries, and this fills the list to 40 by
    // repeating the first three, so the plan also meets duplicate names. The list must hold at
    // least 37 entries here: with 36 the unsigned subtraction would wrap round and index far
    // outside the vector.
    while (manifest.size() < 40) {
        manifest.push_back(manifest[manifest.size() - 37]);
    }
    for (auto _ : state) {
        // The plan is built inside the loop, so its cost is counted, but it is spread over the
        // 1,000 × 200 = 200,000 vectors of a pass.
        const auto plan = std::make_shared<const LineageFeatureVector::Plan>(manifest);
        for (const auto& folder : folders) {
            for (const auto& app : apps) {
                benchmark::DoNotOptimize(LineageFeatureVector::build(folder, app, plan));
            }
        }
    }
}
BENCHMARK(lineageDictionaries1000x200)->Unit(benchmark::kMillisecond);

} // namespace
