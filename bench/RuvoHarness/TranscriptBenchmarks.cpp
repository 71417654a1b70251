/*
 * Measures encoding a conversation to JSON, decoding it again and sanitizing it. The three
 * benchmarks take their input from `transcript`, built before the timing loop, and their argument
 * is the number of tool rounds, so 200 stands for 600 messages. Encoding and decoding report bytes
 * of JSON, sanitizing reports messages.
 */
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/ConversationMessageSanitizer.hpp>

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

using namespace RuvoHarness;

/// A transcript of `rounds` tool rounds: a question, a reply with two calls and their results.
std::vector<ConversationMessage> transcript(int rounds) {
    std::vector<ConversationMessage> messages;
    for (int round = 0; round < rounds; ++round) {
        // The ids t0a, t0b, t1a and so on are unique over the transcript, and the results below
        // repeat them, so each call has exactly one result.
        std::string first = fmt::format("t{}a", round);
        std::string second = fmt::format("t{}b", round);
        messages.push_back(ConversationMessage::userText(std::string(200, 'q'), std::nullopt));
        // In the usage, the last number is the sum of the three before it: 10 + 1200 + 300 = 1510.
        messages.push_back(ConversationMessage::assistantContent(
            {TextBlock{std::string(400, 'r')},
             ToolUseBlock{first, {{"file_path", "/tmp/project/src/file.cpp"}, {"limit", 200}}, "Read"},
             ToolUseBlock{second, {{"pattern", "**/*.hpp"}}, "Glob"}},
            TurnUsage{std::nullopt, 10, 1200, 300, std::nullopt, 1510}, std::nullopt));
        // The two results are made differently, one from plain text and one from a status with
        // JSON and metadata, so both forms are encoded and decoded.
        messages.push_back(ConversationMessage::toolResults(
            {ToolResultBlock(first, std::string(2000, 'x'), false, std::nullopt),
             ToolResultBlock(second, ToolResultBlock::Status::success(),
                             {ToolResult::json({{"matches", JSONValue::Array(20, JSONValue("a/b/c.hpp"))}})},
                             JSONValue::Object{{"count", 20}})},
            std::nullopt));
    }
    return messages;
}

void BM_EncodeTranscript(benchmark::State& state) {
    auto messages = transcript(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = defaultJSONEncoder().encode(messages);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    // The input doesn't change, so the size of the last encoding holds for each iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeTranscript)->Arg(10)->Arg(200);

void BM_DecodeTranscript(benchmark::State& state) {
    // Encoded once, ahead of the loop, so that just the decoding is timed.
    std::string text = defaultJSONEncoder().encode(transcript(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto messages = defaultJSONDecoder().decode<std::vector<ConversationMessage>>(text);
        benchmark::DoNotOptimize(messages);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeTranscript)->Arg(10)->Arg(200);

void BM_SanitizeTranscript(benchmark::State& state) {
    auto messages = transcript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto sanitized = ConversationMessageSanitizer::sanitize(messages);
        benchmark::DoNotOptimize(sanitized);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * messages.size()));
}
BENCHMARK(BM_SanitizeTranscript)->Arg(200);

} // namespace
