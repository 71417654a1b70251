/*
 * Hashes platforms and devices over the same fields their equality compares, so equal values hash
 * alike and both types can serve as keys in unordered containers.
 */
#include <RuvoHarness/Engine/DeviceInformation.hpp>

#include <Platform/Foundation/Hasher.hpp>

std::size_t std::hash<RuvoHarness::DeviceInformation::Platform>::operator()(
    const RuvoHarness::DeviceInformation::Platform& platform) const noexcept {
    return std::hash<std::string>{}(platform.rawValue);
}

std::size_t
std::hash<RuvoHarness::DeviceInformation>::operator()(const RuvoHarness::DeviceInformation& device) const noexcept {
    return Platform::Foundation::hashValues(device.deviceID, device.displayName, device.platform);
}
