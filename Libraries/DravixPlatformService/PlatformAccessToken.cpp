#include <DravixPlatformService/PlatformAccessToken.hpp>

#include <cmath>
#include <ctime>
#include <ostream>

namespace DravixPlatformService {

std::string PlatformAccessToken::description() const {
    const auto seconds = static_cast<std::time_t>(std::floor(expirationDate.timeIntervalSince1970()));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &parts);
    return "PlatformAccessToken(expires: " + std::string(text, length) + ")";
}

std::ostream& operator<<(std::ostream& stream, const PlatformAccessToken& token) {
    return stream << token.description();
}

} // namespace DravixPlatformService
