#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>

namespace CapabilityFront {

/// What every capability handler answers to. Handlers are immutable once made and shared as
/// `std::shared_ptr<const CapabilityHandling>`; what they share with others lives behind their own pointers, so
/// any number of calls may run at once.
class CapabilityHandling {
public:
    using Progress = AgentAbilitiesCore::CapabilityInvoking::Progress;

    virtual ~CapabilityHandling() = default;

    /// The capability the handler answers.
    [[nodiscard]] virtual const AgentAbilitiesCore::CapabilityID& id() const = 0;
    /// Blocks on the caller's thread until the call ends; never throws, every failure is the result's failure.
    [[nodiscard]] virtual AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const = 0;
};

} // namespace CapabilityFront
