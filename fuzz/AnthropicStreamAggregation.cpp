// Anthropic stream aggregation: any event-stream body folds without any error but the aggregator's own and the JSON
// reader's, every completion's message writes and reads back with equal content, and text deltas are never empty.
#include "FuzzCheck.hpp"

#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <vector>

using RuvoHarnessGateway::AnthropicStreamAggregator;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::vector<RuvoHarnessGateway::SSEEvent> events;
    RuvoHarnessGateway::SSEFramer framer;
    framer.feed(body, [&](RuvoHarnessGateway::SSEEvent event) { events.push_back(std::move(event)); });
    if (auto last = framer.finish()) {
        events.push_back(std::move(*last));
    }

    AnthropicStreamAggregator aggregator;
    try {
        for (const auto& event : events) {
            for (const auto& output : aggregator.consume(event.event, event.data)) {
                if (const auto* delta = std::get_if<AnthropicStreamAggregator::TextDelta>(&output)) {
                    RUVO_FUZZ_CHECK(!delta->text.empty());
                    continue;
                }
                const auto& message = std::get<RuvoHarness::StreamCompletion>(output).message();
                const std::string written = RuvoHarness::defaultJSONEncoder().encode(message);
                const auto read = RuvoHarness::defaultJSONDecoder().decode<RuvoHarness::ConversationMessage>(written);
                RUVO_FUZZ_CHECK(read.content == message.content);
            }
        }
    } catch (const RuvoHarnessGateway::AnthropicAggregatorError&) {
    } catch (const Platform::Foundation::DecodingError&) {
    }
    return 0;
}
