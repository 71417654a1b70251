#pragma once

#include <Platform/SignIn/OAuthState.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::SignIn {

/// A signed-in account: the address the ID token names and the OAuth state that keeps its tokens fresh.
class AuthSession {
public:
    AuthSession(std::shared_ptr<OAuthState> authState, std::optional<std::string> userEmail);

    [[nodiscard]] const std::optional<std::string>& userEmail() const noexcept { return userEmail_; }
    [[nodiscard]] const std::shared_ptr<OAuthState>& authState() const noexcept { return authState_; }

    /// The session as a JSON object of its address, client and current tokens.
    [[nodiscard]] std::string archived() const;
    /// A session from `archived()` text, its refreshes running with `environment`; nothing for any other text.
    [[nodiscard]] static std::optional<AuthSession> unarchived(std::string_view archive,
                                                               SignInConfiguration environment = {});

private:
    std::shared_ptr<OAuthState> authState_;
    std::optional<std::string> userEmail_;
};

} // namespace Platform::SignIn
