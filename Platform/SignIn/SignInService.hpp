#pragma once

#include <Platform/Foundation/URL.hpp>
#include <Platform/SignIn/SignInConfiguration.hpp>
#include <Platform/SignIn/SignInServiceType.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::SignIn {

/// The browser sign-in of a native app (RFC 8252): the authorization page opens in the system browser with a PKCE
/// challenge (S256), a random `state` and a loopback redirect address on 127.0.0.1; the listener answers only the
/// redirect path, and a redirect whose `state` differs from the one sent fails the sign-in. The code is exchanged
/// at the token endpoint, every requested scope must have been granted (else `signInErrorDomain` code
/// `missingScopes`), and the session's address is the ID token's "email" claim.
class SignInService final : public SignInServiceType {
public:
    SignInService(SignInCredentials credentials, Foundation::URL successURL, std::vector<std::string> scopes,
                  SignInConfiguration configuration = SignInConfiguration::defaultConfiguration());
    /// Cancels a running sign-in; its handler may still run, on the sign-in's thread.
    ~SignInService() override;

    void runSignIn(const PresentingWindow& window, const std::optional<std::string>& loginHint,
                   Handler handler) override;
    void cancel() override;

    struct Flow;

private:
    const SignInCredentials credentials_;
    const Foundation::URL successURL_;
    const std::vector<std::string> scopes_;
    const SignInConfiguration configuration_;
    std::mutex mutex_;
    std::shared_ptr<Flow> flow_; // guarded by mutex_; the latest sign-in
};

/// The claims of a JWT's payload, read without checking its signature (the token came straight from the token
/// endpoint over the session's connection); nothing when it is no JWT with a JSON object payload.
[[nodiscard]] std::optional<Foundation::JSONObject> unverifiedTokenClaims(std::string_view token);

} // namespace Platform::SignIn
