#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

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
    const std::string emoji = "👩‍👩‍👧‍👦 🇫🇷 ✅ ";
    std::vector<ConversationMessage> messages;
    for (int round = 0; round < 170; ++round) {
        std::string text;
        for (int i = 0; i < 8; ++i) {
            text += prose + prose + japanese + emoji;
        }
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

std::size_t transcriptBytes(const std::vector<ConversationMessage>& messages) {
    std::size_t bytes = 0;
    for (const auto& message : messages) {
        bytes += message.text().size();
        for (const auto& block : message.content) {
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
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    for (auto _ : state) {
        std::int64_t count = 0;
        for (const auto& text : texts) {
            UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
            iterator->setText(utext, status);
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

} // namespace
