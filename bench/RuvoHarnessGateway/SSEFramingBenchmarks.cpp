/*
 * Measures how fast the bytes of an event stream become events, and how long a single event takes
 * to reach its reader. The framing benchmarks run the framer alone over a reply held in memory, in
 * blocks or byte by byte. The latency benchmark goes through the transport and a loopback server.
 * There the benchmark thread and the server's handler take turns through a counter guarded by a
 * mutex: each iteration asks for one event, and the handler sends one for each request.
 */
#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>
#include <RuvoHarnessGateway/Streaming/URLSessionSSETransport.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace {

using namespace RuvoHarnessGateway;

/// An Anthropic-style reply: 200,000 text deltas, about 25.5 MB.
const std::string& messagesBody() {
    // Built on the first call and then shared; the benchmarks call this before their timed loops,
    // so building it is not measured.
    static const std::string body = [] {
        std::string text =
            "event: message_start\ndata: {\"type\":\"message_start\",\"message\":{\"id\":\"msg_1\"}}\n\n";
        for (int i = 0; i < 200000; ++i) {
            text +=
                "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":"
                "\"text_delta\",\"text\":\"gel\xC3\xB6scht ";
            text += std::to_string(i);
            text += "\"}}\n\n";
        }
        text += "event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n";
        return text;
    }();
    return body;
}

/// The body framed in reads of 16 KB. A consumer that reads each event in place (as eventsource-parser's reads
/// its event's data), and one that takes each event as its own, which costs an allocation and a copy per event.
template <bool keepsEach> void framingIn16KReads(benchmark::State& state) {
    const std::string& body = messagesBody();
    constexpr std::size_t read = 16 * 1024;
    std::size_t events = 0;
    for (auto _ : state) {
        // A new framer per pass, so nothing left over from one pass can run into the next.
        SSEFramer framer;
        // The blocks are cut without regard to event boundaries, so the framer has to carry an
        // unfinished event over to the next feed. For the last block substr shortens the length to
        // what is left.
        for (std::size_t offset = 0; offset < body.size(); offset += read) {
            const std::string_view bytes = std::string_view(body).substr(offset, read);
            // Decided at compile time, so the timed loop holds no branch for it; the two callbacks
            // differ only in how they take the event.
            if constexpr (keepsEach) {
                framer.feed(bytes, [&](SSEEvent event) {
                    benchmark::DoNotOptimize(event.data.data());
                    ++events;
                });
            } else {
                framer.feed(bytes, [&](const SSEEvent& event) {
                    benchmark::DoNotOptimize(event.data.data());
                    ++events;
                });
            }
        }
        benchmark::DoNotOptimize(framer.finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
    // The count runs over all passes, hence the division. One pass has message_start, 200,000
    // deltas and message_stop, so 200,002.
    state.counters["events"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    state.counters["MB"] = static_cast<double>(body.size()) / 1e6;
}
void BM_FramingIn16KReads(benchmark::State& state) {
    framingIn16KReads<false>(state);
}
BENCHMARK(BM_FramingIn16KReads)->Unit(benchmark::kMillisecond);
void BM_FramingIn16KReadsKeepingEachEvent(benchmark::State& state) {
    framingIn16KReads<true>(state);
}
BENCHMARK(BM_FramingIn16KReadsKeepingEachEvent)->Unit(benchmark::kMillisecond);

void BM_FramingByteByByte(benchmark::State& state) {
    // The first 1,048,576 bytes. The cut can fall inside an event; the loop does not call finish,
    // so such a rest goes away with the framer.
    const std::string body = messagesBody().substr(0, 1 << 20);
    for (auto _ : state) {
        SSEFramer framer;
        for (char byte : body) {
            benchmark::DoNotOptimize(framer.feed(byte));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_FramingByteByByte)->Unit(benchmark::kMillisecond);

/// From the server's write of one event on a loopback connection to its arrival at the stream's consumer.
void BM_SocketToConsumerLatency(benchmark::State& state) {
    // The mutex guards pending and stopping. All four are declared before the server because its
    // handler refers to them: locals are destroyed in reverse order, so the server goes first.
    std::mutex mutex;
    std::condition_variable wanted;
    int pending = 0;
    bool stopping = false;
    Platform::HTTP::Testing::LoopbackServer loopback;
    loopback.server().Get("/events", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/event-stream", [&](std::size_t, httplib::DataSink& sink) {
            std::unique_lock lock(mutex);
            // The predicate covers a request made before the handler starts waiting, as well as
            // spurious wake-ups.
            wanted.wait(lock, [&] { return pending > 0 || stopping; });
            // Returning false ends the chunked response, which lets the handler finish at
            // shutdown.
            if (stopping) {
                return false;
            }
            --pending;
            // Released before the write, so the benchmark thread never waits for the lock while
            // the socket is being written.
            lock.unlock();
            // Taken after the wake-up, so the time the handler needs to notice the request is left
            // out. The event carries the stamp itself, and the blank line completes it.
            const auto sent = std::chrono::steady_clock::now().time_since_epoch().count();
            const std::string event = "data: " + std::to_string(sent) + "\n\n";
            return sink.write(event.data(), event.size());
        });
    });
    loopback.start();
    URLSessionSSETransport transport(std::make_shared<Platform::HTTP::URLSession>());
    SSEStream stream = transport.openStream({"GET", loopback.url("/events"), {}, std::nullopt});
    auto events = stream.events.makeIterator();
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            ++pending;
        }
        wanted.notify_all();
        // Blocks until the one requested event is here, so at most one event is under way at a
        // time.
        const auto event = events.next();
        const auto arrived = std::chrono::steady_clock::now().time_since_epoch().count();
        const auto sent = std::stoll(event->data);
        // Both stamps come from the same steady clock in one process, so they can be subtracted.
        // The factor takes a tick as a nanosecond: a difference of 25,000 becomes 25 µs.
        state.SetIterationTime(static_cast<double>(arrived - sent) * 1e-9);
    }
    {
        std::lock_guard lock(mutex);
        // Without this the handler would stay in its wait with no more requests coming, while the
        // server is being torn down.
        stopping = true;
    }
    wanted.notify_all();
}
// Only the times set by hand count; the request and the handler's wake-up stay out of the result.
BENCHMARK(BM_SocketToConsumerLatency)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
