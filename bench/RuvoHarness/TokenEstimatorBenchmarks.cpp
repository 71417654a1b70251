/*
 * Measures `TokenEstimator` for speed on a large mixed transcript and for accuracy on texts with
 * known token counts. The speed test has a counterpart that counts graphemes with ICU over the
 * texts of the same transcript, and both take their byte figure from `transcriptBytes`, so their
 * rates can be compared. The accuracy test reads a golden file and reports its findings as
 * counters beside the time.
 */
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace RuvoHarness;

/// About 200k tokens in about 900 KB of mixed text: English prose, Japanese, emoji sequences, tool calls with JSON
/// input and results.
std::vector<ConversationMessage> largeTranscript() {
    const std::string prose = "The cleaner found 42 caches under ~/Library; removing them frees 3.1 GB of space. ";
    const std::string japanese = "キャッシュを削除すると空き容量が増えます。";
    // A family of four joined into one grapheme (seven code points, 25 bytes), a flag made of two
    // code points, and a check mark: cases where bytes, code points and graphemes differ widely.
    const std::string emoji = "👩‍👩‍👧‍👦 🇫🇷 ✅ ";
    std::vector<ConversationMessage> messages;
    // Each round adds three messages, 510 in all, and the same `text` goes into the question, the
    // reply and the tool result.
    for (int round = 0; round < 170; ++round) {
        std::string text;
        for (int i = 0; i < 8; ++i) {
            text += prose + prose + japanese + emoji;
        }
        // The call and its result carry the same id, which pairs them within the round.
        const std::string id = fmt::format("toolu_{}", round);
        messages.push_back(ConversationMessage::userText(text, std::nullopt));
        messages.push_back(ConversationMessage::assistantContent(
            {TextBlock{text},
             ToolUseBlock{id, {{"file_path", "/home/ada/project/src/file.cpp"}, {"limit", 200}}, "Read"}},
            std::nullopt, std::nullopt));
        messages.push_back(ConversationMessage::toolResults(
            {ToolResultBlock(
                id, ToolResultBlock::Status::success(),
                {ToolResult::text(text), ToolResult::json({{"lines", JSONValue::Array(10, JSONValue("a/b"))}})},
                std::nullopt)},
            std::nullopt));
    }
    return messages;
}

// Adds up message texts and tool-result contents, the same two sources from which the ICU
// benchmark collects its texts. Tool-call blocks get no term of their own, so the sum is a base
// for rates and not the size of the whole transcript.
std::size_t transcriptBytes(const std::vector<ConversationMessage>& messages) {
    std::size_t bytes = 0;
    for (const auto& message : messages) {
        bytes += message.text().size();
        for (const auto& block : message.content) {
            // `as` gives a null pointer for a block of another kind, which is then passed over.
            if (const auto* result = block.as<ToolResultBlock>()) {
                bytes += result->content().size();
            }
        }
    }
    return bytes;
}

void BM_EstimateTranscript(benchmark::State& state) {
    const auto messages = largeTranscript();
    std::int64_t tokens = 0;
    for (auto _ : state) {
        tokens = TokenEstimator::estimate(messages, ModelVendor::anthropic);
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["tokens"] = static_cast<double>(tokens);
    state.counters["bytes"] = static_cast<double>(transcriptBytes(messages));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * transcriptBytes(messages)));
}
BENCHMARK(BM_EstimateTranscript)->Unit(benchmark::kMillisecond);

// What a caller would write with ICU alone: one character break iterator over each text, no ASCII shortcut.
void BM_ICUGraphemeCountOfTheSameTexts(benchmark::State& state) {
    const auto messages = largeTranscript();
    // The texts are copied out before the loop, so the time covers breaking them and not
    // collecting them.
    std::vector<std::string> texts;
    for (const auto& message : messages) {
        texts.push_back(message.text());
        for (const auto& block : message.content) {
            if (const auto* result = block.as<ToolResultBlock>()) {
                texts.push_back(result->content());
            }
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    // One iterator serves every text through `setText`, so creating it is not timed.
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    for (auto _ : state) {
        std::int64_t count = 0;
        for (const auto& text : texts) {
            // The null first argument makes ICU allocate the UText, hence the close below on each
            // round. It points at the string's bytes without copying them, so the string must
            // outlive it.
            UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
            iterator->setText(utext, status);
            // Each step moves to the end of the next grapheme, so the number of steps is the
            // number of graphemes: an "e" with a combining accent is one step, and an empty text
            // gives DONE at once and counts 0.
            for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
                ++count;
            }
            utext_close(utext);
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * transcriptBytes(messages)));
}
BENCHMARK(BM_ICUGraphemeCountOfTheSameTexts)->Unit(benchmark::kMillisecond);

// The index here is the benchmark's argument. Each string must equal a `name` under `texts` in the
// golden file, because entries are found by exact comparison.
constexpr const char* countedTexts[] = {"english", "japanese", "emoji families", "combining marks",
                                        "emoji families, CJK and combining marks, 200 KB"};

/// The estimate of one text of the tokenizers' golden file (the argument picks it) beside what the vendors'
/// tokenizers count for it: `estimate` and `former` (a quarter of its graphemes) against `tokenizer_most`, the
/// highest of `claude`, `cl100k_base` and `o200k_base`; `ratio` is the estimate over that highest count.
void BM_EstimateAgainstTokenizers(benchmark::State& state) {
    const std::string name = countedTexts[state.range(0)];
    std::ifstream file(TOKEN_COUNTS, std::ios::binary);
    const auto golden = nlohmann::json::parse(file);
    const auto entry = std::ranges::find_if(golden.at("texts"), [&](const auto& e) { return e.at("name") == name; });
    std::string text;
    // An entry may give a short text and a repeat count instead of a long text; without a count it
    // is used once.
    for (int i = 0; i < entry->value("repeat", 1); ++i) {
        text += entry->at("text").get<std::string>();
    }
    std::int64_t estimate = 0;
    for (auto _ : state) {
        estimate = TokenEstimator::estimate(text);
        benchmark::DoNotOptimize(estimate);
    }
    double most = 0;
    // Each tokenizer listed in the entry becomes a counter under its own name, so one added to the
    // file shows up without a change here.
    for (const auto& [tokenizer, count] : entry->at("tokens").items()) {
        state.counters[tokenizer] = count.get<double>();
        most = std::max(most, count.get<double>());
    }
    const auto former = TokenEstimator::characterCount(text);
    state.counters["estimate"] = static_cast<double>(estimate);
    // A quarter rounded up: 8 graphemes give 2, 9 give 3 and none give 0.
    state.counters["former"] = static_cast<double>(former / 4 + (former % 4 != 0 ? 1 : 0));
    state.counters["tokenizer_most"] = most;
    // Above 1 the estimate is on the high side: 120 against a highest count of 100 gives 1.2.
    // Below 1 at least one tokenizer counts more than was estimated.
    state.counters["ratio"] = static_cast<double>(estimate) / most;
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(name);
}
// DenseRange includes its upper end, hence the minus one; a name added to the array gets its own
// run.
BENCHMARK(BM_EstimateAgainstTokenizers)->DenseRange(0, std::size(countedTexts) - 1)->Unit(benchmark::kMicrosecond);

} // namespace
