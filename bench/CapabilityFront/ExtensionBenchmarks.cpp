/*
 * Measures classify() over a million extensions, a mix of those listed by the buckets and some
 * extra names. The list is built before timing starts, and the loop counts the hits for one bucket
 * so that each result is used.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionBucket.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

/// A million extensions: every listed one in mixed case, and unlisted ones beside them.
std::vector<std::string> extensionsToClassify() {
    std::vector<std::string> listed;
    for (const auto bucket : CapabilityFront::allExtensionBuckets) {
        for (const auto& extension : CapabilityFront::extensions(bucket)) {
            listed.push_back(extension);
            std::string upper = extension;
            for (char& c : upper) {
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            }
            listed.push_back(upper);
        }
    }
    for (const char* unlisted : {"bak", "tmp", "part", "crdownload", "plist", "DS_Store", "", "nib", "car", "sqlite"}) {
        listed.emplace_back(unlisted);
    }
    std::vector<std::string> all;
    all.reserve(1'000'000);
    // Stepping by the prime 7919 scatters the buckets instead of visiting them in runs; with 100
    // entries the picks would be 0, 19, 38 and so on. Unless the list length is a multiple of
    // 7919, no entry repeats before the whole list has been covered.
    for (std::size_t index = 0; all.size() < 1'000'000; ++index) {
        all.push_back(listed[(index * 7919) % listed.size()]);
    }
    return all;
}

void classifyAMillion(benchmark::State& state) {
    const auto all = extensionsToClassify();
    for (auto _ : state) {
        std::size_t code = 0;
        for (const auto& extension : all) {
            code += CapabilityFront::classify(extension) == CapabilityFront::ExtensionBucket::code;
        }
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(classifyAMillion)->Unit(benchmark::kMillisecond);

} // namespace
