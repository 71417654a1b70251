#pragma once

#include <RuvoHarnessGateway/Clients/ReasoningMode.hpp>
#include <RuvoHarnessGateway/Clients/WireShape.hpp>

#include <RuvoHarness/Model/APIClient.hpp>

#include <Platform/HTTP/URLSession.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoHarnessGateway {

/// Picks a client per request from the request's model and forwards its events unchanged, ending with its error.
class RoutingAPIClient final : public RuvoHarness::APIClient {
public:
    /// Called from the forwarding task, so it must be callable from any thread.
    using Route = std::function<std::shared_ptr<RuvoHarness::APIClient>(const RuvoHarness::Model&)>;

    explicit RoutingAPIClient(Route route) : route_(std::move(route)) {}

    /// The keys of each vendor, bound to their own wires: a wire whose key is absent fails every request with
    /// "Authentication failed: No API key configured for <vendor>" before any attempt.
    struct APIKeys {
        std::optional<std::string> anthropic;
        std::optional<std::string> openAI;
    };

    /// One client per wire shape over the given base URL (else each vendor's public one). The caching switch: absent
    /// infers from the model on the Anthropic wire only, true on all three, false on none. Without a session each
    /// client makes its own default transport; with one, the three share it. The key goes to the responses wire
    /// unchanged. "anthropic-messages" and "openai-responses" (exact text) pick those wires; anything else chat
    /// completions.
    [[nodiscard]] static std::shared_ptr<RoutingAPIClient>
    standard(APIKeys apiKeys, std::optional<Platform::Foundation::URL> baseURL, std::optional<bool> promptCaching,
             ReasoningMode reasoning, std::shared_ptr<const Platform::HTTP::URLSession> session,
             std::optional<std::string> promptCacheKey, std::function<WireShape(const RuvoHarness::Model&)> route);

    /// Returns at once; routing and forwarding run in a task of their own, cancelled when the stream ends.
    [[nodiscard]] Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    streamMessage(RuvoHarness::APIMessageRequest request) override;

private:
    Route route_;
};

} // namespace RuvoHarnessGateway
