#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>

#include <functional>

namespace CapabilityFront {

/// "allow_helper": brings the host forward to ask for the helper's permission unless it is already allowed.
class AllowHelperHandler final : public CapabilityHandling {
public:
    /// Both block and never throw.
    AllowHelperHandler(std::function<bool()> checkIsAuthorized, std::function<bool()> open);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::function<bool()> checkIsAuthorized_;
    std::function<bool()> open_;
};

} // namespace CapabilityFront
