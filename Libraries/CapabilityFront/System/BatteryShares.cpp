/*
 * Turns raw energy figures into whole percentages in one pass of filtering, sorting and listing.
 * App shares are measured against the apps' total, while the system share is measured against apps
 * and system together. Each figure is rounded on its own, so three equal apps show 33 each and the
 * rest 0.
 */
#include <CapabilityFront/System/BatteryShares.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace CapabilityFront::BatteryShares {

namespace {

struct Kept {
    // Points into the vector given to compute, so it must not outlive that call.
    const EnergyConsumerSignals* app;
    // UTF-8 bytes order as their scalars do, so the composed name compares as scalars.
    std::string composedName;
};

} // namespace

std::int64_t roundedPercent(double value) {
    return static_cast<std::int64_t>(std::round(value));
}

Shares compute(const std::vector<EnergyConsumerSignals>& apps, std::optional<double> systemEnergy) {
    std::vector<Kept> kept;
    kept.reserve(apps.size());
    double total = 0;
    for (const auto& app : apps) {
        if (std::isfinite(app.energy) && app.energy > 0) {
            kept.push_back({&app, Platform::Foundation::Unicode::canonicalComposition(app.name)});
            total += app.energy;
        }
    }
    if (!std::isfinite(total)) {
        total = 0;
    }

    Shares shares;
    if (systemEnergy) {
        const double system = std::isfinite(*systemEnergy) && *systemEnergy > 0 ? *systemEnergy : 0;
        // Halved, two finite figures cannot overflow their sum; halving a normal figure is exact, so the share stays.
        const double halfOfAll = total / 2 + system / 2;
        // With a total of 30 and a system energy of 10 this is 5 / 20 * 100, so 25.
        shares.systemPercent = halfOfAll > 0 ? roundedPercent(system / 2 / halfOfAll * 100) : 0;
    }
    // Prevents a division by zero below; the system share is already set and is still returned.
    if (!(total > 0)) {
        return shares;
    }

    std::ranges::stable_sort(kept, [](const Kept& a, const Kept& b) {
        if (a.app->energy != b.app->energy) {
            return a.app->energy > b.app->energy;
        }
        return a.composedName < b.composedName;
    });
    double listedEnergy = 0;
    for (const auto& entry : kept) {
        if (shares.listed.size() == mostListed) {
            break;
        }
        const double share = entry.app->energy / total * 100;
        if (share >= namedSharePercent) {
            shares.listed.push_back({*entry.app, roundedPercent(share)});
            listedEnergy += entry.app->energy;
        }
    }
    // Energies are summed here in sorted order, so floating-point rounding can push the difference
    // slightly below 0.
    shares.otherPercent = roundedPercent(std::max(0.0, (total - listedEnergy) / total * 100));
    return shares;
}

} // namespace CapabilityFront::BatteryShares
