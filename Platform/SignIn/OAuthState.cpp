/*
 * Hands out an account's access and ID tokens, renewing them at the token endpoint when the access
 * token nears its end. performActionWithFreshTokens answers at once or starts a detached task
 * running refresh, which stores the new tokens and then calls the handler. tokens_ is read and
 * written under mutex_, but handlers run with the lock released, so they may call back into the
 * object.
 */
#include <Platform/SignIn/OAuthState.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/SignIn/TokenEndpoint.hpp>

namespace Platform::SignIn {

OAuthState::OAuthState(Client client, Tokens tokens, SignInConfiguration environment)
    : client_(std::move(client)), environment_(std::move(environment)), tokens_(std::move(tokens)) {}

OAuthState::Tokens OAuthState::tokens() const {
    std::lock_guard lock(mutex_);
    return tokens_;
}

void OAuthState::performActionWithFreshTokens(FreshTokensHandler handler) {
    const auto now = environment_.now ? environment_.now() : std::chrono::system_clock::now();
    const Tokens current = tokens();
    // With an expiration of 12:00:00, the stored token serves until just before 11:59:00 and is
    // refreshed from then on.
    if (!current.accessTokenExpiration || now + expirationTolerance < *current.accessTokenExpiration) {
        handler(current.accessToken, current.idToken, nullptr);
        return;
    }
    if (!current.refreshToken) {
        handler(std::nullopt, std::nullopt,
                std::make_shared<const SignInError>(std::string(oauthGeneralErrorDomain), tokenRefreshError,
                                                    "The access token has expired and there is no refresh token."));
        return;
    }
    (void)Concurrency::Task<void>::detached(
        [self = shared_from_this(), handler = std::move(handler)] { self->refresh(handler); });
}

void OAuthState::refresh(const FreshTokensHandler& handler) {
    // The refresh token is dereferenced below without a test: the caller has checked it, and a
    // refresh may replace it but never clears it.
    const Tokens current = tokens();
    std::expected<TokenResponse, std::shared_ptr<const SignInError>> answer;
    try {
        answer = requestTokens(client_.tokenEndpoint,
                               {{"grant_type", "refresh_token"},
                                {"refresh_token", *current.refreshToken},
                                {"client_id", client_.clientID},
                                {"client_secret", client_.clientSecret}},
                               environment_.session);
    } catch (const Concurrency::CancellationError&) {
        answer = std::unexpected(SignInError::cancelled());
    }
    if (!answer) {
        handler(std::nullopt, std::nullopt, answer.error());
        return;
    }
    const auto now = environment_.now ? environment_.now() : std::chrono::system_clock::now();
    Tokens renewed;
    {
        std::lock_guard lock(mutex_);
        tokens_.accessToken = answer->accessToken;
        tokens_.accessTokenExpiration =
            answer->expiresIn ? std::optional(now + std::chrono::seconds(*answer->expiresIn)) : std::nullopt;
        // What the answer leaves out keeps its old value. The expiration above is cleared instead,
        // since the old one belonged to the replaced access token.
        if (answer->refreshToken) {
            tokens_.refreshToken = answer->refreshToken;
        }
        if (answer->idToken) {
            tokens_.idToken = answer->idToken;
        }
        if (answer->scope) {
            tokens_.scope = *answer->scope;
        }
        renewed = tokens_;
    }
    handler(renewed.accessToken, renewed.idToken, nullptr);
}

} // namespace Platform::SignIn
