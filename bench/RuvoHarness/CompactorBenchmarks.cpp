/*
 * Times `compact` and `crop` of `Compactor` on the same kind of transcript, configuration and
 * context. Each benchmark builds its messages and compactor outside the timed loop and reuses them
 * for every iteration.
 */
#include <RuvoHarness/Engine/Compactor.hpp>

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

using namespace RuvoHarness;

/// 500 messages: 400 chat messages of short prose and 100 tool results of 20,000 characters each.
std::vector<ConversationMessage> transcript() {
    const std::string prose = "The cleaner found 42 caches under ~/Library; removing them frees 3.1 GB of space. ";
    std::string large;
    // The prose is 82 bytes long, so this stops at 244 copies, 20,008 bytes.
    while (large.size() < 20000) {
        large += prose;
    }
    std::vector<ConversationMessage> messages;
    for (int index = 0; index < 500; ++index) {
        // Picks indexes 4, 9, 14 up to 499, which spreads the tool results evenly; together they
        // hold about 2 million characters against some 66,000 of chat.
        if (index % 5 == 4) {
            messages.push_back(ConversationMessage::toolResults(
                {ToolResultBlock(fmt::format("toolu_{}", index), large, false, std::nullopt)}, std::nullopt));
        } else {
            messages.push_back(ConversationMessage::userText(prose + prose, std::nullopt));
        }
    }
    return messages;
}

CompactorConfig config() {
    // The values are matched by position, so their order must follow `CompactorConfig`.
    return CompactorConfig{
        {true, TokenBudget::tokens(60000)}, TokenBudget::tokens(100000), TokenBudget::tokens(25000), 0.4, 400, 10, 2};
}

const CompactionContext context{Model(ModelVendor::anthropic, "claude-x", 1'000'000), 2000, 0, 0};

void BM_CompactorPrune(benchmark::State& state) {
    const auto messages = transcript();
    Compactor compactor(config());
    for (auto _ : state) {
        benchmark::DoNotOptimize(compactor.compact(messages, context));
    }
}
BENCHMARK(BM_CompactorPrune)->Unit(benchmark::kMillisecond);

void BM_CompactorCrop(benchmark::State& state) {
    const auto messages = transcript();
    Compactor compactor(config());
    for (auto _ : state) {
        benchmark::DoNotOptimize(compactor.crop(messages, context));
    }
}
BENCHMARK(BM_CompactorCrop)->Unit(benchmark::kMillisecond);

} // namespace
