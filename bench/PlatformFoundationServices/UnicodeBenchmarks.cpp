#include <Platform/Foundation/Unicode.hpp>

#include <benchmark/benchmark.h>

namespace Unicode = Platform::Foundation::Unicode;

namespace {

std::string repeated(std::string_view unit, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += unit;
    }
    return text;
}

// A chat-message-sized text: plain ASCII, accented text already in NFC, and the same text decomposed.
const std::string ascii = repeated("Clean up the Downloads folder, please. ", 200);
const std::string composed = repeated("R\u00E9sum\u00E9 na\u00EFve caf\u00E9 ", 200);
const std::string decomposed = repeated("Re\u0301sume\u0301 nai\u0308ve cafe\u0301 ", 200);
const std::string emoji =
    repeated("\U0001F44D\U0001F3FD \U0001F1E9\U0001F1EA \U0001F468\u200D\U0001F469\u200D\U0001F467 ", 200);

void BM_CanonicalHash(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Unicode::canonicalHash(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_CanonicalHash, ascii, ascii);
BENCHMARK_CAPTURE(BM_CanonicalHash, composed, composed);
BENCHMARK_CAPTURE(BM_CanonicalHash, decomposed, decomposed);

void BM_EquivalentUnequalTexts(benchmark::State& state, const std::string& a) {
    std::string b = a;
    b.back() = '!';
    for (auto _ : state) {
        benchmark::DoNotOptimize(Unicode::equivalent(a, b));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * a.size() * 2));
}
BENCHMARK_CAPTURE(BM_EquivalentUnequalTexts, ascii, ascii);
BENCHMARK_CAPTURE(BM_EquivalentUnequalTexts, composed, composed);
BENCHMARK_CAPTURE(BM_EquivalentUnequalTexts, decomposed, decomposed);

void BM_GraphemeCount(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Unicode::graphemeCount(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_GraphemeCount, ascii, ascii);
BENCHMARK_CAPTURE(BM_GraphemeCount, composed, composed);
BENCHMARK_CAPTURE(BM_GraphemeCount, emoji, emoji);

void BM_GraphemeCountShortText(benchmark::State& state) {
    const std::string text = "caf\u00E9";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Unicode::graphemeCount(text));
    }
}
BENCHMARK(BM_GraphemeCountShortText);

} // namespace
