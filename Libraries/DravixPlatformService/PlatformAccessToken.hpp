#pragma once

#include <Platform/Foundation/Date.hpp>

#include <iosfwd>
#include <string>

namespace DravixPlatformService {

/// The platform's bearer token. No textual form of it contains `value`.
struct PlatformAccessToken {
    std::string value;
    /// From this moment on the token is no longer reused.
    Platform::Foundation::Date expirationDate;

    /// "PlatformAccessToken(expires: 2024-03-01 09:05:07 +0000)".
    [[nodiscard]] std::string description() const;

    friend bool operator==(const PlatformAccessToken&, const PlatformAccessToken&) = default;
};

/// Writes the description, so that test output and logs never show the value.
std::ostream& operator<<(std::ostream& stream, const PlatformAccessToken& token);

} // namespace DravixPlatformService
