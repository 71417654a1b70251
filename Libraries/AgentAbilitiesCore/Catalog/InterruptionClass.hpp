#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityDescriptor.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>

#include <array>

namespace AgentAbilitiesCore {

/// What a call was doing when it was cut off or cancelled, which decides what the model is told to do next.
enum class InterruptionClass {
    /// Removing items.
    cleans,
    /// Moving items.
    moves,
    /// Running maintenance tasks or removing performance items.
    performs,
    /// Reading a scan an earlier call stored.
    readsStoredScan,
    /// Summing up a clean-up run.
    sumsUpRun,
    /// Only reading.
    reads,
};

/// Every class, in declaration order.
inline constexpr std::array allInterruptionClasses{
    InterruptionClass::cleans,          InterruptionClass::moves,     InterruptionClass::performs,
    InterruptionClass::readsStoredScan, InterruptionClass::sumsUpRun, InterruptionClass::reads,
};

/// The class of a call of `descriptor`, from its effect, result kind and required arguments.
[[nodiscard]] InterruptionClass interruptionClass(const CapabilityDescriptor& descriptor);

/// The class of a call of `id` as the skill host's catalog offers it (built anew on each call); `reads` for an
/// identifier that catalog does not hold.
[[nodiscard]] InterruptionClass interruptionClass(const CapabilityID& id);

} // namespace AgentAbilitiesCore
