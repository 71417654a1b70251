/*
 * Builds the chat's streaming client for a base URL, or an unavailable client when that URL must
 * not receive the bearer token. `makeClient` and `refusal` both read the URL through `parsed`, so
 * they agree on host and scheme whatever their letter case. The working client is put together
 * from a configuration, a message adapter, an authenticator and an attribution transport around
 * the one that streams.
 */
#include <RuvoModule/Gateway/ChatAPIClientProvider.hpp>

#include <RuvoModule/Gateway/GatewayAuthenticator.hpp>
#include <RuvoModule/Gateway/GatewayErrorMapper.hpp>
#include <RuvoModule/Gateway/UnavailableChatClient.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/HTTPClientConfiguration.hpp>
#include <RuvoHarnessGateway/Streaming/URLSessionSSETransport.hpp>
#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <optional>

namespace RuvoModule {
namespace {

/// The base URL and its host and scheme in lower case, when it parses with a host.
struct ParsedBaseURL {
    Platform::Foundation::URL url;
    std::string host;
    std::string scheme;
};

// Gives nothing both for text that does not parse and for a URL without a host. A scheme written
// "HTTP" comes back as "http", so callers can compare it directly.
std::optional<ParsedBaseURL> parsed(const std::string& text) {
    auto url = Platform::Foundation::URL::parse(text);
    if (!url) {
        return std::nullopt;
    }
    // A missing host becomes an empty one, so a single check covers both. The host and scheme are
    // copied out before the URL is moved from.
    std::string host = Platform::Foundation::Unicode::lowercased(url->host().value_or(""));
    if (host.empty()) {
        return std::nullopt;
    }
    std::string scheme = Platform::Foundation::Unicode::lowercased(url->scheme());
    return ParsedBaseURL{std::move(*url), std::move(host), std::move(scheme)};
}

/// The base URL when a bearer token may be sent to it.
std::optional<Platform::Foundation::URL> usableBaseURL(const std::string& text) {
    auto base = parsed(text);
    if (!base || !(base->scheme == "https" || (base->scheme == "http" && base->url.hasLoopbackHost()))) {
        return std::nullopt;
    }
    return std::move(base->url);
}

} // namespace

// Tests run from the least to the most specific, and the first that fails words the answer. A URL
// with a host and the scheme ftp passes the first three and is refused for its scheme.
std::optional<std::string> ChatAPIClientProvider::refusal(const std::string& baseURL) {
    if (baseURL.empty()) {
        return "is not set";
    }
    const auto base = parsed(baseURL);
    if (!base) {
        return "is not an absolute URL with a host";
    }
    if (base->scheme == "http" && !base->url.hasLoopbackHost()) {
        // Names the host alone and not the URL, whose other parts may hold credentials.
        return "is refused: http would carry the access token in the clear, so it may name only a loopback "
               "address (127.0.0.1, ::1, localhost), not " +
               base->host;
    }
    if (base->scheme != "https" && base->scheme != "http") {
        return "is refused: its scheme " + base->scheme + " is neither https nor http";
    }
    return std::nullopt;
}

std::shared_ptr<RuvoHarness::APIClient>
ChatAPIClientProvider::makeClient(GatewayAttributionTransport::Attribution attribution) const {
    auto baseURL = usableBaseURL(gatewayBaseURL);
    if (!baseURL) {
        return std::make_shared<UnavailableChatClient>();
    }
    // The feature header set here stays in force for requests the transport finds no attribution
    // for.
    RuvoHarnessGateway::HTTPClientConfiguration configuration{
        std::move(*baseURL), {{"X-Ai-Feature", "chat"}}, RuvoHarnessGateway::RetryPolicy{3, 1.0, 30.0}};
    auto adapter = std::make_shared<const RuvoHarnessGateway::AnthropicMessagesAdapter>(
        RuvoHarnessGateway::PromptCachingMode::inferFromModel, RuvoHarnessGateway::ReasoningMode::auto_(),
        "v1/spw/assistant", "2023-06-01");
    // A given session is shared by the clients made here; without one, each call asks for a
    // default session.
    std::shared_ptr<const Platform::HTTP::URLSession> urlSession =
        session ? session : RuvoHarnessGateway::URLSessionSSETransport::ruvoDefaultSession(60);
    // The transport and the client hold this same mapper, so a loading failure the transport notes
    // reaches the object the client maps errors with.
    auto errorMapper = std::make_shared<const GatewayErrorMapper>();
    auto transport = std::make_shared<GatewayAttributionTransport>(
        std::make_shared<RuvoHarnessGateway::URLSessionSSETransport>(std::move(urlSession)), std::move(attribution),
        errorMapper);
    return std::make_shared<RuvoHarnessGateway::StreamingAPIClient>(std::move(configuration), std::move(adapter),
                                                                    std::make_shared<GatewayAuthenticator>(platform),
                                                                    std::move(transport), std::move(errorMapper));
}

} // namespace RuvoModule
