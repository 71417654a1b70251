#pragma once

#include <RuvoHarnessGateway/APIProviderAdapter.hpp>
#include <RuvoHarnessGateway/Anthropic/AnthropicRequestEncoder.hpp>

#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// The Anthropic Messages wire: "POST <base>/<endpointPath>" with "anthropic-version" and the credential, the body
/// from `AnthropicRequestEncoder`, the events folded by `AnthropicStreamAggregator`. Immutable.
class AnthropicMessagesAdapter final : public APIProviderAdapter {
public:
    static constexpr std::string_view defaultEndpointPath = "v1/messages";
    /// The tag of the reasoning blocks this wire produces and replays.
    static constexpr std::string_view wireFormat = "anthropic.messages";

    AnthropicMessagesAdapter(PromptCachingMode promptCachingMode, ReasoningMode reasoning, std::string endpointPath,
                             std::string anthropicVersion)
        : endpointPath_(std::move(endpointPath)), anthropicVersion_(std::move(anthropicVersion)),
          encoder_(promptCachingMode, std::move(reasoning)) {}

    [[nodiscard]] const std::string& endpointPath() const { return endpointPath_; }
    [[nodiscard]] const std::string& anthropicVersion() const { return anthropicVersion_; }
    [[nodiscard]] const AnthropicRequestEncoder& encoder() const { return encoder_; }

    [[nodiscard]] std::string telemetrySystemName() const override;
    [[nodiscard]] std::string telemetryEndpointPath() const override { return endpointPath_; }
    [[nodiscard]] Platform::HTTP::URLRequest buildRequest(const RuvoHarness::APIMessageRequest& request,
                                                          const Platform::Foundation::URL& baseURL,
                                                          const APICredentials& credentials) const override;
    [[nodiscard]] Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    decode(SSEStream stream, const RuvoHarness::Model& model) const override;
    /// True for a 400 whose Anthropic error (type absent or "invalid_request_error") says a thinking signature is
    /// invalid or missing, and is not about the thinking budget or effort.
    [[nodiscard]] bool isReasoningReplayRejection(const RuvoHarness::APIHTTPFailure& failure) const override;

private:
    const std::string endpointPath_;
    const std::string anthropicVersion_;
    const AnthropicRequestEncoder encoder_;
};

/// `path` after `base` with exactly one "/" between them.
[[nodiscard]] std::string joinedEndpointURL(const Platform::Foundation::URL& base, std::string_view path);

} // namespace RuvoHarnessGateway
