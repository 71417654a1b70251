#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace CapabilityFront {

/// The energy facts of one app over the window of a battery reading, as the host read them.
struct EnergyConsumerSignals {
    /// Empty when the app has no usable identifier; such an app is never offered an action.
    std::string bundleID{};
    std::string name{};
    /// In the host's unit, shared by every figure of one reading; only ratios are shown.
    double energy = 0;
    /// Whole minutes in front during the window.
    std::optional<std::int64_t> foregroundMinutes{};
    bool isRunning = false;
    bool isFrontmost = false;
    /// Part of macOS or made by Apple.
    bool isApple = false;
    /// Belongs to the host application itself.
    bool isOwn = false;
    std::optional<Platform::Foundation::Date> lastOpened{};
    /// The app's items that start on their own.
    std::optional<std::int64_t> startupItems{};
    /// Whole minutes the app kept the Mac or its display awake.
    std::optional<std::int64_t> wakeHoldMinutes{};

    friend bool operator==(const EnergyConsumerSignals&, const EnergyConsumerSignals&) = default;
};

} // namespace CapabilityFront
