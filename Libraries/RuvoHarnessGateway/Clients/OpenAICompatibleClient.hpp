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

/// A ready-made client of the OpenAI chat-completions wire, for the provider or any server that speaks it.
class OpenAICompatibleClient final : public RuvoHarness::APIClient {
public:
    /// The provider's public API base with "/v1" (a setting).
    static constexpr std::string_view defaultBaseURL = "https://api.openai.com/v1";

    struct Configuration : CachingAndReasoningViews<Configuration> {
        HTTPClientConfiguration http;
        bool includeUsageStreamOption = true;
        double requestTimeout = 60;
        PromptCachingMode promptCachingMode = PromptCachingMode::disabled;
        ReasoningMode reasoning = ReasoningMode::auto_();

        Configuration(Platform::Foundation::URL baseURL, std::map<std::string, std::string> headers, RetryPolicy retry,
                      bool includeUsageStreamOption, double requestTimeout, bool enablePromptCaching,
                      ReasoningMode reasoning)
            : http{std::move(baseURL), std::move(headers), retry}, includeUsageStreamOption(includeUsageStreamOption),
              requestTimeout(requestTimeout),
              promptCachingMode(RuvoHarnessGateway::promptCachingMode(enablePromptCaching)),
              reasoning(std::move(reasoning)) {}
        /// The defaults: the public base URL unless one is given, usage in the stream, caching off.
        explicit Configuration(std::optional<Platform::Foundation::URL> baseURL = std::nullopt,
                               std::map<std::string, std::string> headers = {});
    };

    /// The key as a bearer credential, the default configuration, the provider's error mapper.
    OpenAICompatibleClient(std::string apiKey, std::optional<Platform::Foundation::URL> baseURL = std::nullopt,
                           std::map<std::string, std::string> headers = {});
    OpenAICompatibleClient(const Configuration& configuration, std::shared_ptr<APIAuthenticator> authentication,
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
