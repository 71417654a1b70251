#pragma once

#include <RuvoHarnessGateway/APIAuthenticator.hpp>
#include <RuvoHarnessGateway/Clients/WireClientConfiguration.hpp>
#include <RuvoHarnessGateway/HTTPClientConfiguration.hpp>
#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <Platform/HTTP/URLSession.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// A ready-made client of the Anthropic Messages wire: one streaming client built at construction.
class AnthropicClient final : public RuvoHarness::APIClient {
public:
    /// The provider's public API base (a setting; no path).
    static constexpr std::string_view defaultBaseURL = "https://api.anthropic.com";

    struct Configuration : CachingAndReasoningViews<Configuration> {
        HTTPClientConfiguration http;
        std::string anthropicVersion = "2023-06-01";
        /// Of the URL session built when none is given.
        double requestTimeout = 60;
        PromptCachingMode promptCachingMode = PromptCachingMode::inferFromModel;
        ReasoningMode reasoning = ReasoningMode::auto_();

        Configuration(Platform::Foundation::URL baseURL, std::map<std::string, std::string> headers,
                      std::string anthropicVersion, RetryPolicy retry, double requestTimeout, bool enablePromptCaching,
                      ReasoningMode reasoning)
            : http{std::move(baseURL), std::move(headers), retry}, anthropicVersion(std::move(anthropicVersion)),
              requestTimeout(requestTimeout),
              promptCachingMode(RuvoHarnessGateway::promptCachingMode(enablePromptCaching)),
              reasoning(std::move(reasoning)) {}
        /// The defaults: the public base URL unless one is given, retry 3 / 1 s / 30 s, caching inferred.
        explicit Configuration(std::optional<Platform::Foundation::URL> baseURL = std::nullopt,
                               std::map<std::string, std::string> headers = {});
    };

    /// The key in "x-api-key", the default configuration, the provider's error mapper.
    AnthropicClient(std::string apiKey, std::optional<Platform::Foundation::URL> baseURL = std::nullopt,
                    std::map<std::string, std::string> headers = {});
    AnthropicClient(const Configuration& configuration, std::shared_ptr<APIAuthenticator> authentication,
                    std::shared_ptr<const Platform::HTTP::URLSession> session,
                    std::shared_ptr<const RuvoHarness::APIErrorMapping> errorMapping);

    [[nodiscard]] Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    streamMessage(RuvoHarness::APIMessageRequest request) override {
        return client_->streamMessage(std::move(request));
    }

private:
    std::shared_ptr<StreamingAPIClient> client_;
};

} // namespace RuvoHarnessGateway
