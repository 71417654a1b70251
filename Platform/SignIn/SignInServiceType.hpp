#pragma once

#include <Platform/SignIn/AuthSession.hpp>
#include <Platform/SignIn/SignInCredentials.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform::SignIn {

/// The interactive sign-in of one account.
class SignInServiceType {
public:
    /// A session, or an error; never both, never neither.
    using Handler = std::function<void(std::shared_ptr<AuthSession> session, std::shared_ptr<const SignInError> error)>;

    virtual ~SignInServiceType() = default;

    /// Starts the sign-in for `window`, the page pre-filled with `loginHint` when there is one; calls `handler` once,
    /// on a thread of the service's.
    virtual void runSignIn(const PresentingWindow& window, const std::optional<std::string>& loginHint,
                           Handler handler) = 0;
    /// Stops a running sign-in, which then reports `SignInError::cancelled()`; nothing when none runs.
    virtual void cancel() = 0;
};

} // namespace Platform::SignIn
