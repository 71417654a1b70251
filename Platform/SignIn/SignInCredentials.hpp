#pragma once

#include <cstdint>
#include <string>

namespace Platform::SignIn {

/// The OAuth client registration the host supplies; no value is built in.
struct SignInCredentials {
    SignInCredentials(std::string clientID, std::string clientSecret)
        : clientID(std::move(clientID)), clientSecret(std::move(clientSecret)) {}

    std::string clientID;
    std::string clientSecret;
    friend bool operator==(const SignInCredentials&, const SignInCredentials&) = default;
};

/// The window a sign-in is presented for. On Linux the system browser shows the page on its own, so the window
/// only identifies the caller's.
struct PresentingWindow {
    std::uint64_t identifier = 0;
    friend bool operator==(const PresentingWindow&, const PresentingWindow&) = default;
};

} // namespace Platform::SignIn
