/*
 * Turns a signed-in session into versioned JSON text and back. Archiving reads the client and
 * current tokens out of the shared OAuth state; unarchiving checks the fields and builds a new
 * state around them, with the environment supplied by the caller because it is not in the archive.
 * Field names and the version number must agree between the two functions, or earlier archives
 * stop loading.
 */
#include <Platform/SignIn/AuthSession.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

namespace Platform::SignIn {
namespace {

using Foundation::JSONObject;
using Foundation::JSONValue;

constexpr std::int64_t archiveVersion = 1;
constexpr std::int64_t maximumExpiration = 10'000'000'000'000;

// Writes an absent text as JSON null, which readText turns back into an absent one.
JSONValue optionalText(const std::optional<std::string>& text) {
    return text ? JSONValue(*text) : JSONValue();
}

/// The text under `key`; absent when the key is missing or null, and `valid` cleared for any other kind.
std::optional<std::string> readText(const JSONObject& object, std::string_view key, bool& valid) {
    // The flag is only ever cleared here, so one flag can serve a run of calls and be checked once
    // after them.
    const auto* value = object.find(key);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    if (!value->stringValue()) {
        valid = false;
        return std::nullopt;
    }
    return *value->stringValue();
}

} // namespace

// The state is shared, not copied, so a token refresh made through another holder shows up in the
// next archive.
AuthSession::AuthSession(std::shared_ptr<OAuthState> authState, std::optional<std::string> userEmail)
    : authState_(std::move(authState)), userEmail_(std::move(userEmail)) {}

std::string AuthSession::archived() const {
    const auto& client = authState_->client();
    // Copied once, so the token fields written below come from a single read of the state.
    const auto tokens = authState_->tokens();
    JSONValue expiration;
    if (tokens.accessTokenExpiration) {
        // Stored as whole milliseconds since the epoch, so finer parts of the time are dropped.
        expiration =
            std::chrono::duration_cast<std::chrono::milliseconds>(tokens.accessTokenExpiration->time_since_epoch())
                .count();
    }
    return Foundation::JSONWriter::write(JSONObject{
        {"version", archiveVersion},
        {"userEmail", optionalText(userEmail_)},
        {"clientID", client.clientID},
        {"clientSecret", client.clientSecret},
        {"tokenEndpoint", client.tokenEndpoint},
        {"accessToken", tokens.accessToken},
        {"accessTokenExpiration", std::move(expiration)},
        {"refreshToken", optionalText(tokens.refreshToken)},
        {"idToken", optionalText(tokens.idToken)},
        {"scope", tokens.scope},
    });
}

std::optional<AuthSession> AuthSession::unarchived(std::string_view archive, SignInConfiguration environment) {
    JSONValue document;
    try {
        document = Foundation::JSONReader::read(archive);
    } catch (const Core::Error&) {
        return std::nullopt;
    }
    // Points into the document, which must therefore outlive the reads below; readText returns
    // copies.
    const auto* object = document.objectValue();
    // A version that is missing, not an integer or different from the current one refuses the
    // archive.
    if (!object || !object->find("version") || object->find("version")->intValue() != archiveVersion) {
        return std::nullopt;
    }
    bool valid = true;
    auto userEmail = readText(*object, "userEmail", valid);
    auto clientID = readText(*object, "clientID", valid);
    auto clientSecret = readText(*object, "clientSecret", valid);
    auto tokenEndpoint = readText(*object, "tokenEndpoint", valid);
    auto accessToken = readText(*object, "accessToken", valid);
    auto refreshToken = readText(*object, "refreshToken", valid);
    auto idToken = readText(*object, "idToken", valid);
    auto scope = readText(*object, "scope", valid);
    std::optional<OAuthState::TimePoint> expiration;
    if (const auto* value = object->find("accessTokenExpiration"); value && !value->isNull()) {
        const auto milliseconds = value->intValue();
        // Past year 2286 the time point's nanoseconds would overflow.
        if (!milliseconds || *milliseconds < 0 || *milliseconds > maximumExpiration) {
            return std::nullopt;
        }
        expiration = OAuthState::TimePoint(std::chrono::milliseconds(*milliseconds));
    }
    // Only absence is refused, so an empty client secret still loads. The address, refresh token,
    // ID token and expiration may be absent, and a missing scope becomes empty text below.
    if (!valid || !clientID || !clientSecret || !tokenEndpoint || !accessToken) {
        return std::nullopt;
    }
    auto state = std::make_shared<OAuthState>(
        OAuthState::Client{std::move(*clientID), std::move(*clientSecret), std::move(*tokenEndpoint)},
        OAuthState::Tokens{std::move(*accessToken), expiration, std::move(refreshToken), std::move(idToken),
                           scope.value_or("")},
        std::move(environment));
    return AuthSession(std::move(state), std::move(userEmail));
}

} // namespace Platform::SignIn
