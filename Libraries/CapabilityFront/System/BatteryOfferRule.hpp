#pragma once

#include <CapabilityFront/System/EnergyConsumerSignals.hpp>

#include <AgentAbilitiesCore/ResultSchema/Battery.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>

/// Whether the assistant may suggest quitting or uninstalling one listed app, and why. Pure functions.
namespace CapabilityFront::BatteryOfferRule {

/// A rounded share below this is minor, unless the app holds the Mac awake long.
inline constexpr std::int64_t minorSharePercent = 5;
/// In front for at least this many minutes is in use.
inline constexpr std::int64_t inUseForegroundMinutes = 10;
/// In front for fewer minutes is barely used.
inline constexpr std::int64_t backgroundForegroundMinutes = 5;
/// Last opened at least this many days ago is unused.
inline constexpr std::int64_t unusedDays = 182;
/// A wake hold of at least this many minutes holds the Mac awake long.
inline constexpr std::int64_t wakeHoldMinutes = 30;
/// In a shorter window the foreground minutes say too little to be trusted.
inline constexpr std::int64_t shortestWindowMinutes = 30;

struct Classification {
    AgentAbilitiesCore::ResultSchemaV2::Battery::App::Action action =
        AgentAbilitiesCore::ResultSchemaV2::Battery::App::Action::none;
    AgentAbilitiesCore::ResultSchemaV2::Battery::App::Reason reason =
        AgentAbilitiesCore::ResultSchemaV2::Battery::App::Reason::noSignal;
    friend bool operator==(const Classification&, const Classification&) = default;
};

/// The action and reason for `app` with its rounded share; `windowMinutes` is the observed window's length, none
/// for the history and current readings.
[[nodiscard]] Classification classify(const EnergyConsumerSignals& app, std::int64_t sharePercent,
                                      Platform::Foundation::Date now, std::optional<std::int64_t> windowMinutes);

} // namespace CapabilityFront::BatteryOfferRule
