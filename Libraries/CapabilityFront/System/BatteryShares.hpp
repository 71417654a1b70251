#pragma once

#include <CapabilityFront/System/EnergyConsumerSignals.hpp>

#include <cstdint>
#include <optional>
#include <vector>

/// Whole-number shares of the energy the apps of one list used: which apps are named, and how much the rest and
/// the processes of no app took. Pure functions.
namespace CapabilityFront::BatteryShares {

/// An app is named from this unrounded share of the apps' energy on.
inline constexpr double namedSharePercent = 1.0;
/// At most this many named apps are listed.
inline constexpr std::size_t mostListed = 10;

/// One listed app and its rounded share of the energy the apps used.
struct Listed {
    EnergyConsumerSignals consumer{};
    std::int64_t percent = 0;
    friend bool operator==(const Listed&, const Listed&) = default;
};

struct Shares {
    /// Largest energy first; equal energy by name.
    std::vector<Listed> listed{};
    /// The apps under 1 % and those beyond the tenth, of the apps' energy.
    std::int64_t otherPercent = 0;
    /// The processes of no app, of all energy; none when no system energy was given.
    std::optional<std::int64_t> systemPercent{};
    friend bool operator==(const Shares&, const Shares&) = default;
};

/// Shares of `apps` with energy above 0, beside `systemEnergy`. Figures that are not finite never enter a share:
/// such apps are dropped, such a system energy counts as 0, and an app total that overflows counts as none.
[[nodiscard]] Shares compute(const std::vector<EnergyConsumerSignals>& apps, std::optional<double> systemEnergy);

/// Rounded to the nearest whole number, halves away from zero; `value` lies within 0 to 100.
[[nodiscard]] std::int64_t roundedPercent(double value);

} // namespace CapabilityFront::BatteryShares
