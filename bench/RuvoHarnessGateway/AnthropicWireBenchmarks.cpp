/*
 * Times the reading of one streamed Anthropic reply at three depths: the full client from request
 * to finished message, the aggregator alone, and the transport alone. All three use the same reply
 * text, which is built once and kept for the life of the process. The full client and the
 * transport fetch it over HTTP from a loopback server in this process, while the aggregator gets
 * events framed beforehand. Set side by side, the three times show how much of the whole each
 * layer accounts for.
 */
#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/AnthropicAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>
#include <RuvoHarnessGateway/Streaming/URLSessionSSETransport.hpp>
#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <RuvoHarness/Model/TextBlock.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace RuvoHarnessGateway;

/// A whole Anthropic reply of 200,000 text deltas, about 25.5 MB.
const std::string& replyBody() {
    // A function-local static is initialised once, even if the server's thread and the benchmark's
    // thread arrive together; later calls only return the reference.
    static const std::string body = [] {
        std::string text = "event: message_start\ndata: {\"type\":\"message_start\",\"message\":{\"id\":\"msg_1\","
                           "\"role\":\"assistant\",\"model\":\"m\",\"content\":[],\"usage\":{\"input_tokens\":10,"
                           "\"output_tokens\":1}}}\n\n"
                           "event: content_block_start\ndata: {\"type\":\"content_block_start\",\"index\":0,"
                           "\"content_block\":{\"type\":\"text\",\"text\":\"\"}}\n\n";
        for (int i = 0; i < 200000; ++i) {
            // The two escaped bytes are one UTF-8 character, so the decoder also meets text that
            // is not plain ASCII.
            text += "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{"
                    "\"type\":\"text_delta\",\"text\":\"gel\xC3\xB6scht ";
            // The running number makes every delta different and lets its length vary between one
            // and six digits.
            text += std::to_string(i);
            text += "\"}}\n\n";
        }
        text += "event: content_block_stop\ndata: {\"type\":\"content_block_stop\",\"index\":0}\n\n"
                "event: message_delta\ndata: {\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"end_turn\"},"
                "\"usage\":{\"output_tokens\":200000}}\n\n"
                "event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n";
        return text;
    }();
    return body;
}

/// Starts `loopback` answering every POST to /v1/messages with the reply, written from the one shared copy: a copy
/// per request would be the server's cost, timed with the client's.
void serveReply(Platform::HTTP::Testing::LoopbackServer& loopback) {
    loopback.server().Post("/v1/messages", [](const httplib::Request&, httplib::Response& response) {
        const std::string& body = replyBody();
        // The provider keeps a reference to the body after the handler has returned. That works
        // because the body is a static and outlives every response.
        response.set_content_provider(body.size(), "text/event-stream",
                                      [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          // The server asks for the body piece by piece, and each
                                          // call writes only the requested slice. A failed write
                                          // returns false, which ends the response.
                                          return sink.write(body.data() + offset, length);
                                      });
    });
    // The route is registered before the server starts, so the first request already finds it.
    loopback.start();
}

/// From the request over loopback HTTP to the finished message: framing, event decoding and aggregation.
void BM_AnthropicReplyOverLoopback(benchmark::State& state) {
    const std::string& body = replyBody();
    Platform::HTTP::Testing::LoopbackServer loopback;
    serveReply(loopback);
    // RUVO_BENCH_ANTHROPIC_SERVER names a server of the same reply that the peer reads too (compare-peers.sh).
    const char* shared = std::getenv("RUVO_BENCH_ANTHROPIC_SERVER");
    // The value must be a base URL without the path, since the adapter is given v1/messages
    // separately. The own loopback server is started in either case and serves as the fallback.
    const std::string baseURL = shared != nullptr ? std::string(shared) : loopback.url("");

    StreamingAPIClient client(
        HTTPClientConfiguration{*Platform::Foundation::URL::parse(baseURL), {}, RetryPolicy{0, 1.0, 30.0}},
        std::make_shared<const AnthropicMessagesAdapter>(PromptCachingMode::disabled, ReasoningMode::auto_(),
                                                         "v1/messages", "2023-06-01"),
        std::make_shared<StaticAPIKeyProvider>("key", APICredentials::Header{"x-api-key"}), nullptr,
        std::make_shared<AnthropicAPIErrorMapper>());
    const RuvoHarness::APIMessageRequest request{
        RuvoHarness::Model("Anthropic", RuvoHarness::WireModelID("m"), 200000),
        {RuvoHarness::ConversationMessage(RuvoHarness::ConversationMessage::Role::user,
                                          {RuvoHarness::TextBlock{"Hi"}})},
        std::nullopt,
        1024,
        {},
        RuvoHarness::ToolChoice::auto_()};

    std::size_t deltas = 0;
    std::size_t finalText = 0;
    for (auto _ : state) {
        auto iterator = client.streamMessage(request).makeIterator();
        while (auto event = iterator.next()) {
            // Everything that is not the complete message counts as a delta. The count runs on
            // over all iterations and is divided by them below, while finalText keeps the value of
            // the last reply.
            if (event->ifMessageComplete()) {
                // Relies on the first content block being text, which holds because the reply
                // opens a single block, of type text, at index 0.
                finalText =
                    event->ifMessageComplete()->message.content.front().as<RuvoHarness::TextBlock>()->text.size();
            } else {
                ++deltas;
            }
        }
    }
    // The throughput refers to the bytes on the wire with their SSE and JSON framing, not to the
    // text inside them.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
    state.counters["deltas"] = static_cast<double>(deltas) / static_cast<double>(state.iterations());
    // Each delta holds ten bytes of word and space plus its number. The numbers 0 to 199,999 have
    // 1,088,890 digits in all, so a fully folded reply shows about 3.09.
    state.counters["textMB"] = static_cast<double>(finalText) / 1e6;
}
// Wall time, because part of the work and the waiting for the socket do not show in this thread's
// CPU time.
BENCHMARK(BM_AnthropicReplyOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The aggregator alone over the framed events of the same reply: JSON decoding and folding.
void BM_AnthropicAggregationOnly(benchmark::State& state) {
    std::vector<SSEEvent> events;
    SSEFramer framer;
    // Framing happens once, ahead of the loop, and each event is moved into the vector, so the
    // loop works on ready events and its time contains no framing.
    framer.feed(replyBody(), [&](SSEEvent event) { events.push_back(std::move(event)); });
    for (auto _ : state) {
        // The aggregator folds one message, and the events begin with message_start again in each
        // iteration, so each needs a new one.
        AnthropicStreamAggregator aggregator;
        for (const SSEEvent& event : events) {
            benchmark::DoNotOptimize(aggregator.consume(event.event, event.data));
        }
    }
    // 200,000 deltas plus message_start, content_block_start, content_block_stop, message_delta
    // and message_stop make 200,005.
    state.counters["events"] = static_cast<double>(events.size());
}
BENCHMARK(BM_AnthropicAggregationOnly)->Unit(benchmark::kMillisecond);

/// The transport alone: the same body over loopback HTTP to framed events.
void BM_AnthropicTransportOnly(benchmark::State& state) {
    Platform::HTTP::Testing::LoopbackServer loopback;
    serveReply(loopback);
    URLSessionSSETransport transport(URLSessionSSETransport::ruvoDefaultSession(60));
    for (auto _ : state) {
        // The server's handler does not look at the request, so an empty JSON object is enough as
        // the body.
        SSEStream stream = transport.openStream({"POST", loopback.url("/v1/messages"), {}, std::string("{}")});
        std::size_t count = 0;
        for (const SSEEvent& event : stream.events) {
            benchmark::DoNotOptimize(event.data.data());
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_AnthropicTransportOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
