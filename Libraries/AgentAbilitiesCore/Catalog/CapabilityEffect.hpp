#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// What a capability does to the Mac. The raw values are camel case, unlike the identifiers.
enum class CapabilityEffect { readOnly, scans, selects, moves, destructive };

constexpr auto rawValues(CapabilityEffect) {
    return std::to_array<std::pair<CapabilityEffect, std::string_view>>({
        {CapabilityEffect::readOnly, "readOnly"},
        {CapabilityEffect::scans, "scans"},
        {CapabilityEffect::selects, "selects"},
        {CapabilityEffect::moves, "moves"},
        {CapabilityEffect::destructive, "destructive"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCapabilityEffects{CapabilityEffect::readOnly, CapabilityEffect::scans,
                                                 CapabilityEffect::selects, CapabilityEffect::moves,
                                                 CapabilityEffect::destructive};

/// Whether the host app must be running to serve a capability of this effect: all but `readOnly`.
[[nodiscard]] constexpr bool requiresRunningApp(CapabilityEffect effect) {
    return effect != CapabilityEffect::readOnly;
}

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilityEffect> {
    std::size_t operator()(AgentAbilitiesCore::CapabilityEffect value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
