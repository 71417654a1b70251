#pragma once

#include <AgentAbilitiesCore/Outputs/DiskSpace.hpp>

#include <optional>

namespace CapabilityFront {

/// The host's reader of the startup volume. Blocks until it answers, never throws, and may be called from any
/// thread.
class DiskSpacePort {
public:
    virtual ~DiskSpacePort() = default;
    /// None when the volume cannot be read.
    [[nodiscard]] virtual std::optional<AgentAbilitiesCore::DiskSpace> startupDiskSpace() = 0;
};

} // namespace CapabilityFront
