/*
 * Connects the chat-completions wire to the generic client: it turns a message request into an
 * HTTP POST and the answering event stream into API events. The encoder supplies the body, and one
 * aggregator per reply gathers the chunks. `decodedStream` drives that aggregator through two
 * callbacks, one for an event and one for the end of input.
 */
#include <RuvoHarnessGateway/OpenAICompletions/OpenAICompletionsAdapter.hpp>
#include <RuvoHarnessGateway/Streaming/DecodedStream.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/OpenAICompletions/OpenAIStreamAggregator.hpp>

#include <RuvoHarness/Tracing/GenAiSystem.hpp>

#include <Platform/Concurrency/CancellationError.hpp>

namespace RuvoHarnessGateway {

using RuvoHarness::APIStreamEvent;
using CompletionsStream = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>;

std::string OpenAICompletionsAdapter::telemetrySystemName() const {
    return std::string(RuvoHarness::GenAiSystem::openai);
}

Platform::HTTP::URLRequest OpenAICompletionsAdapter::buildRequest(const RuvoHarness::APIMessageRequest& request,
                                                                  const Platform::Foundation::URL& baseURL,
                                                                  const APICredentials& credentials) const {
    // Encoding can throw, so it runs before any of the HTTP request is put together.
    std::string body = encoder_.encode(request);
    Platform::HTTP::URLRequest urlRequest;
    urlRequest.method = "POST";
    urlRequest.url = joinedEndpointURL(baseURL, endpointPath_);
    urlRequest.setValue("application/json", "Content-Type");
    credentials.apply(urlRequest);
    urlRequest.body = std::move(body);
    return urlRequest;
}

CompletionsStream OpenAICompletionsAdapter::decode(SSEStream stream, const RuvoHarness::Model& model) const {
    // `requestID` must be read before `stream` is moved from below. Both callbacks share this
    // aggregator, because the end-of-input one needs the state the events left behind.
    auto aggregator = std::make_shared<OpenAIStreamAggregator>(model, stream.requestID);
    return decodedStream(
        std::move(stream),
        [aggregator](const SSEEventView& event, Platform::Concurrency::RingQueue<APIStreamEvent>& out) {
            for (auto& output : aggregator->handle(event.data)) {
                out.push_back(std::move(output));
            }
            // True once the aggregator has seen the end of the reply, which stops the reading.
            return aggregator->done();
        },
        [aggregator](Platform::Concurrency::RingQueue<APIStreamEvent>& out) {
            // Without "[DONE]" only a reply that saw its finish reason is complete; anything else was cut off.
            if (aggregator->finishReason()) {
                for (auto& output : aggregator->finish()) {
                    out.push_back(std::move(output));
                }
            }
        });
}

} // namespace RuvoHarnessGateway
