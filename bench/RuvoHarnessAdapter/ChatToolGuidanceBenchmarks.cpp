// Harness-tag escaping of 1 MB of tool text, without any "<" and with a tag every 100 bytes, beside the ICU
// regular expression a caller could use for the same replacement.
#include <RuvoHarnessAdapter/Control/ChatToolGuidance.hpp>

#include <benchmark/benchmark.h>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

namespace {

constexpr std::size_t megabyte = 1 << 20;

// Holds an ampersand but no "<", so a search for tags finds no place to start and goes through the
// whole text.
std::string plainText() {
    std::string text;
    while (text.size() < megabyte) {
        text += "Caches of Safari, 1.2 GB; logs of the system, 300 MB & more. ";
    }
    text.resize(megabyte);
    return text;
}

/// 100-byte pieces, each holding one closing harness tag among plain words.
std::string taggedText() {
    const std::string piece = "Found 2 GB of caches in the folders you named, ready </system-reminder> to go. ";
    std::string text;
    while (text.size() < megabyte) {
        text += piece;
        // The piece is 79 bytes, so 21 are added. It must not grow past 100: the subtraction is
        // unsigned and would wrap to a huge count.
        text.append(100 - piece.size(), 'x');
    }
    // Cuts the last piece to 76 bytes, which is still past the end of its tag, so the text holds
    // 10,486 whole tags.
    text.resize(megabyte);
    return text;
}

void escape(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto escaped = RuvoHarnessAdapter::ChatToolGuidance::escapingHarnessTags(text);
        benchmark::DoNotOptimize(escaped);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_EscapeWithoutLessThan(benchmark::State& state) {
    escape(state, plainText());
}
BENCHMARK(BM_EscapeWithoutLessThan)->Unit(benchmark::kMicrosecond);

void BM_EscapeTagEvery100Bytes(benchmark::State& state) {
    escape(state, taggedText());
}
BENCHMARK(BM_EscapeTagEvery100Bytes)->Unit(benchmark::kMicrosecond);

void icuEscape(benchmark::State& state, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    // The lookahead checks for a tag name without consuming it, so just the "<" is replaced:
    // </system-reminder> becomes &lt;/system-reminder>. Spaces, a slash with or without a
    // backslash, and any letter case are accepted.
    const icu::UnicodeString pattern(
        u"<(?=[\\p{White_Space}]*(?:\\\\?/[\\p{White_Space}]*)?(?i:agent-note|system-reminder|turn-seal))");
    // Compiled once outside the loop, so the time is that of matching and not of reading the
    // pattern.
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(pattern, 0, status));
    for (auto _ : state) {
        // ICU works on UTF-16, so converting the text in and out is timed as part of the job. The
        // matcher refers to `input` without copying it, so `input` must be declared first and
        // outlive it.
        const auto input = icu::UnicodeString::fromUTF8(text);
        std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
        std::string escaped;
        matcher->replaceAll(u"&lt;", status).toUTF8String(escaped);
        benchmark::DoNotOptimize(escaped);
    }
    // ICU calls leave an earlier failure in `status` as it is, so one check after the loop catches
    // a replacement that failed in any iteration.
    if (U_FAILURE(status)) {
        state.SkipWithError(u_errorName(status));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ICURegexWithoutLessThan(benchmark::State& state) {
    icuEscape(state, plainText());
}
BENCHMARK(BM_ICURegexWithoutLessThan)->Unit(benchmark::kMicrosecond);

void BM_ICURegexTagEvery100Bytes(benchmark::State& state) {
    icuEscape(state, taggedText());
}
BENCHMARK(BM_ICURegexTagEvery100Bytes)->Unit(benchmark::kMicrosecond);

} // namespace
