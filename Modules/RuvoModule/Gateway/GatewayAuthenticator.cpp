/*
 * Bridges the platform account service and the gateway's request code, turning the platform's
 * access token into a bearer credential. A request first takes its key from `currentCredentials`,
 * which reports trouble by throwing; when the gateway rejects that key, `refresh` trades it for a
 * new one and reports trouble by returning nothing. The only state is the shared platform pointer.
 */
#include <RuvoModule/Gateway/GatewayAuthenticator.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <DravixPlatformService/DravixPlatformError.hpp>

#include <Platform/Foundation/Date.hpp>

#include <string>

namespace RuvoModule {

using DravixPlatformService::DravixPlatformError;
using RuvoHarness::APIError;
using RuvoHarnessGateway::APICredentials;

RuvoHarnessGateway::APICredentials GatewayAuthenticator::currentCredentials() {
    try {
        return APICredentials{platform_->accessToken().value, APICredentials::Bearer{}};
    } catch (const DravixPlatformError& error) {
        switch (error.kind()) {
        case DravixPlatformError::Case::network:
            if (error.urlError()) {
                // Throws the inner URL error itself, so a caller's handler for URL errors matches
                // it.
                throw *error.urlError();
            }
            throw;
        case DravixPlatformError::Case::unexpectedResponse:
            if (const auto status = error.statusCode()) {
                throw APIError::requestFailed("The platform answered the token request with HTTP " +
                                              std::to_string(*status));
            }
            throw APIError::requestFailed("The platform gave no usable answer to the token request");
        case DravixPlatformError::Case::credentialMissing:
        case DravixPlatformError::Case::credentialUnknown:
            throw;
        }
        // Reached only by a kind without a case above; it leaves as it came.
        throw;
    }
}

std::optional<RuvoHarnessGateway::APICredentials>
GatewayAuthenticator::refresh(const RuvoHarness::APIHTTPFailure& failure, const APICredentials& invalidating) {
    if (failure.status != 401) {
        return std::nullopt;
    }
    try {
        // The refused key as an already expired token, so the platform never hands the same one back.
        const DravixPlatformService::PlatformAccessToken refused{invalidating.apiKey,
                                                                 Platform::Foundation::Date::distantPast()};
        return APICredentials{platform_->renewAccessToken(refused).value, APICredentials::Bearer{}};
    } catch (...) {
        // Swallows every renewal error, since an empty result is how this method says that no new
        // credential exists.
        return std::nullopt;
    }
}

} // namespace RuvoModule
