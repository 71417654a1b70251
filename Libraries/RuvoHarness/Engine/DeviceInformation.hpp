#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace RuvoHarness {

/// The device the query engine runs on; copied into the device context of the messages it stamps.
struct DeviceInformation {
    /// An open vocabulary: any raw value is allowed.
    struct Platform {
        std::string rawValue;

        static const Platform macOS;
        static const Platform iOS;

        friend bool operator==(const Platform&, const Platform&) = default;
    };

    std::string deviceID;
    std::optional<std::string> displayName;
    Platform platform;

    friend bool operator==(const DeviceInformation&, const DeviceInformation&) = default;
};

inline const DeviceInformation::Platform DeviceInformation::Platform::macOS{"macOS"};
inline const DeviceInformation::Platform DeviceInformation::Platform::iOS{"iOS"};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::DeviceInformation::Platform> {
    std::size_t operator()(const RuvoHarness::DeviceInformation::Platform& platform) const noexcept;
};

template <> struct std::hash<RuvoHarness::DeviceInformation> {
    std::size_t operator()(const RuvoHarness::DeviceInformation& device) const noexcept;
};
