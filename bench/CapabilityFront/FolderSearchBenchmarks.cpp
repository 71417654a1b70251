/*
 * Measures close-name matching and folder search on generated names and paths, with no disk access
 * in the benchmark's own probe or source. Two benchmarks run the same 100,000 candidates against
 * the same five requests, once through FolderNameSimilarity and once through a plain byte-wise
 * filter, so the second serves as a yardstick for the first. The last one gives FolderSearch a
 * source held in memory and times find for one and for five names.
 */
#include <CapabilityFront/Folders/FolderNameSimilarity.hpp>
#include <CapabilityFront/Folders/FolderSearch.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;

/// Folder names as an index holds them: words, numbers, separators and some accented names.
std::vector<std::string> indexFolderNames(std::size_t count) {
    static const std::array<std::string, 24> words{
        "node_modules", "Downloads",         "Projects",  "src",    "build",       "Photos",
        "Caf\u00e9",    "Archive",           "Documents", "cache",  "Library",     "Site",
        "assets",       "R\u00e9sum\u00e9s", "Music",     "backup", "Invoices",    "tmp",
        "Desktop",      "Übersicht",         "vendor",    "Logs",   "Screenshots", "Client"};
    std::vector<std::string> names;
    names.reserve(count);
    // The fixed seed makes every call with the same count return the same names, which keeps the
    // two filter benchmarks comparable.
    std::uint64_t state = 42;
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 31 bits are used because the low bits of a generator that wraps at 2^64 repeat
        // after short periods, and the callers take small remainders.
        return static_cast<std::size_t>(state >> 33);
    };
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = words[next() % words.size()];
        switch (next() % 4) {
        case 0:
            name += " " + std::to_string(next() % 100);
            break;
        case 1:
            name = words[next() % words.size()] + "-" + name;
            break;
        case 2:
            // The letter is drawn before the position, since the right side of an assignment is
            // evaluated first. The position counts bytes, not characters, so in an accented name
            // it may replace one half of a two-byte letter.
            name[next() % name.size()] = static_cast<char>('a' + next() % 26);
            break;
        default:
            break;
        }
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<FolderName> fiveRequests() {
    std::vector<FolderName> names;
    for (const char* text : {"Downloads", "~/Projects/Site", "Fotos", "Resumes", "node_modules"}) {
        // The result of make is dereferenced unchecked, so a text added to this list has to be one
        // that FolderName accepts.
        names.push_back(*FolderName::make(text));
    }
    return names;
}

/// What the index source's close-name filter does for every folder name the index offers.
void isCloseOverIndexNames(benchmark::State& state) {
    const auto candidates = indexFolderNames(100'000);
    const auto requests = fiveRequests();
    for (auto _ : state) {
        std::size_t close = 0;
        for (const std::string& candidate : candidates) {
            // any_of stops at the first close request, so a candidate counts once at most, and one
            // that is close to none costs all five comparisons.
            close += std::ranges::any_of(
                requests, [&](const FolderName& request) { return FolderNameSimilarity::isClose(candidate, request); });
        }
        benchmark::DoNotOptimize(close);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(candidates.size()));
}
BENCHMARK(isCloseOverIndexNames)->Unit(benchmark::kMillisecond);

/// The same filter written plainly: ASCII lowercasing and a full byte-wise two-row distance for every pair, with
/// no length cut-offs and no grapheme handling.
std::size_t plainDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 0; i < a.size(); ++i) {
        current[0] = i + 1;
        for (std::size_t j = 0; j < b.size(); ++j) {
            current[j + 1] = std::min({previous[j + 1] + 1, current[j] + 1, previous[j] + (a[i] == b[j] ? 0 : 1)});
        }
        // After the swap the finished row is in previous, which is why the return reads from
        // there; the old row is overwritten in the next round.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::string plainLowercased(std::string text) {
    // Bytes of accented letters fall outside A to Z and pass through unchanged.
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

void plainByteDistanceOverIndexNames(benchmark::State& state) {
    const auto candidates = indexFolderNames(100'000);
    std::vector<std::string> requests;
    for (const auto& request : fiveRequests()) {
        requests.push_back(request.ownName());
    }
    for (auto _ : state) {
        std::size_t close = 0;
        for (const std::string& candidate : candidates) {
            const std::string lowered = plainLowercased(candidate);
            close += std::ranges::any_of(requests, [&](const std::string& request) {
                // An exact match is not counted as close. The distance is computed just for pairs
                // where neither string contains the other; "photos" and "fotos" are such a pair
                // and pass with a distance of 2.
                return lowered != request &&
                       (lowered.find(request) != std::string::npos || request.find(lowered) != std::string::npos ||
                        plainDistance(request, lowered) <= 2);
            });
        }
        benchmark::DoNotOptimize(close);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(candidates.size()));
}
BENCHMARK(plainByteDistanceOverIndexNames)->Unit(benchmark::kMillisecond);

/// A source that answers 2,000 paths for each name it is asked, and facts for all of them.
class ManyPathsSource final : public FolderNameSource {
public:
    // Takes at most five names, the size of leaves. The paths are built here, so the timed search
    // pays for copying them but not for composing them; number 100 under the first leaf is
    // "Work/Client 3/Project 100/node_modules".
    explicit ManyPathsSource(std::size_t names) {
        static const std::array<std::string, 5> leaves{"node_modules", "Site", "build", "Photos", "Caf\u00e9"};
        for (std::size_t name = 0; name < names; ++name) {
            for (int i = 0; i < 2000; ++i) {
                paths_.push_back("Work/Client " + std::to_string(i % 97) + "/Project " + std::to_string(i) + "/" +
                                 leaves[name]);
            }
        }
    }
    [[nodiscard]] const std::string& key() const override { return key_; }
    [[nodiscard]] std::expected<std::vector<std::string>, FolderNameSourceUnavailable>
    folders(const std::vector<FolderName>&) const override {
        // The request is ignored and every stored path is returned, so the constructor's count has
        // to agree with the number of names searched for.
        return paths_;
    }
    [[nodiscard]] std::vector<std::string> folderNames(const std::vector<FolderName>&) const override { return {}; }
    [[nodiscard]] std::unordered_map<std::string, FolderSourceFacts>
    facts(const std::vector<std::string>& paths) const override {
        std::unordered_map<std::string, FolderSourceFacts> facts;
        for (const auto& path : paths) {
            facts.emplace(path, FolderSourceFacts{4096, std::nullopt});
        }
        return facts;
    }

private:
    std::string key_ = "folder_index";
    std::vector<std::string> paths_;
};

/// `find` with a probe that answers at once: the search's own work over 2,000 paths per name.
void findOverTwoThousandPathsPerName(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto search = FolderSearch::make(
        {std::make_shared<const ManyPathsSource>(count)}, {"/Users/someone"},
        [] { return std::unordered_map<std::string, FolderSourceFacts>{}; },
        [](const std::string&) { return FolderOnDisk::scannable(); });
    std::vector<FolderName> names;
    for (const char* text : {"node_modules", "Site", "build", "Photos", "caf\u00e9"}) {
        // Takes the first count texts, in the same order as the leaves in the source, so each name
        // has its 2,000 paths. The last text differs from its leaf in case.
        if (names.size() < count) {
            names.push_back(*search->name(text));
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(search->find(names));
    }
}
// The arguments give 2,000 and 10,000 paths, which shows how the cost grows with the number of
// names.
BENCHMARK(findOverTwoThousandPathsPerName)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
