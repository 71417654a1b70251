#include <RuvoApplication/Chat/ChatApplicationService.hpp>
#include <RuvoApplication/Store/AssistantStoreFactory.hpp>
#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoApplication/Testing/RecordingChatApplicationService.hpp>

#include <RuvoDomain/Contracts/ChatUsecaseFactoryType.hpp>
#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>
#include <RuvoDomain/Testing/ScriptedChatUsecase.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using namespace RuvoApplication;
using namespace RuvoDomain;
namespace Concurrency = Platform::Concurrency;

class Factory final : public ChatUsecaseFactoryType {
public:
    std::shared_ptr<ChatUsecaseType> makeUsecase(const Phantom<Chat, UUID>& chat) override {
        made = std::make_shared<ScriptedChatUsecase>(chat);
        return made;
    }
    std::shared_ptr<ScriptedChatUsecase> made;
};

/// Counts what a stream delivers, in a task of its own.
class Counter {
public:
    explicit Counter(Concurrency::AsyncStream<TurnEvent> stream)
        : task_([this, stream = std::move(stream)] {
              auto iterator = stream.makeIterator();
              while (iterator.next()) {
                  const std::lock_guard lock(mutex_);
                  ++count_;
                  changed_.notify_all();
              }
          }) {}
    ~Counter() {
        task_.cancel();
        static_cast<void>(task_.result());
    }
    void waitFor(long count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return count_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    long count_ = 0; // guarded by mutex_
    Concurrency::Task<void> task_;
};

constexpr long streamedEvents = 100'000;

/// 100,000 streamed fragments of one use case through the forwarding and the merged stream to two subscribers.
void BM_ForwardStreamedTextToTwoSubscribers(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto factory = std::make_shared<Factory>();
        auto service = ChatApplicationService::make(factory, std::make_shared<InMemoryAppStorage>());
        {
            Counter first(service->events());
            Counter second(service->events());
            const auto chat = service->createNewChat().identifier();
            // The forwarding is open once its `turnStarted` has arrived; streamed text is not held before that.
            service->startChat(chat);
            first.waitFor(1);
            second.waitFor(1);
            state.ResumeTiming();
            for (long i = 0; i < streamedEvents; ++i) {
                factory->made->emit(TurnEvent::Kind::assistantTextStreamed("word "));
            }
            first.waitFor(streamedEvents + 1);
            second.waitFor(streamedEvents + 1);
            state.PauseTiming();
            service->deleteChat(chat);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * streamedEvents);
}
BENCHMARK(BM_ForwardStreamedTextToTwoSubscribers)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The baseline: the same events straight through one stream to one reader.
void BM_StreamedTextThroughABareStream(benchmark::State& state) {
    for (auto _ : state) {
        auto [stream, continuation] = Concurrency::AsyncStream<TurnEvent>::makeStream();
        Counter counter(std::move(stream));
        const TurnEvent event(Phantom<TurnEvent, UUID>(UUID::random()), Phantom<Chat, UUID>(UUID::random()),
                              TurnEvent::Kind::assistantTextStreamed("word "), Platform::Foundation::Date::now());
        for (long i = 0; i < streamedEvents; ++i) {
            continuation.yield(event);
        }
        counter.waitFor(streamedEvents);
    }
    state.SetItemsProcessed(state.iterations() * streamedEvents);
}
BENCHMARK(BM_StreamedTextThroughABareStream)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr long turnUpdates = 10'000;

/// 10,000 `UpdateTurn` actions through the full chain, each state read by one state sequence on the main thread.
void BM_UpdateTurnThroughTheFullChain(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto service = std::make_shared<Testing::RecordingChatApplicationService>();
        service->fail(Testing::RecordingChatApplicationService::Operation::createNewChat);
        const auto store = AssistantStoreFactory::make({service, {}, nullptr});
        service->waitForCalls(Testing::RecordingChatApplicationService::Operation::createNewChat, 1);
        std::atomic<long> received = 0;
        Concurrency::Task<void> reader([&received, states = store->state()] {
            auto iterator = states.makeIterator();
            while (iterator.next()) {
                // Wakes the main run loop only for the first and the last state.
                if (const long count = ++received; count == 1 || count == turnUpdates + 1) {
                    Concurrency::MainActor::enqueue([] {});
                }
            }
        });
        Concurrency::MainRunLoop::main().runUntil([&] { return received.load() >= 1; });
        const ChatID chat(UUID::random());
        const TurnEvent event(Phantom<TurnEvent, UUID>(UUID::random()), chat, TurnEvent::Kind::turnStarted(),
                              Platform::Foundation::Date::now());
        state.ResumeTiming();
        for (long i = 0; i < turnUpdates; ++i) {
            store->dispatch(ChatActions::UpdateTurn(event));
        }
        Concurrency::MainRunLoop::main().runUntil([&] { return received.load() >= turnUpdates + 1; });
        state.PauseTiming();
        reader.cancel();
        static_cast<void>(reader.result());
        Concurrency::MainRunLoop::main().runUntilIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * turnUpdates);
}
BENCHMARK(BM_UpdateTurnThroughTheFullChain)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
