#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/System/DiskSpacePort.hpp>

#include <memory>

namespace CapabilityFront {

/// "get_disk_space": the startup disk's record as the port reads it, or "unavailable" when it reads nothing.
class DiskSpaceHandler final : public CapabilityHandling {
public:
    static constexpr std::string_view unreadableReason = "The startup disk's space couldn't be read.";

    explicit DiskSpaceHandler(std::shared_ptr<DiskSpacePort> port);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<DiskSpacePort> port_;
};

} // namespace CapabilityFront
