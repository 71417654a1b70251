#pragma once

#include <RuvoModule/Gateway/GatewayAttributionTransport.hpp>

#include <RuvoHarness/Model/APIClient.hpp>

#include <DravixPlatformService/DravixPlatformServiceType.hpp>

#include <Platform/HTTP/URLSession.hpp>

#include <memory>
#include <optional>
#include <string>

namespace RuvoModule {

/// Makes the chat's streaming client to the AI gateway: authorized by the account platform's token, tagged with
/// the attribution, refusals mapped by `GatewayErrorMapper`. A plain value; the composition root passes the base
/// URL in from the module's configuration.
struct ChatAPIClientProvider {
    std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform;
    /// Absent: each client gets a session of its own (60 s request time-out).
    std::shared_ptr<const Platform::HTTP::URLSession> session;
    /// The gateway's base URL, whose path ("/ai") the endpoint path is appended to.
    std::string gatewayBaseURL;

    /// An `UnavailableChatClient` when the base URL is not usable: not a URL, or neither https nor http to a
    /// loopback host (127.0.0.1, ::1, localhost), since the bearer token must never travel in the clear.
    [[nodiscard]] std::shared_ptr<RuvoHarness::APIClient>
    makeClient(GatewayAttributionTransport::Attribution attribution) const;

    /// Why `baseURL` cannot serve the chat, worded to follow the setting's name ("is not set", "is not an absolute
    /// URL with a host", "is refused: ..."); none when it can. `makeClient` gives an `UnavailableChatClient` exactly
    /// when this answers. Never repeats the URL, which may carry credentials.
    [[nodiscard]] static std::optional<std::string> refusal(const std::string& baseURL);
};

} // namespace RuvoModule
