/*
 * Assembles the ready-made clients from an adapter for the wire format, an authenticator, a
 * transport and an error mapper, all handed to a `StreamingAPIClient` that does the work. The
 * single-vendor clients take a bare key or a full configuration, and the first form delegates to
 * the second. The routing client keeps three such clients, one per wire format, and asks a routing
 * function which to use for a request. Its stream is a relay: a task picks the client, copies
 * events from that client's stream into the returned one, and ends when either side ends.
 */
#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/AnthropicAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/Clients/AnthropicClient.hpp>
#include <RuvoHarnessGateway/Clients/OpenAICompatibleClient.hpp>
#include <RuvoHarnessGateway/Clients/RoutingAPIClient.hpp>
#include <RuvoHarnessGateway/OpenAIAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/OpenAICompletions/OpenAICompletionsAdapter.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesAdapter.hpp>
#include <RuvoHarnessGateway/Streaming/URLSessionSSETransport.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>

namespace RuvoHarnessGateway {

using Stream = Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>;

namespace {

// The parse result is dereferenced unchecked, so `text` must be a URL known to parse; the callers
// here pass the default base URL constants.
Platform::Foundation::URL url(std::string_view text) {
    return *Platform::Foundation::URL::parse(text);
}

// `requestTimeout` takes effect only when `session` is null and a default session is built from
// it. A session that was passed in keeps its own settings.
std::shared_ptr<SSETransport> transportOver(std::shared_ptr<const Platform::HTTP::URLSession> session,
                                            double requestTimeout) {
    if (!session) {
        session = URLSessionSSETransport::ruvoDefaultSession(requestTimeout);
    }
    return std::make_shared<URLSessionSSETransport>(std::move(session));
}

/// Stands in for a vendor whose key was not given, so that no other vendor's key reaches its host.
class MissingAPIKey final : public APIAuthenticator {
public:
    explicit MissingAPIKey(std::string vendor) : vendor_(std::move(vendor)) {}
    [[nodiscard]] APICredentials currentCredentials() override {
        // Thrown when credentials are asked for, not at construction, so a routing client given
        // one vendor's key can still be built and serve that vendor.
        throw RuvoHarness::APIError::authentication("No API key configured for " + vendor_);
    }
    [[nodiscard]] std::optional<APICredentials> refresh(const RuvoHarness::APIHTTPFailure&,
                                                        const APICredentials&) override {
        // There is no second credential to offer, so a rejected request is not given another one
        // from here.
        return std::nullopt;
    }

private:
    std::string vendor_;
};

// Only an absent key selects `MissingAPIKey`. `scheme` decides how a present key is sent, and
// `vendor` is used just for the text of the error.
std::shared_ptr<APIAuthenticator> keyProvider(const std::optional<std::string>& key, APICredentials::Scheme scheme,
                                              std::string vendor) {
    if (!key) {
        return std::make_shared<MissingAPIKey>(std::move(vendor));
    }
    return std::make_shared<StaticAPIKeyProvider>(*key, std::move(scheme));
}

} // namespace

// A given `baseURL` replaces the default outright. The braces fill `HTTPClientConfiguration` by
// position, so the values must stay in its field order: URL, headers, retry policy.
AnthropicClient::Configuration::Configuration(std::optional<Platform::Foundation::URL> baseURL,
                                              std::map<std::string, std::string> headers)
    : http{baseURL ? std::move(*baseURL) : url(defaultBaseURL), std::move(headers), RetryPolicy::standard()} {}

// The null session makes the delegated constructor build a default one with the configuration's
// request timeout.
AnthropicClient::AnthropicClient(std::string apiKey, std::optional<Platform::Foundation::URL> baseURL,
                                 std::map<std::string, std::string> headers)
    : AnthropicClient(Configuration(std::move(baseURL), std::move(headers)),
                      std::make_shared<StaticAPIKeyProvider>(std::move(apiKey), APICredentials::Header{"x-api-key"}),
                      nullptr, std::make_shared<AnthropicAPIErrorMapper>()) {}

// `session` may be null, which `transportOver` handles; `authentication` and `errorMapping` get no
// such fallback here and are passed on as they came.
AnthropicClient::AnthropicClient(const Configuration& configuration, std::shared_ptr<APIAuthenticator> authentication,
                                 std::shared_ptr<const Platform::HTTP::URLSession> session,
                                 std::shared_ptr<const RuvoHarness::APIErrorMapping> errorMapping)
    : client_(std::make_shared<StreamingAPIClient>(
          configuration.http,
          std::make_shared<const AnthropicMessagesAdapter>(configuration.promptCachingMode, configuration.reasoning,
                                                           std::string(AnthropicMessagesAdapter::defaultEndpointPath),
                                                           configuration.anthropicVersion),
          std::move(authentication), transportOver(std::move(session), configuration.requestTimeout),
          std::move(errorMapping))) {}

OpenAICompatibleClient::Configuration::Configuration(std::optional<Platform::Foundation::URL> baseURL,
                                                     std::map<std::string, std::string> headers)
    : http{baseURL ? std::move(*baseURL) : url(defaultBaseURL), std::move(headers), RetryPolicy::standard()} {}

// Differs from the Anthropic shortcut in the credential, a bearer token rather than an "x-api-key"
// header, and in the error mapper.
OpenAICompatibleClient::OpenAICompatibleClient(std::string apiKey, std::optional<Platform::Foundation::URL> baseURL,
                                               std::map<std::string, std::string> headers)
    : OpenAICompatibleClient(Configuration(std::move(baseURL), std::move(headers)),
                             std::make_shared<StaticAPIKeyProvider>(std::move(apiKey), APICredentials::Bearer{}),
                             nullptr, std::make_shared<OpenAIAPIErrorMapper>()) {}

// This adapter takes its arguments in another order than the Anthropic one: the endpoint path
// comes second and the reasoning mode last.
OpenAICompatibleClient::OpenAICompatibleClient(const Configuration& configuration,
                                               std::shared_ptr<APIAuthenticator> authentication,
                                               std::shared_ptr<const Platform::HTTP::URLSession> session,
                                               std::shared_ptr<const RuvoHarness::APIErrorMapping> errorMapping)
    : client_(std::make_shared<StreamingAPIClient>(
          configuration.http,
          std::make_shared<const OpenAICompletionsAdapter>(
              configuration.promptCachingMode, std::string(OpenAICompletionsAdapter::defaultEndpointPath),
              configuration.includeUsageStreamOption, configuration.reasoning),
          std::move(authentication), transportOver(std::move(session), configuration.requestTimeout),
          std::move(errorMapping))) {}

// Builds all three clients up front, whichever keys are present. Both OpenAI wires share one key
// and one HTTP configuration and differ in their adapter.
std::shared_ptr<RoutingAPIClient> RoutingAPIClient::standard(
    APIKeys apiKeys, std::optional<Platform::Foundation::URL> baseURL, std::optional<bool> promptCaching,
    ReasoningMode reasoning, std::shared_ptr<const Platform::HTTP::URLSession> session,
    std::optional<std::string> promptCacheKey, std::function<WireShape(const RuvoHarness::Model&)> route) {
    // Unlike `transportOver`, this hands on a null transport when there is no session. With a
    // session, each call wraps that same session in a new transport. It captures by reference, so
    // it must not outlive this function.
    const auto transport = [&]() -> std::shared_ptr<SSETransport> {
        return session ? std::make_shared<URLSessionSSETransport>(session) : nullptr;
    };
    // Left unset, `promptCaching` counts as true for Anthropic and false for the OpenAI wires; an
    // explicit value applies to all three.
    const PromptCachingMode anthropicCaching = promptCachingMode(promptCaching.value_or(true));
    const PromptCachingMode openAICaching = promptCachingMode(promptCaching.value_or(false));
    // One `baseURL` overrides both vendors' defaults, so all three wires then go to the same base
    // and differ by endpoint path. `value_or` evaluates its argument regardless, so the default is
    // parsed even when it is not used.
    const HTTPClientConfiguration anthropicHTTP{
        baseURL.value_or(url(AnthropicClient::defaultBaseURL)), {}, RetryPolicy::standard()};
    const HTTPClientConfiguration openAIHTTP{
        baseURL.value_or(url(OpenAICompatibleClient::defaultBaseURL)), {}, RetryPolicy::standard()};

    // Declared as the base type, like the two below, so that the returns of the routing lambda
    // agree on one type.
    std::shared_ptr<RuvoHarness::APIClient> anthropic = std::make_shared<StreamingAPIClient>(
        anthropicHTTP,
        std::make_shared<const AnthropicMessagesAdapter>(
            anthropicCaching, reasoning, std::string(AnthropicMessagesAdapter::defaultEndpointPath), "2023-06-01"),
        keyProvider(apiKeys.anthropic, APICredentials::Header{"x-api-key"}, "Anthropic"), transport(),
        std::make_shared<AnthropicAPIErrorMapper>());
    // The literal `true` turns on the usage stream option, which asks for token usage in the
    // stream.
    std::shared_ptr<RuvoHarness::APIClient> completions = std::make_shared<StreamingAPIClient>(
        openAIHTTP,
        std::make_shared<const OpenAICompletionsAdapter>(
            openAICaching, std::string(OpenAICompletionsAdapter::defaultEndpointPath), true, reasoning),
        keyProvider(apiKeys.openAI, APICredentials::Bearer{}, "OpenAI"), transport(),
        std::make_shared<OpenAIAPIErrorMapper>());
    // `promptCacheKey` goes to this wire alone, which is why it can be moved here.
    std::shared_ptr<RuvoHarness::APIClient> responses = std::make_shared<StreamingAPIClient>(
        openAIHTTP,
        std::make_shared<const OpenAIResponsesAdapter>(openAICaching, reasoning,
                                                       std::string(OpenAIResponsesAdapter::defaultEndpointPath),
                                                       std::move(promptCacheKey)),
        keyProvider(apiKeys.openAI, APICredentials::Bearer{}, "OpenAI"), transport(),
        std::make_shared<OpenAIAPIErrorMapper>());

    // The closure owns the clients through shared pointers, so they live as long as the routing
    // function does.
    return std::make_shared<RoutingAPIClient>(
        [route = std::move(route), anthropic, completions, responses](const RuvoHarness::Model& model) {
            const WireShape shape = route(model);
            if (shape == WireShape::anthropicMessages) {
                return anthropic;
            }
            if (shape == WireShape::openAIResponses) {
                return responses;
            }
            // The fallback for any other shape: "openai-completions" lands here, and so does a
            // text that names no known format.
            return completions;
        });
}

// Returns at once; routing and the request itself run in the task. An exception from the routing
// function therefore reaches the consumer through the stream, not from this call.
Stream RoutingAPIClient::streamMessage(RuvoHarness::APIMessageRequest request) {
    auto [stream, continuation] = Stream::makeStream();
    // `route_` and the request are captured by value, so the task does not need this object to
    // stay alive.
    Platform::Concurrency::Task<void> forwarding([route = route_, request = std::move(request), continuation]() {
        std::exception_ptr failure;
        try {
            const std::shared_ptr<RuvoHarness::APIClient> client = route(request.model);
            auto inner = client->streamMessage(request).makeIterator();
            while (auto event = inner.next()) {
                (void)continuation.yield(std::move(*event));
            }
            continuation.finish();
            return;
        } catch (const Platform::Concurrency::CancellationError&) {
            // Cancellation ends the stream normally, so a consumer sees no error and cannot tell
            // it from a completed reply by the ending alone.
            continuation.finish();
            return;
        } catch (...) {
            failure = std::current_exception();
        }
        // Handed over outside the handler, so that the consumer holds the last reference to the error.
        continuation.finish(std::move(failure));
    });
    // Ties the task to the returned stream: once that terminates, the task is cancelled instead of
    // reading on from the inner client.
    continuation.onTermination([forwarding](Platform::Concurrency::StreamTermination) { forwarding.cancel(); });
    return stream;
}

} // namespace RuvoHarnessGateway
