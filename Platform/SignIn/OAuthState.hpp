#pragma once

#include <Platform/SignIn/SignInConfiguration.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Platform::SignIn {

/// The authorization of one signed-in account: its client, its current tokens and how to refresh them. Held by
/// `std::shared_ptr` (a refresh keeps it alive).
class OAuthState : public std::enable_shared_from_this<OAuthState> {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// The client the tokens were issued to, which a refresh authenticates as.
    struct Client {
        std::string clientID;
        std::string clientSecret;
        std::string tokenEndpoint;
        friend bool operator==(const Client&, const Client&) = default;
    };

    struct Tokens {
        std::string accessToken;
        /// None when the endpoint gave no lifetime: the token is then used until a request refuses it.
        std::optional<TimePoint> accessTokenExpiration;
        std::optional<std::string> refreshToken;
        std::optional<std::string> idToken;
        /// The granted scopes, space-separated.
        std::string scope;
        friend bool operator==(const Tokens&, const Tokens&) = default;
    };

    /// Access token, ID token, error: an error, or the tokens.
    using FreshTokensHandler =
        std::function<void(std::optional<std::string> accessToken, std::optional<std::string> idToken,
                           std::shared_ptr<const SignInError> error)>;

    /// A token this close to its expiration is refreshed first.
    static constexpr std::chrono::seconds expirationTolerance{60};

    /// The configuration's session settings and clock serve refreshes; its endpoints are not read (the client's
    /// token endpoint is).
    OAuthState(Client client, Tokens tokens, SignInConfiguration environment = {});

    /// Calls `handler` once: on the calling thread with the current tokens while the access token is valid, else on
    /// a thread of its own after refreshing them. No refresh token gives the general error `tokenRefreshError`; a
    /// refused refresh the token-domain error with the endpoint's error response.
    void performActionWithFreshTokens(FreshTokensHandler handler);

    [[nodiscard]] const Client& client() const noexcept { return client_; }
    [[nodiscard]] Tokens tokens() const;

private:
    void refresh(const FreshTokensHandler& handler);

    const Client client_;
    const SignInConfiguration environment_;
    mutable std::mutex mutex_;
    Tokens tokens_; // guarded by mutex_
};

} // namespace Platform::SignIn
