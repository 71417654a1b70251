/*
 * Formats a system version as text and tests its first two parts for equality: 14.2.1 matches
 * major 14 and minor 2, while 14.3.0 does not.
 */
#include <RuvoFoundationExtensions/OperatingSystemVersionExtensions.hpp>

#include <fmt/format.h>

namespace RuvoFoundationExtensions {

std::string displayVersion(const Platform::Foundation::OperatingSystemVersion& version) {
    return fmt::format("{}.{}.{}", version.majorVersion, version.minorVersion, version.patchVersion);
}

bool is(const Platform::Foundation::OperatingSystemVersion& version, std::int64_t major, std::int64_t minor) {
    return version.majorVersion == major && version.minorVersion == minor;
}

} // namespace RuvoFoundationExtensions
