#pragma once

#include <RuvoHarnessGateway/APIAuthenticator.hpp>

#include <DravixPlatformService/DravixPlatformServiceType.hpp>

#include <memory>

namespace RuvoModule {

/// Authorizes gateway requests with the account platform's access token, as a bearer credential. Immutable;
/// shared by concurrent requests.
class GatewayAuthenticator final : public RuvoHarnessGateway::APIAuthenticator {
public:
    explicit GatewayAuthenticator(std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform)
        : platform_(std::move(platform)) {}

    /// Platform failures are translated: a network failure throws its URL error, an unexpected response an
    /// `APIError` request failure naming the status when there is one; any other error passes unchanged.
    [[nodiscard]] RuvoHarnessGateway::APICredentials currentCredentials() override;
    /// For a 401 only: the platform's renewal of the refused token. None for any other status, or when the
    /// renewal fails.
    [[nodiscard]] std::optional<RuvoHarnessGateway::APICredentials>
    refresh(const RuvoHarness::APIHTTPFailure& failure,
            const RuvoHarnessGateway::APICredentials& invalidating) override;

private:
    const std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform_;
};

} // namespace RuvoModule
