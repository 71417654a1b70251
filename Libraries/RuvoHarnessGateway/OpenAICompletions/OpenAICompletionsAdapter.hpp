#pragma once

#include <RuvoHarnessGateway/APIProviderAdapter.hpp>
#include <RuvoHarnessGateway/OpenAICompletions/OpenAIRequestEncoder.hpp>

#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// The OpenAI chat-completions wire: "POST <base>/<endpointPath>" with the credential, the body from
/// `OpenAIRequestEncoder`, the chunks folded by `OpenAIStreamAggregator`. Never replays reasoning. Immutable.
class OpenAICompletionsAdapter final : public APIProviderAdapter {
public:
    static constexpr std::string_view defaultEndpointPath = "chat/completions";
    static constexpr std::string_view wireFormat = "openai.completions";

    OpenAICompletionsAdapter(PromptCachingMode promptCachingMode, std::string endpointPath,
                             bool includeUsageStreamOption, ReasoningMode reasoning)
        : endpointPath_(std::move(endpointPath)),
          encoder_(promptCachingMode, includeUsageStreamOption, std::move(reasoning)) {}

    [[nodiscard]] const std::string& endpointPath() const { return endpointPath_; }
    [[nodiscard]] const OpenAIRequestEncoder& encoder() const { return encoder_; }

    [[nodiscard]] std::string telemetrySystemName() const override;
    [[nodiscard]] std::string telemetryEndpointPath() const override { return endpointPath_; }
    [[nodiscard]] Platform::HTTP::URLRequest buildRequest(const RuvoHarness::APIMessageRequest& request,
                                                          const Platform::Foundation::URL& baseURL,
                                                          const APICredentials& credentials) const override;
    /// Reads until "[DONE]". A stream that ends without it finishes the message only when a finish reason came;
    /// otherwise it was cut off and ends with no completion and no error.
    [[nodiscard]] Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    decode(SSEStream stream, const RuvoHarness::Model& model) const override;

private:
    const std::string endpointPath_;
    const OpenAIRequestEncoder encoder_;
};

} // namespace RuvoHarnessGateway
