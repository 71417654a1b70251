#pragma once

#include <MailboxGateway/Transport/MailAccountsStoreType.hpp>

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/SignIn/OAuthState.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace MailboxGateway {

/// The category of the token lines: "gmail.auth".
[[nodiscard]] const Platform::LogKit::LogCategory& gmailAuthLogCategory();

/// Asks a session's OAuth state for fresh tokens; the completion is called once, on any thread.
using GmailFreshTokenAction =
    std::function<void(const Platform::SignIn::AuthSession& session, Platform::SignIn::OAuthState::FreshTokensHandler)>;

/// The session's own fresh-token action.
[[nodiscard]] GmailFreshTokenAction sessionFreshTokenAction();

/// An access token of `accountEmail` that is valid now. Throws the store's read error unchanged;
/// `GmailAPIClientError::sessionInvalid(accountEmail)` when nothing usable is stored or the provider rejected the
/// grant; `GmailRequestFailure::network` with the OAuth error when the refresh failed for a passing reason;
/// `GmailMessagesError::noAccessToken` when the refresh gave neither. The wait for the refresh does not observe
/// cancellation.
[[nodiscard]] std::string freshAccessToken(MailAccountsStoreType& accountsStore, std::string_view accountEmail,
                                           const GmailFreshTokenAction& action = sessionFreshTokenAction(),
                                           const Platform::LogKit::LogCategory& category = gmailAuthLogCategory());

/// Whether `error`, or one of its first seven underlying errors, says the provider rejected the grant.
[[nodiscard]] bool isRejectedGrant(const Platform::SignIn::SignInError& error);
/// The test of one token-endpoint error: codes -3, -9 and -10, or an error response whose "error" is
/// "invalid_grant", "invalid_client" or "unauthorized_client".
[[nodiscard]] bool isRejectedGrantResponse(const Platform::SignIn::SignInError& error);

} // namespace MailboxGateway
