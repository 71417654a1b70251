/*
 * Times `ReplySuggestionTag` on one synthetic reply in two ways: `visiblePart` over growing
 * prefixes, as in streaming, and `split` once over the finished text. The reply is built before
 * the timed loops, so only the tag handling is measured.
 */
#include <RuvoDomain/Chat/ReplySuggestionTag.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using RuvoDomain::ReplySuggestionTag;

/// About 100 KB of reply text with a few markers of every sort, ending in a tag.
std::string longReply() {
    std::string text;
    const std::string paragraph = "The scan found old caches, logs and leftovers of removed apps in your folders. "
                                  "Some of it </sugg can go at once; some needs a look <b>first</b>.\n\n";
    while (text.size() < 100 * 1024) {
        text += paragraph;
        // A paragraph is 146 bytes, so the first stray closing marker follows the seventh one, at
        // 1022 bytes, and later ones follow every fourth.
        if (text.size() % 7 == 0) {
            text += "</suggested_reply>";
        }
    }
    text += "<suggested_reply>Clean the caches now</suggested_reply>";
    return text;
}

/// The streaming adapter calls `visiblePart` on the whole text received so far after every chunk.
void visiblePartOverStreamedChunks(benchmark::State& state) {
    const auto reply = longReply();
    const std::size_t chunk = 1024;
    for (auto _ : state) {
        std::size_t shown = 0;
        // The bound lets the last step pass the end, where `substr` clamps it: 2500 bytes give
        // ends of 1024, 2048 and 3072, the last covering the whole reply.
        for (std::size_t end = chunk; end < reply.size() + chunk; end += chunk) {
            const auto visible = ReplySuggestionTag::visiblePart(std::string_view(reply).substr(0, end));
            shown += visible.size();
        }
        benchmark::DoNotOptimize(shown);
    }
    // Counts the reply once per iteration, although its prefixes add up to far more bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(visiblePartOverStreamedChunks)->Unit(benchmark::kMillisecond);

void splitOfACompleteReply(benchmark::State& state) {
    const auto reply = longReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReplySuggestionTag::split(reply));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(splitOfACompleteReply)->Unit(benchmark::kMicrosecond);

} // namespace
