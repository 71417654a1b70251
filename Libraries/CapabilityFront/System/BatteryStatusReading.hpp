#pragma once

#include <CapabilityFront/System/EnergyConsumerSignals.hpp>

#include <AgentAbilitiesCore/ResultSchema/Battery.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace CapabilityFront {

/// Everything the battery tool needs for one call, as the host read it. Gaps are told inside the reading (a
/// battery state without a battery, no consumers, an unreadable history), never by an error.
struct BatteryStatusReading {
    using Battery = AgentAbilitiesCore::ResultSchemaV2::Battery;

    /// Energy per app from the system's recorded history.
    struct History {
        std::vector<EnergyConsumerSignals> apps{};
        /// Of processes that belong to no app, in the apps' unit.
        double systemEnergy = 0;
        /// The hours the figures really cover.
        std::int64_t windowHours = 0;
        /// The history held less than the period asked for.
        bool isShortened = false;
        friend bool operator==(const History&, const History&) = default;
    };
    /// What apps use right now, read when no history can be: no system share and no window.
    struct Current {
        std::vector<EnergyConsumerSignals> apps{};
        friend bool operator==(const Current&, const Current&) = default;
    };
    /// No source of per-app energy.
    struct NoConsumers {
        friend bool operator==(const NoConsumers&, const NoConsumers&) = default;
    };
    using Consumers = std::variant<History, Current, NoConsumers>;

    /// One uninterrupted time on battery.
    struct ChargeStretch {
        /// Energy per app within the stretch.
        struct Energy {
            std::vector<EnergyConsumerSignals> apps{};
            double systemEnergy = 0;
            std::int64_t windowHours = 0;
            friend bool operator==(const Energy&, const Energy&) = default;
        };

        /// When the Mac was unplugged.
        Platform::Foundation::Date start{};
        /// When power came back; none while the Mac is still on battery.
        std::optional<Platform::Foundation::Date> end{};
        std::optional<std::int64_t> chargeAtStart{};
        std::optional<std::int64_t> chargeAtEnd{};
        /// The stretch began before the history's first record, so it was longer than `start` says.
        bool beganBeforeHistory = false;
        std::optional<Energy> energy{};
        friend bool operator==(const ChargeStretch&, const ChargeStretch&) = default;
    };
    /// The history shows no time on battery recently.
    struct NotFound {
        friend bool operator==(const NotFound&, const NotFound&) = default;
    };
    /// The host failed to read the history.
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    using SinceLastCharge = std::variant<ChargeStretch, NotFound, Unavailable>;

    Battery::State battery{};
    Consumers consumers{NoConsumers{}};
    /// The current time on battery, or the last one.
    SinceLastCharge sinceLastCharge{Unavailable{}};
    /// What keeps the Mac or its display awake now, in the host's order.
    std::vector<Battery::WakeHold> keepingAwake{};

    friend bool operator==(const BatteryStatusReading&, const BatteryStatusReading&) = default;
};

} // namespace CapabilityFront
