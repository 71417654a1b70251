#include <RuvoComponents/Testing/ChatHistoryProviderMock.hpp>
#include <RuvoComponents/Testing/ChatTrackerTypeMock.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>

#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace RuvoComponents;
namespace pc = Platform::Concurrency;
using Status = RuvoTextMessageContents::Status;

ChatUIMessage reply(const TurnID& turn, Status status) {
    return ChatUIMessage(turn.value().uuidString() + ".reply", RuvoTextMessageContents(std::move(status), std::nullopt),
                         turn);
}

/// 500 streamed versions of one reply reaching a transcript of 1,000 messages: queueing, the insertion steps and
/// the in-place updates on the main thread. Nothing is drawn.
void BM_StreamingReplyInLongTranscript(benchmark::State& state) {
    std::vector<ChatUIMessage> history;
    for (int index = 0; index < 500; ++index) {
        const TurnID turn(UUID::random());
        history.emplace_back(UUID::random().uuidString(), UserMessageContents("Question", {}), turn);
        history.push_back(reply(turn, Status::finished("Answer " + std::to_string(index))));
    }
    const TurnID live(UUID::random());
    history.push_back(reply(live, Status::streaming("")));
    std::vector<ChatUIMessage> updates;
    std::string text;
    for (int index = 0; index < 500; ++index) {
        text += "word ";
        updates.push_back(reply(live, Status::streaming(text)));
    }

    const auto clock = std::make_shared<pc::ManualClock>();
    auto canClear = pc::AsyncStream<bool>::makeStream();
    auto model =
        ChatViewModel::make(ChatTrackerType::ChatID(UUID::random()), std::make_shared<ChatHistoryProviderMock>(history),
                            std::make_shared<ChatTrackerTypeMock>(), std::move(canClear.stream), {}, std::nullopt,
                            std::nullopt, pc::Duration::seconds(1.0), {}, clock);
    model->loadInitialMessages();
    pc::MainRunLoop::main().runUntil([&] { return model->initialLoadCompleted().get(); });
    for (auto _ : state) {
        for (const auto& update : updates) {
            model->enqueueNewMessages({update});
            pc::MainRunLoop::main().runUntilIdle();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(updates.size()));

    std::vector<std::shared_ptr<RuvoUIExtensions::StreamingTypewriter>> typewriters;
    for (const auto& message : model->messages().get()) {
        if (const auto* text = dynamic_cast<const RuvoTextMessageViewModel*>(message.get())) {
            typewriters.push_back(text->streamingTypewriter());
        }
    }
    model.reset();
    for (const auto& typewriter : typewriters) {
        typewriter->stop();
        pc::MainRunLoop::main().runUntil([&] { return typewriter.use_count() == 1; });
    }
    canClear.continuation.finish();
}
BENCHMARK(BM_StreamingReplyInLongTranscript)->Unit(benchmark::kMillisecond);

} // namespace
