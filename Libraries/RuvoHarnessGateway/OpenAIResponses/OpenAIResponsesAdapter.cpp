/*
 * Ties the responses wire to the gateway: it builds the POST request, turns the server's events
 * into harness events and recognises errors caused by replayed reasoning. The request body comes
 * from `encoder_`, while every decoded stream gets an aggregator of its own, so streams share no
 * state. The rejection check works only on the failure it is given.
 */
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesAdapter.hpp>
#include <RuvoHarnessGateway/Streaming/DecodedStream.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/Clients/CachingAndReasoning.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesStreamAggregator.hpp>
#include <RuvoHarnessGateway/ProviderErrorEnvelopes.hpp>

#include <RuvoHarness/Tracing/GenAiSystem.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <array>

namespace RuvoHarnessGateway {

using RuvoHarness::APIStreamEvent;
using Stream = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>;

std::string OpenAIResponsesAdapter::telemetrySystemName() const {
    return std::string(RuvoHarness::GenAiSystem::openai);
}

Platform::HTTP::URLRequest OpenAIResponsesAdapter::buildRequest(const RuvoHarness::APIMessageRequest& request,
                                                                const Platform::Foundation::URL& baseURL,
                                                                const APICredentials& credentials) const {
    // Encoding comes first, so when it throws, no request has been built and no credential
    // applied.
    std::string body = encoder_.encode(request);
    Platform::HTTP::URLRequest urlRequest;
    urlRequest.method = "POST";
    urlRequest.url = joinedEndpointURL(baseURL, endpointPath_);
    urlRequest.setValue("application/json", "Content-Type");
    credentials.apply(urlRequest);
    urlRequest.body = std::move(body);
    return urlRequest;
}

Stream OpenAIResponsesAdapter::decode(SSEStream stream, const RuvoHarness::Model& model) const {
    // Copied before the stream is moved. Function arguments have no fixed evaluation order, so
    // reading it inside the call could meet a stream that was already moved from.
    std::optional<std::string> requestID = stream.requestID;
    // A stream that ends before its completion event was cut off: no reply.
    return decodedStream(
        std::move(stream),
        [aggregator = OpenAIResponsesStreamAggregator(model, std::move(requestID))](
            const SSEEventView& event, Platform::Concurrency::RingQueue<APIStreamEvent>& out) mutable {
            for (auto& output : aggregator.handle(event.data)) {
                out.push_back(std::move(output));
            }
            // Becomes true once the aggregator has handled a completed or incomplete response,
            // which ends the reading.
            return aggregator.done();
        },
        [](Platform::Concurrency::RingQueue<APIStreamEvent>&) {});
}

// Goes from strong evidence to weak: the named parameter, then the error type or code together
// with the message, and the message alone last.
bool OpenAIResponsesAdapter::isReasoningReplayRejection(const RuvoHarness::APIHTTPFailure& failure) const {
    if (failure.status != 400) {
        return false;
    }
    const auto envelope = OpenAIErrorEnvelope::read(failure.body);
    if (!envelope) {
        return false;
    }
    const auto& error = envelope->error;
    // An absent field becomes empty text, so the searches below need no null checks.
    const auto lowered = [](const std::optional<std::string>& text) {
        return text ? Platform::Foundation::Unicode::lowercased(*text) : std::string();
    };
    const std::string message = lowered(error.message);
    const std::string type = lowered(error.type);
    const std::string code = lowered(error.code);
    const std::string param = lowered(error.param);

    static constexpr std::array<std::string_view, 4> settings{"reasoning_effort", "reasoning.effort",
                                                              "reasoning_summary", "reasoning.summary"};
    static constexpr std::array<std::string_view, 3> replayed{"encrypted_content", "rs_", "reasoning"};
    static constexpr std::array<std::string_view, 6> refusals{"invalid", "not valid", "not found",
                                                              "expired", "decrypt",   "does not match"};
    // Must precede the searches for "reasoning", which "reasoning.effort" would also match; a
    // refused setting would then pass for a refused replay.
    if (containsAny(settings, param) || containsAny(settings, message)) {
        return false;
    }
    if (param.find("encrypted_content") != param.npos || param.find("reasoning") != param.npos) {
        return true;
    }
    // Covers a parameter such as "input[3].id", which says nothing about reasoning itself; the
    // message has to supply that.
    if (param.find("input[") != param.npos && containsAny(replayed, message)) {
        return true;
    }
    if ((type.find("invalid_request_error") != type.npos || code.find("invalid_value") != code.npos ||
         code.find("invalid_request") != code.npos) &&
        containsAny(replayed, message)) {
        return true;
    }
    // With neither parameter nor code, only an error that also lacks a type is judged by wording.
    // "Item rs_1 not found" counts, as it names an item and a refusal; "reasoning failed" has
    // neither "item" nor a refusal and does not.
    if (!error.param && !error.code) {
        if (error.type) {
            return false;
        }
        const bool aboutReasoning = message.find("encrypted_content") != message.npos ||
                                    message.find("rs_") != message.npos ||
                                    (message.find("reasoning") != message.npos && message.find("item") != message.npos);
        return aboutReasoning && containsAny(refusals, message);
    }
    return false;
}

} // namespace RuvoHarnessGateway
