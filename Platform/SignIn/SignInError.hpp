#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::SignIn {

/// The sign-in library's own errors.
inline constexpr std::string_view signInErrorDomain = "GoogleSignInBroker";
/// Failures of the OAuth flow itself: cancellation, the network, unusable answers, the redirect listener.
inline constexpr std::string_view oauthGeneralErrorDomain = "Platform.SignIn.OAuth.General";
/// An error response delivered to the redirect address by the authorization endpoint.
inline constexpr std::string_view oauthAuthorizationErrorDomain = "Platform.SignIn.OAuth.Authorization";
/// An error response of the token endpoint.
inline constexpr std::string_view oauthTokenErrorDomain = "Platform.SignIn.OAuth.Token";
/// The browser session's own errors, under a general error when the session ended without an answer.
inline constexpr std::string_view webAuthenticationSessionErrorDomain =
    "com.apple.AuthenticationServices.WebAuthenticationSession";

/// Codes of `signInErrorDomain`.
enum SignInErrorCode : int {
    missingScopes = -2,
};

/// Codes of `oauthGeneralErrorDomain`.
enum OAuthGeneralErrorCode : int {
    userCanceledAuthorizationFlow = -3,
    networkError = -5,
    serverError = -6,
    browserOpenError = -10,
    tokenRefreshError = -11,
    invalidAuthorizationResponse = -12,
    redirectListenerError = -13,
    randomnessUnavailable = -14,
};

/// Codes of the two OAuth response domains, after the "error" text of the response (RFC 6749, 4.1.2.1 and 5.2).
enum OAuthResponseErrorCode : int {
    otherOAuthError = -1,
    invalidRequest = -2,
    unauthorizedClient = -3,
    accessDenied = -4,
    unsupportedResponseType = -5,
    invalidScope = -6,
    serverErrorResponse = -7,
    temporarilyUnavailable = -8,
    invalidClient = -9,
    invalidGrant = -10,
    unsupportedGrantType = -11,
};

/// Codes of `webAuthenticationSessionErrorDomain`.
enum WebAuthenticationSessionErrorCode : int {
    canceledLogin = 1,
};

/// An error as the sign-in library reports it: a domain, a code, a readable description, and in place of a user-info
/// map the two entries callers read, the underlying error and the OAuth error response (a JSON object).
class SignInError final : public Core::Error {
public:
    SignInError(std::string domain, int code, std::string localizedDescription,
                std::shared_ptr<const SignInError> underlyingError = nullptr,
                std::optional<Foundation::JSONObject> errorResponse = std::nullopt);

    [[nodiscard]] const std::string& domain() const noexcept { return domain_; }
    [[nodiscard]] int code() const noexcept { return code_; }
    [[nodiscard]] const std::string& localizedDescription() const noexcept { return localizedDescription_; }
    [[nodiscard]] const std::shared_ptr<const SignInError>& underlyingError() const noexcept { return underlying_; }
    /// The parsed error response of the authorization or token endpoint, for errors of those two domains.
    [[nodiscard]] const std::optional<Foundation::JSONObject>& errorResponse() const noexcept { return response_; }
    /// The description followed by "(domain:code)".
    [[nodiscard]] std::string description() const override;

    /// The general error of a sign-in that ended without an answer, over the browser session's cancelled login.
    [[nodiscard]] static std::shared_ptr<const SignInError> cancelled();
    /// An error of `domain` (authorization or token) from an endpoint's error response, coded after its "error".
    [[nodiscard]] static std::shared_ptr<const SignInError> fromErrorResponse(std::string_view domain,
                                                                              Foundation::JSONObject response);
    /// The code of an OAuth "error" text; `otherOAuthError` for any text RFC 6749 does not define.
    [[nodiscard]] static int responseErrorCode(std::string_view error);

private:
    std::string domain_;
    int code_;
    std::string localizedDescription_;
    std::shared_ptr<const SignInError> underlying_;
    std::optional<Foundation::JSONObject> response_;
};

} // namespace Platform::SignIn
