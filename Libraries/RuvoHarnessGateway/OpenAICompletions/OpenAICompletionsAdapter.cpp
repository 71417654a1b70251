#include <RuvoHarnessGateway/OpenAICompletions/OpenAICompletionsAdapter.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/OpenAICompletions/OpenAIStreamAggregator.hpp>

#include <RuvoHarness/Tracing/GenAiSystem.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>

namespace RuvoHarnessGateway {

using RuvoHarness::APIStreamEvent;
using Stream = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>;

std::string OpenAICompletionsAdapter::telemetrySystemName() const {
    return std::string(RuvoHarness::GenAiSystem::openai);
}

Platform::HTTP::URLRequest OpenAICompletionsAdapter::buildRequest(const RuvoHarness::APIMessageRequest& request,
                                                                  const Platform::Foundation::URL& baseURL,
                                                                  const APICredentials& credentials) const {
    std::string body = encoder_.encode(request);
    Platform::HTTP::URLRequest urlRequest;
    urlRequest.method = "POST";
    urlRequest.url = joinedEndpointURL(baseURL, endpointPath_);
    urlRequest.setValue("application/json", "Content-Type");
    credentials.apply(urlRequest);
    urlRequest.body = std::move(body);
    return urlRequest;
}

Stream OpenAICompletionsAdapter::decode(SSEStream stream, const RuvoHarness::Model& model) const {
    auto [events, continuation] = Stream::makeStream();
    Platform::Concurrency::Task<void> reading([stream = std::move(stream), model, continuation]() mutable {
        std::exception_ptr failure;
        try {
            OpenAIStreamAggregator aggregator(model, stream.requestID);
            auto iterator = stream.events.makeIterator();
            while (auto event = iterator.next()) {
                Platform::Concurrency::checkCancellation();
                for (auto& output : aggregator.handle(event->data)) {
                    (void)continuation.yield(std::move(output));
                }
                if (aggregator.done()) {
                    break;
                }
            }
            // Without "[DONE]" only a reply that saw its finish reason is complete; anything else was cut off.
            if (!aggregator.done() && aggregator.finishReason()) {
                for (auto& output : aggregator.finish()) {
                    (void)continuation.yield(std::move(output));
                }
            }
            continuation.finish();
            return;
        } catch (const Platform::Concurrency::CancellationError&) {
            continuation.finish();
            return;
        } catch (...) {
            failure = std::current_exception();
        }
        // Handed over outside the handler, so that the consumer holds the last reference to the error.
        continuation.finish(normalizedStreamError(failure));
    });
    continuation.onTermination([reading](Platform::Concurrency::StreamTermination) { reading.cancel(); });
    return events;
}

} // namespace RuvoHarnessGateway
