// One turn whose 20,000-character reply streams in 5,000 deltas, the clock 1 ms on per delta: the chat use case
// translates it into 100 snapshot events and one reply message.
#include <RuvoHarnessAdapter/Chat/RuvoHarnessChatUsecase.hpp>

#include <RuvoHarness/Model/TextBlock.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>

namespace {

using namespace RuvoHarnessAdapter;
using Platform::Concurrency::Clock;
using Platform::Concurrency::Duration;
using RuvoHarness::StreamEvent;

// The engine yields the whole reply inside submit and finishes the stream before handing it over,
// so no delta waits for a producer running alongside the consumer. Filling the stream still falls
// inside the timed turn.
class ReplyEngine final : public ChatEngine {
public:
    EventStream submit(RuvoHarness::MessageRequest) override {
        auto [stream, continuation] = EventStream::makeStream();
        std::string reply;
        // 5,000 deltas of four characters give the 20,000 characters; reply gathers the same text,
        // so the complete message agrees with its deltas.
        for (int i = 0; i < 5'000; ++i) {
            (void)continuation.yield(StreamEvent::assistantTextDelta("abc "));
            reply += "abc ";
        }
        (void)continuation.yield(StreamEvent::assistantMessageComplete(
            RuvoHarness::ConversationMessage(RuvoHarness::ConversationMessage::Role::assistant,
                                             {RuvoHarness::TextBlock{reply}}),
            {}));
        continuation.finish();
        // A name from a structured binding is not moved implicitly on return; without std::move
        // this would ask for a copy.
        return std::move(stream);
    }
    void setMaxTurns(std::int64_t) override {}
    void interrupt(bool) override {}
    std::vector<RuvoHarness::ConversationMessage> messages() const override { return {}; }
    RuvoHarness::Model currentModel() const override {
        return RuvoHarness::Model(RuvoHarness::ModelVendor::anthropic, "m", 1000);
    }
    RuvoHarness::ContextWindowState contextState() override { return {}; }
};

void BM_StreamedReplyTranslation(benchmark::State& state) {
    std::int64_t snapshots = 0;
    for (auto _ : state) {
        // The clock starts at 0 again for each turn and moves only when read: the first reading
        // gives 0 ms, the second 1 ms. Time therefore depends on the number of readings and not on
        // the machine's speed, which keeps the snapshot count repeatable.
        auto ticks = std::make_shared<std::int64_t>(0);
        auto engine = std::make_shared<ReplyEngine>();
        auto usecase = RuvoHarnessChatUsecase::make(
            RuvoDomain::Phantom<RuvoDomain::Chat, Platform::Foundation::UUID>(Platform::Foundation::UUID::random()),
            nullptr, [engine] { return engine; }, [](const std::string&) { return std::nullopt; },
            [] { return std::nullopt; }, [ticks] { return Clock::Instant{Duration::milliseconds((*ticks)++)}; },
            nullptr, nullptr, nullptr, [](const std::string&) {});
        // The stream and its iterator are taken before send, so a reader is in place when the turn
        // begins.
        auto stream = usecase->events();
        auto events = stream.makeIterator();
        usecase->send(RuvoDomain::UserQuery{"go", {}, std::nullopt, std::nullopt});
        // Reset per turn, so the counter reports the last turn and not a sum over the iterations.
        snapshots = 0;
        while (auto event = events.next()) {
            if (std::holds_alternative<RuvoDomain::TurnEvent::Kind::TurnCompleted>(event->kind().value())) {
                break;
            }
            // The bool adds 1 for a transient event and 0 for any other, so the final reply
            // message is not counted.
            snapshots += event->kind().isTransient();
        }
    }
    state.counters["snapshots"] = static_cast<double>(snapshots);
}
BENCHMARK(BM_StreamedReplyTranslation)->Unit(benchmark::kMillisecond);

} // namespace
