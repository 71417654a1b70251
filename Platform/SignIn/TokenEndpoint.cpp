#include <Platform/SignIn/TokenEndpoint.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/HTTP/URLError.hpp>
#include <Platform/HTTP/URLSession.hpp>
#include <Platform/SignIn/HTTPRequestHead.hpp>

namespace Platform::SignIn {
namespace {

/// Token answers are a few kilobytes; a larger body is no token answer.
constexpr std::size_t maximumBodySize = 1 << 20;

std::shared_ptr<const SignInError> tokenEndpointError(int code, std::string text) {
    return std::make_shared<const SignInError>(std::string(oauthGeneralErrorDomain), code, std::move(text));
}

std::optional<std::string> text(const Foundation::JSONObject& object, std::string_view key) {
    const auto* value = object.find(key);
    return value && value->stringValue() ? std::optional(*value->stringValue()) : std::nullopt;
}

} // namespace

std::expected<TokenResponse, std::shared_ptr<const SignInError>>
requestTokens(const std::string& endpoint, const std::vector<std::pair<std::string, std::string>>& form,
              const HTTP::URLSessionConfiguration& configuration) {
    HTTP::URLRequest request;
    request.method = "POST";
    request.url = endpoint;
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    request.setValue("application/json", "Accept");
    request.body = formEncoded(form);

    int status = 0;
    std::string body;
    try {
        HTTP::URLSession session(configuration);
        auto response = session.bytes(request);
        status = response.response.statusCode;
        while (auto chunk = response.body.next()) {
            body += *chunk;
            if (body.size() > maximumBodySize) {
                return std::unexpected(tokenEndpointError(serverError, "The token endpoint's answer is too large."));
            }
        }
    } catch (const HTTP::URLError& error) {
        return std::unexpected(tokenEndpointError(networkError, "The token request failed: " + error.description()));
    }

    std::optional<Foundation::JSONObject> object;
    try {
        auto document = Foundation::JSONReader::read(body);
        if (auto* members = document.objectValue()) {
            object = std::move(*members);
        }
    } catch (const Core::Error&) {
    }
    if (object && status >= 400 && status < 500 && text(*object, "error")) {
        return std::unexpected(SignInError::fromErrorResponse(oauthTokenErrorDomain, std::move(*object)));
    }
    if (status != 200 || !object) {
        return std::unexpected(
            tokenEndpointError(serverError, "The token endpoint answered status " + std::to_string(status) + "."));
    }
    auto accessToken = text(*object, "access_token");
    if (!accessToken) {
        return std::unexpected(tokenEndpointError(serverError, "The token endpoint's answer holds no access token."));
    }
    TokenResponse tokens{std::move(*accessToken), std::nullopt, text(*object, "refresh_token"),
                         text(*object, "id_token"), text(*object, "scope")};
    if (const auto* expiresIn = object->find("expires_in")) {
        tokens.expiresIn = expiresIn->intValue();
    }
    return tokens;
}

} // namespace Platform::SignIn
