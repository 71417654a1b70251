/*
 * Obtains an access token by loading the account's stored session, asking for fresh tokens and
 * waiting for the callback. Refresh errors are sorted by `isRejectedGrant`: a rejected grant
 * becomes `sessionInvalid`, any other error a network failure that keeps the OAuth error. Log
 * lines carry the redacted tag in place of the address.
 */
#include <MailboxGateway/Transport/GmailTokenRefreshFailure.hpp>

#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailMessagesError.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>
#include <MailboxGateway/Transport/RedactedTag.hpp>

#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Core/Error.hpp>

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace MailboxGateway {

using Platform::SignIn::SignInError;

namespace {

/// How many errors of a chain are looked at: the error and up to seven below it.
constexpr int rejectedGrantSearchDepth = 8;

void logAuthError(const Platform::LogKit::LogCategory& category, const std::string& tag, std::string text) {
    Platform::LogKit::logError(category,
                               [tag, text = std::move(text)] { return "📧 Gmail auth [" + tag + "]: " + text; });
}

std::string domainAndCode(const SignInError& error) {
    return error.domain() + ":" + std::to_string(error.code());
}

} // namespace

const Platform::LogKit::LogCategory& gmailAuthLogCategory() {
    static const Platform::LogKit::LogCategory category("gmail.auth");
    return category;
}

GmailFreshTokenAction sessionFreshTokenAction() {
    return [](const Platform::SignIn::AuthSession& session, Platform::SignIn::OAuthState::FreshTokensHandler handler) {
        // The authorization state is dereferenced unchecked, so the session must have one;
        // `freshAccessToken` makes sure of it before it calls the action.
        session.authState()->performActionWithFreshTokens(std::move(handler));
    };
}

bool isRejectedGrantResponse(const SignInError& error) {
    // The codes are compared without looking at the domain, where the same number may mean
    // something else. `isRejectedGrant` therefore checks for the token domain before it calls
    // this.
    static constexpr std::array<int, 3> rejectedCodes{-3, -9, -10};
    static constexpr std::array<std::string_view, 3> rejectedResponses{"invalid_grant", "invalid_client",
                                                                       "unauthorized_client"};
    for (const int code : rejectedCodes) {
        if (error.code() == code) {
            return true;
        }
    }
    if (!error.errorResponse()) {
        return false;
    }
    const auto* entry = error.errorResponse()->find("error");
    // A missing "error" entry and one that is not a string both end as null, which counts as not
    // rejected.
    const auto* text = entry != nullptr ? entry->stringValue() : nullptr;
    if (text == nullptr) {
        return false;
    }
    for (const std::string_view rejected : rejectedResponses) {
        if (*text == rejected) {
            return true;
        }
    }
    return false;
}

bool isRejectedGrant(const SignInError& error) {
    const SignInError* current = &error;
    // `examined` includes the current error: the outermost is 1, and at 8 the search ends without
    // stepping further down. The limit also ends a chain that loops back on itself.
    for (int examined = 1;; ++examined) {
        if (current->domain() == Platform::SignIn::oauthTokenErrorDomain && isRejectedGrantResponse(*current)) {
            return true;
        }
        // In the general domain this one code is enough; no error response is consulted.
        if (current->domain() == Platform::SignIn::oauthGeneralErrorDomain &&
            current->code() == Platform::SignIn::tokenRefreshError) {
            return true;
        }
        if (!current->underlyingError() || examined >= rejectedGrantSearchDepth) {
            return false;
        }
        current = current->underlyingError().get();
    }
}

std::string freshAccessToken(MailAccountsStoreType& accountsStore, std::string_view accountEmail,
                             const GmailFreshTokenAction& action, const Platform::LogKit::LogCategory& category) {
    const std::string tag = redactedTag(accountEmail);
    const std::string email(accountEmail);
    std::optional<Platform::SignIn::AuthSession> session;
    try {
        session = accountsStore.authSession(accountEmail);
    } catch (...) {
        // Logged and rethrown as it is, so a failing store is not mistaken for an invalid session,
        // which is what a missing one is reported as below.
        logAuthError(category, tag,
                     "keychain read failed (" + Platform::Core::describe(std::current_exception()) + ")");
        throw;
    }
    // Covers both a missing session and one without an authorization state.
    if (!session || !session->authState()) {
        logAuthError(category, tag, "no usable stored authorization");
        throw GmailAPIClientError::sessionInvalid(email);
    }
    // The refresh is waited for to its end, as the OAuth client completes it whatever the caller's task does.
    const Platform::Concurrency::TaskContext::Scope shielded(
        Platform::Concurrency::TaskContext::current().unstructured());
    return Platform::Concurrency::withCheckedThrowingContinuation<std::string>(
        [&](Platform::Concurrency::CheckedContinuation<std::string> continuation) {
            // Each path resumes the continuation exactly once; the early returns keep it so.
            // Logging comes before resuming because `category` is held by reference, and once
            // resumed the waiting call may return and the caller's category may be gone.
            action(*session, [continuation, tag, email, &category](std::optional<std::string> accessToken,
                                                                   std::optional<std::string> /*idToken*/,
                                                                   std::shared_ptr<const SignInError> error) {
                // Checked before the token, so a token delivered together with an error is
                // ignored.
                if (error) {
                    if (isRejectedGrant(*error)) {
                        logAuthError(category, tag,
                                     "refresh rejected the grant (" + domainAndCode(*error) + ") — session invalid");
                        continuation.resumeThrowing(GmailAPIClientError::sessionInvalid(email));
                    } else {
                        logAuthError(category, tag, "refresh failed transiently (" + domainAndCode(*error) + ")");
                        // The exception pointer gets its own copy of the error, so domain and code
                        // stay readable after the callback's shared pointer is released.
                        continuation.resumeThrowing(
                            GmailRequestFailure::network(std::make_exception_ptr(SignInError(*error))));
                    }
                    return;
                }
                if (accessToken) {
                    continuation.resume(std::move(*accessToken));
                    return;
                }
                logAuthError(category, tag, "refresh returned no access token");
                continuation.resumeThrowing(GmailMessagesError(GmailMessagesError::Case::noAccessToken));
            });
        });
}

} // namespace MailboxGateway
