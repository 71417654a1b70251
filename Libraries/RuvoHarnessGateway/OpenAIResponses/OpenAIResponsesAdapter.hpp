#pragma once

#include <RuvoHarnessGateway/APIProviderAdapter.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesRequestEncoder.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// The OpenAI responses wire: "POST <base>/<endpointPath>" with the credential, the body from
/// `OpenAIResponsesRequestEncoder`, the events folded by `OpenAIResponsesStreamAggregator`. Immutable.
class OpenAIResponsesAdapter final : public APIProviderAdapter {
public:
    static constexpr std::string_view defaultEndpointPath = "responses";
    static constexpr std::string_view wireFormat = "openai.responses";

    OpenAIResponsesAdapter(PromptCachingMode promptCachingMode, ReasoningMode reasoning, std::string endpointPath,
                           std::optional<std::string> promptCacheKey)
        : endpointPath_(std::move(endpointPath)),
          encoder_(promptCachingMode, std::move(reasoning), std::move(promptCacheKey)) {}

    [[nodiscard]] const std::string& endpointPath() const { return endpointPath_; }
    [[nodiscard]] const OpenAIResponsesRequestEncoder& encoder() const { return encoder_; }

    [[nodiscard]] std::string telemetrySystemName() const override;
    [[nodiscard]] std::string telemetryEndpointPath() const override { return endpointPath_; }
    [[nodiscard]] Platform::HTTP::URLRequest buildRequest(const RuvoHarness::APIMessageRequest& request,
                                                          const Platform::Foundation::URL& baseURL,
                                                          const APICredentials& credentials) const override;
    /// Reads until the completion event; a stream that ends before it was cut off and ends with no completion and
    /// no error.
    [[nodiscard]] Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    decode(SSEStream stream, const RuvoHarness::Model& model) const override;
    /// True for a 400 whose OpenAI error points at replayed reasoning items (and not at the reasoning settings).
    [[nodiscard]] bool isReasoningReplayRejection(const RuvoHarness::APIHTTPFailure& failure) const override;

private:
    const std::string endpointPath_;
    const OpenAIResponsesRequestEncoder encoder_;
};

} // namespace RuvoHarnessGateway
