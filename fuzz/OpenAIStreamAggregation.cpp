// OpenAI stream aggregation, both wires: any event-stream body folds without any error but the aggregators' own,
// text deltas are never empty, at most one completion comes (a later finish adds nothing), and its message writes and
// reads back with equal content.
#include "FuzzCheck.hpp"

#include <RuvoHarnessGateway/OpenAICompletions/OpenAIStreamAggregator.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesStreamAggregator.hpp>
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <vector>

namespace {

template <typename Aggregator, typename Error> void fold(const std::vector<RuvoHarnessGateway::SSEEvent>& events) {
    Aggregator aggregator(RuvoHarness::Model("OpenAI", RuvoHarness::WireModelID("gpt-x"), 1), "req");
    std::size_t completions = 0;
    try {
        for (const auto& event : events) {
            for (const auto& output : aggregator.handle(event.data)) {
                if (const auto* delta = output.ifTextDelta()) {
                    RUVO_FUZZ_CHECK(!delta->text.empty());
                } else if (const auto* done = output.ifMessageComplete()) {
                    ++completions;
                    const std::string written = RuvoHarness::defaultJSONEncoder().encode(done->message);
                    const auto read =
                        RuvoHarness::defaultJSONDecoder().decode<RuvoHarness::ConversationMessage>(written);
                    RUVO_FUZZ_CHECK(read.content == done->message.content);
                }
            }
            if (aggregator.done()) {
                break;
            }
        }
        const bool wasDone = aggregator.done();
        const auto rest = aggregator.finish();
        RUVO_FUZZ_CHECK(wasDone ? rest.empty() : rest.size() == 1);
        RUVO_FUZZ_CHECK(aggregator.finish().empty());
    } catch (const Error&) {
    }
    RUVO_FUZZ_CHECK(completions <= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<RuvoHarnessGateway::SSEEvent> events;
    RuvoHarnessGateway::SSEFramer framer;
    framer.feed(std::string_view(reinterpret_cast<const char*>(data), size),
                [&](RuvoHarnessGateway::SSEEvent event) { events.push_back(std::move(event)); });
    if (auto last = framer.finish()) {
        events.push_back(std::move(*last));
    }
    fold<RuvoHarnessGateway::OpenAIStreamAggregator, RuvoHarnessGateway::OpenAIAggregatorError>(events);
    fold<RuvoHarnessGateway::OpenAIResponsesStreamAggregator, RuvoHarnessGateway::OpenAIResponsesAggregatorError>(
        events);
    return 0;
}
