#pragma once

#include <Platform/HTTP/URLSessionConfiguration.hpp>
#include <Platform/Links/Workspace.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Platform::SignIn {

/// Where the sign-in goes and what it runs on; the defaults are the provider's published endpoints, the system
/// browser and the wall clock. Tests point the endpoints at a loopback server and inject the browser and the clock.
struct SignInConfiguration {
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    std::string authorizationEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
    std::string tokenEndpoint = "https://oauth2.googleapis.com/token";
    /// The path of the loopback redirect address.
    std::string redirectPath = "/oauth2redirect";
    /// Opens the authorization page; none means the desktop's opener.
    std::shared_ptr<Links::Workspace> workspace;
    /// Sessions for the token endpoint.
    HTTP::URLSessionConfiguration session = HTTP::URLSessionConfiguration::defaultConfiguration();
    /// Decides when an access token has expired; none means the system clock.
    WallClock now;

    [[nodiscard]] static SignInConfiguration defaultConfiguration() { return {}; }
};

} // namespace Platform::SignIn
