/*
 * Translates between the harness's requests and events and the Anthropic Messages wire format. A
 * request is built from the encoded body, the joined endpoint URL and the headers. Decoding passes
 * each server-sent event through one aggregator per stream, with a short path for text deltas, and
 * turns its outputs into harness events. A separate check reads the error envelope of a failed
 * attempt to tell whether replayed reasoning was refused.
 */
#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/Streaming/DecodedStream.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/Clients/CachingAndReasoning.hpp>
#include <RuvoHarnessGateway/ProviderErrorEnvelopes.hpp>

#include <RuvoHarness/Tracing/GenAiSystem.hpp>

#include <Platform/Concurrency/CancellationError.hpp>

#include <array>

namespace RuvoHarnessGateway {

using RuvoHarness::APIStreamEvent;
using Stream = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>;

std::string joinedEndpointURL(const Platform::Foundation::URL& base, std::string_view path) {
    std::string url = base.absoluteString();
    // Slashes are stripped on both sides so that exactly one joins the parts: a base ending in
    // "/api//" and the path "/messages" give "/api/messages". An empty path leaves a single slash
    // at the end.
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    url += '/';
    url += path;
    return url;
}

std::string AnthropicMessagesAdapter::telemetrySystemName() const {
    return std::string(RuvoHarness::GenAiSystem::anthropic);
}

Platform::HTTP::URLRequest AnthropicMessagesAdapter::buildRequest(const RuvoHarness::APIMessageRequest& request,
                                                                  const Platform::Foundation::URL& baseURL,
                                                                  const APICredentials& credentials) const {
    std::string body = encoder_.encode(request);
    Platform::HTTP::URLRequest urlRequest;
    urlRequest.method = "POST";
    urlRequest.url = joinedEndpointURL(baseURL, endpointPath_);
    urlRequest.setValue("application/json", "Content-Type");
    urlRequest.setValue(anthropicVersion_, "anthropic-version");
    // Applied after the fixed headers, so a scheme that names one of them replaces its value.
    credentials.apply(urlRequest);
    urlRequest.body = std::move(body);
    return urlRequest;
}

Stream AnthropicMessagesAdapter::decode(SSEStream stream, const RuvoHarness::Model& model) const {
    // Copied out first, because the stream is moved into the same call that takes the closure, and
    // the order in which arguments are evaluated is not fixed.
    std::optional<std::string> requestID = stream.requestID;
    return decodedStream(
        std::move(stream),
        [aggregator = AnthropicStreamAggregator(), outputs = std::vector<AnthropicStreamAggregator::Output>(), model,
         requestID = std::move(requestID)](const SSEEventView& event,
                                           Platform::Concurrency::RingQueue<APIStreamEvent>& out) mutable {
            // Most events are text deltas, handed straight on.
            if (const auto text = aggregator.consumeCompactTextDelta(event.data)) {
                // An empty delta still counts as handled: it sends nothing out and skips the full
                // parse below.
                if (!text->empty()) {
                    out.emplace_back(APIStreamEvent::TextDelta{std::string(*text)});
                }
                return false;
            }
            aggregator.consume(event.event, event.data, outputs);
            for (auto& output : outputs) {
                if (auto* delta = std::get_if<AnthropicStreamAggregator::TextDelta>(&output)) {
                    out.push_back(APIStreamEvent::TextDelta{std::move(delta->text)});
                } else {
                    // The completion is dropped with the outputs, so its message is taken, not copied.
                    auto& completion = std::get<RuvoHarness::StreamCompletion>(output);
                    // Usage and stop reason are read before the message is taken, since that call
                    // may move out of the completion.
                    const RuvoHarness::UsageSnapshot usage = completion.usage();
                    std::optional<std::string> stopReason = completion.stopReason();
                    out.push_back(APIStreamEvent::messageComplete(
                        std::move(completion).stampedMessage(model, requestID), usage, std::move(stopReason)));
                }
            }
            // The buffer lives in the closure across events, so it is emptied here for the next
            // one.
            outputs.clear();
            return false;
        },
        [](Platform::Concurrency::RingQueue<APIStreamEvent>&) {});
}

bool AnthropicMessagesAdapter::isReasoningReplayRejection(const RuvoHarness::APIHTTPFailure& failure) const {
    if (failure.status != 400) {
        return false;
    }
    const auto envelope = AnthropicErrorEnvelope::read(failure.body);
    if (!envelope) {
        return false;
    }
    std::string message = envelope->error.message;
    // The search words below are lower case, so ASCII capitals are folded first; other bytes stay
    // as they are.
    for (char& c : message) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    static constexpr std::array<std::string_view, 2> aboutSettings{"budget_tokens", "reasoning_effort"};
    static constexpr std::array<std::string_view, 4> refusals{"invalid", "not valid", "does not match", "missing"};
    // A message must name the signature and a refusal, and no reasoning setting: "Invalid
    // signature in block" passes, while "budget_tokens is invalid" does not.
    if (containsAny(aboutSettings, message) || message.find("signature") == std::string::npos ||
        !containsAny(refusals, message)) {
        return false;
    }
    // An envelope without a type is accepted on its message alone; a type other than this one
    // rules the rejection out.
    return !envelope->error.type || *envelope->error.type == "invalid_request_error";
}

} // namespace RuvoHarnessGateway
