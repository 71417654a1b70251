/*
 * Times orderedWithinTurns on a single synthetic history. The history is built once before the
 * loop, and each iteration sorts a fresh copy, so all iterations get the same unsorted input.
 */
#include <RuvoComponents/Transcript/ChatUIMessage.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace RuvoComponents;

// A loaded history of 500 turns of ten messages each, every turn delivered out of display order.
std::vector<ChatUIMessage> history() {
    using Status = RuvoTextMessageContents::Status;
    std::vector<ChatUIMessage> messages;
    // 500 turns of 10 messages (six single ones and four segments) fill this exactly; adjust it
    // together with the loop and the benchmark's name.
    messages.reserve(5000);
    for (int turn = 0; turn < 500; ++turn) {
        // One identifier is shared by the turn's ten messages, which is what groups them.
        const TurnID id(UUID::random());
        messages.push_back(ChatUIMessage::ruvoReplyTextMessage(id, Status::finished("The reply"), std::nullopt));
        messages.push_back(ChatUIMessage::systemMemorySavedMessage(id));
        // Segments go in as 4, 3, 2, 1, so their numbers run backwards too.
        for (std::int64_t segment = 4; segment > 0; --segment) {
            messages.push_back(ChatUIMessage::ruvoSegmentTextMessage(id, segment, "A segment of the reply"));
        }
        messages.push_back(ChatUIMessage::ruvoIntroTextMessage(id, "Let me look"));
        messages.push_back(ChatUIMessage::toolProgressMessage(id, ToolCallProgressContents({}, true, false)));
        messages.push_back(ChatUIMessage::ruvoInstallAppCardMessage(id, std::nullopt));
        messages.push_back(ChatUIMessage::userRequestMessage(id, UserMessageContents("Clean my disk", {})));
    }
    return messages;
}

void BM_OrderedWithinTurns5000Messages500Turns(benchmark::State& state) {
    const std::vector<ChatUIMessage> loaded = history();
    for (auto _ : state) {
        // Copying 5000 messages stays off the clock; the copy is needed because the call below
        // consumes its argument.
        state.PauseTiming();
        std::vector<ChatUIMessage> input = loaded;
        state.ResumeTiming();
        benchmark::DoNotOptimize(orderedWithinTurns(std::move(input)));
    }
}
BENCHMARK(BM_OrderedWithinTurns5000Messages500Turns)->Unit(benchmark::kMicrosecond);

} // namespace
