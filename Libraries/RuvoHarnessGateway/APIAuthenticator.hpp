#pragma once

#include <RuvoHarnessGateway/APICredentials.hpp>

#include <RuvoHarness/Model/APIHTTPFailure.hpp>

#include <optional>

namespace RuvoHarnessGateway {

/// Where a client's credentials come from and how they are renewed after a refused attempt. Shared by concurrent
/// requests.
class APIAuthenticator {
public:
    virtual ~APIAuthenticator() = default;

    /// The credentials to use now; asked once per request. May block and may throw.
    [[nodiscard]] virtual APICredentials currentCredentials() = 0;
    /// Renewed credentials after `failure` of an attempt made with `invalidating`, or none when no renewal
    /// applies to it. Never throws.
    [[nodiscard]] virtual std::optional<APICredentials> refresh(const RuvoHarness::APIHTTPFailure& failure,
                                                                const APICredentials& invalidating) = 0;
};

/// A fixed key, never renewed.
class StaticAPIKeyProvider final : public APIAuthenticator {
public:
    StaticAPIKeyProvider(std::string apiKey, APICredentials::Scheme scheme)
        : credentials_{std::move(apiKey), std::move(scheme)} {}

    [[nodiscard]] const APICredentials& credentials() const { return credentials_; }
    [[nodiscard]] APICredentials currentCredentials() override { return credentials_; }
    [[nodiscard]] std::optional<APICredentials> refresh(const RuvoHarness::APIHTTPFailure&,
                                                        const APICredentials&) override {
        return std::nullopt;
    }

private:
    const APICredentials credentials_;
};

} // namespace RuvoHarnessGateway
