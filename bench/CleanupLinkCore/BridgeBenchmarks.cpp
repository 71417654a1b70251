/*
 * Measures the bridge at three depths: raw frames over a Unix socket pair, request messages
 * encoded and decoded, and complete calls from a client to a server in one process. The message
 * benchmark has a counterpart that uses plain nlohmann JSON, so the cost of the typed message can
 * be read from the difference. Messages and the client and server pair are made before their timed
 * loops, while the socket pair and its channels are made anew in each iteration and count in the
 * figure. Each benchmark reports items processed, so the library can also give a rate per frame,
 * message or call.
 */
#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>
#include <CleanupLinkCore/Server/CleanupBridgeServer.hpp>
#include <CleanupLinkCore/Testing/FakeBridgeEnablementProvider.hpp>
#include <CleanupLinkCore/Testing/FakeCapabilityBridgePort.hpp>
#include <CleanupLinkCore/Transport/FrameChannel.hpp>
#include <CleanupLinkCore/Transport/InMemoryBridgeTransport.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>
#include <string>

#include <sys/socket.h>

using namespace CleanupLinkCore;

namespace {

// Both the send loop and the arrival check count to this number. They have to agree, because the
// wait ends only when exactly this many frames have arrived.
constexpr int frameCount = 10000;
constexpr int messageCount = 10000;

// 10,000 frames of 1 KiB from one channel to a reading one; the figure is the time until the last arrived.
void BM_FramesThroughASocketPair(benchmark::State& state) {
    const std::string payload(1024, 'f');
    for (auto _ : state) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
            state.SkipWithError("socketpair");
            return;
        }
        auto sender = FrameChannel::make(ends[0]);
        auto receiver = FrameChannel::make(ends[1]);
        std::mutex mutex;
        std::condition_variable done;
        int received = 0;
        bool closed = false;
        // Both callbacks refer to locals of this iteration, so they must not run after it ends.
        // That is why the iteration waits for the last frame and then for the close.
        receiver->startReading(
            [&](std::string) {
                const std::lock_guard lock(mutex);
                // Only the 10,000th frame wakes the waiting thread. A notification per frame would
                // add wakeups to the measured time.
                if (++received == frameCount) {
                    done.notify_all();
                }
            },
            [&] {
                const std::lock_guard lock(mutex);
                closed = true;
                // Notifying with the mutex held keeps the condition variable alive until
                // notify_all has returned, as the waiter needs the mutex before it can leave the
                // iteration and destroy it.
                done.notify_all();
            });
        for (int index = 0; index < frameCount; ++index) {
            if (!sender->send(payload)) {
                state.SkipWithError("send");
            }
        }
        {
            std::unique_lock lock(mutex);
            // The predicate is checked under the mutex before sleeping, so nothing is lost if the
            // last frame arrived before this wait began.
            done.wait(lock, [&] { return received == frameCount; });
        }
        // The sender closes only after every frame has been counted, so the close cannot cut off
        // frames still on their way.
        sender->close();
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return closed; });
    }
    state.SetItemsProcessed(state.iterations() * frameCount);
}
BENCHMARK(BM_FramesThroughASocketPair)->Unit(benchmark::kMillisecond);

// The random id and the changing limit make the messages differ from one another, so the benchmark
// does not encode a single repeated payload.
CleanupBridgeMessage request(int index) {
    using Platform::Foundation::JSONObject;
    return CleanupBridgeMessage::Request{
        Platform::Foundation::UUID::random(),
        CleanupBridgeCall::invoke("scan_junk",
                                  JSONObject{{"paths", Platform::Foundation::JSONArray{"/Users/a/Downloads"}},
                                             {"limit", index},
                                             {"include_hidden", false}})};
}

// 10,000 request messages encoded, then decoded.
void BM_RequestMessagesEncodeAndDecode(benchmark::State& state) {
    std::vector<CleanupBridgeMessage> messages;
    for (int index = 0; index < messageCount; ++index) {
        messages.push_back(request(index));
    }
    for (auto _ : state) {
        for (const auto& message : messages) {
            const std::string payload = message.encode();
            benchmark::DoNotOptimize(CleanupBridgeMessage::decode(payload));
        }
    }
    state.SetItemsProcessed(state.iterations() * messageCount);
}
BENCHMARK(BM_RequestMessagesEncodeAndDecode)->Unit(benchmark::kMillisecond);

// The same messages written and parsed by nlohmann, without the typed record around them.
void BM_RequestMessagesNlohmann(benchmark::State& state) {
    std::vector<nlohmann::json> messages;
    for (int index = 0; index < messageCount; ++index) {
        // nlohmann turns a braced list into an object when each element is a pair that starts with
        // a string, and into an array otherwise. So the nested pairs become objects here, while
        // the single path in its own braces stays an array of one.
        messages.push_back(
            {{"type", "request"},
             {"id", Platform::Foundation::UUID::random().uuidString()},
             {"call",
              {{"type", "invoke"},
               {"capability", "scan_junk"},
               {"arguments", {{"paths", {"/Users/a/Downloads"}}, {"limit", index}, {"include_hidden", false}}}}}});
    }
    for (auto _ : state) {
        for (const auto& message : messages) {
            const std::string payload = message.dump();
            benchmark::DoNotOptimize(nlohmann::json::parse(payload));
        }
    }
    state.SetItemsProcessed(state.iterations() * messageCount);
}
BENCHMARK(BM_RequestMessagesNlohmann)->Unit(benchmark::kMillisecond);

// 1,000 calls one after another from a client to a server over the in-memory pair, with a port that does nothing.
void BM_SequentialCallsInMemory(benchmark::State& state) {
    constexpr int callCount = 1000;
    auto pair = InMemoryBridgeTransport::makePair();
    // Server and client share this clock and nothing in the benchmark moves it, so the limits
    // given to the client are not measured against real time.
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    CleanupBridgeServer server(
        pair.server(), std::make_shared<Testing::FakeCapabilityBridgePort>(),
        std::make_shared<Testing::FakeBridgeEnablementProvider>(), [](const std::string&) {},
        [] { return std::nullopt; }, nullptr, clock);
    // The server is started before the client exists, so it is already running when the first call
    // is made.
    server.start();
    CleanupBridgeClient client(pair.client(), HelloLimits(2.0, 45.0, 5.0, 3, clock), [](const std::string&) {});
    for (auto _ : state) {
        for (int index = 0; index < callCount; ++index) {
            const auto outcome = client.invoke("noop", nullptr, {}, {}, {});
            if (!outcome.as<BridgeInvocationOutcome::Served>()) {
                state.SkipWithError("a call was not served");
                // SkipWithError only records the error and does not leave the loop, so the return
                // is needed. It also skips the item count, which would include calls that were not
                // served.
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * callCount);
}
BENCHMARK(BM_SequentialCallsInMemory)->Unit(benchmark::kMillisecond);

} // namespace
