#pragma once

#include <Platform/HTTP/URLSessionConfiguration.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::SignIn {

/// A successful answer of the token endpoint (RFC 6749, section 5.1).
struct TokenResponse {
    std::string accessToken;
    std::optional<std::int64_t> expiresIn;
    std::optional<std::string> refreshToken;
    std::optional<std::string> idToken;
    /// The granted scopes as sent, space-separated; none when the endpoint left them out (granted as asked).
    std::optional<std::string> scope;
};

/// Posts a form to the token endpoint and reads its answer: a token response; an error response (status 400 or
/// 401 with an "error" text) as a token-domain error carrying it; a transport failure as a general network error;
/// anything else as a general server error. A cancellation of the calling task is thrown as `CancellationError`.
[[nodiscard]] std::expected<TokenResponse, std::shared_ptr<const SignInError>>
requestTokens(const std::string& endpoint, const std::vector<std::pair<std::string, std::string>>& form,
              const HTTP::URLSessionConfiguration& configuration);

} // namespace Platform::SignIn
