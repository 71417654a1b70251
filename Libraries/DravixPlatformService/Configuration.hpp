#pragma once

#include <Platform/Foundation/URL.hpp>

#include <string>

namespace DravixPlatformService {

/// The platform client's configuration, given by the host.
struct Configuration {
    /// Base address of the platform API; request paths are appended to it.
    Platform::Foundation::URL host;
    /// This application's identifier on the platform, sent with the credential.
    std::string applicationID;
};

} // namespace DravixPlatformService
