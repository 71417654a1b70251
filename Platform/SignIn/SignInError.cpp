/*
 * Builds the errors a sign-in reports and words them. fromErrorResponse turns an endpoint's JSON
 * object into an error, taking the code from responseErrorCode and keeping the object for callers,
 * while cancelled nests one error in another. The fields are set by the constructor and then only
 * read, so the errors can be shared as pointers to const.
 */
#include <Platform/SignIn/SignInError.hpp>

#include <array>
#include <utility>

namespace Platform::SignIn {

SignInError::SignInError(std::string domain, int code, std::string localizedDescription,
                         std::shared_ptr<const SignInError> underlyingError,
                         std::optional<Foundation::JSONObject> errorResponse)
    : domain_(std::move(domain)), code_(code), localizedDescription_(std::move(localizedDescription)),
      underlying_(std::move(underlyingError)), response_(std::move(errorResponse)) {}

std::string SignInError::description() const {
    return localizedDescription_ + " (" + domain_ + ":" + std::to_string(code_) + ")";
}

std::shared_ptr<const SignInError> SignInError::cancelled() {
    auto login = std::make_shared<const SignInError>(std::string(webAuthenticationSessionErrorDomain), canceledLogin,
                                                     "The sign-in was cancelled.");
    // The outer error has code -3 and the inner one code 1, so callers can test for a cancellation
    // at either level.
    return std::make_shared<const SignInError>(std::string(oauthGeneralErrorDomain), userCanceledAuthorizationFlow,
                                               "The sign-in was cancelled.", std::move(login));
}

std::shared_ptr<const SignInError> SignInError::fromErrorResponse(std::string_view domain,
                                                                  Foundation::JSONObject response) {
    std::string error;
    // A missing or non-string "error" leaves the text empty, which is then coded as
    // otherOAuthError.
    if (const auto* value = response.find("error"); value && value->stringValue()) {
        error = *value->stringValue();
    }
    std::string text = "The server answered the error \"" + error + "\"";
    if (const auto* detail = response.find("error_description"); detail && detail->stringValue()) {
        text += ": " + *detail->stringValue();
    }
    text += ".";
    // An "error" of "invalid_grant" with the description "Expired" gives code -10 and the text:
    // The server answered the error "invalid_grant": Expired.
    return std::make_shared<const SignInError>(std::string(domain), responseErrorCode(error), std::move(text), nullptr,
                                               std::move(response));
}

int SignInError::responseErrorCode(std::string_view error) {
    static constexpr std::array<std::pair<std::string_view, int>, 10> codes{{
        {"invalid_request", invalidRequest},
        {"unauthorized_client", unauthorizedClient},
        {"access_denied", accessDenied},
        {"unsupported_response_type", unsupportedResponseType},
        {"invalid_scope", invalidScope},
        {"server_error", serverErrorResponse},
        {"temporarily_unavailable", temporarilyUnavailable},
        {"invalid_client", invalidClient},
        {"invalid_grant", invalidGrant},
        {"unsupported_grant_type", unsupportedGrantType},
    }};
    // The match is exact, so "Invalid_Grant" is not found.
    for (const auto& [text, code] : codes) {
        if (text == error) {
            return code;
        }
    }
    return otherOAuthError;
}

} // namespace Platform::SignIn
