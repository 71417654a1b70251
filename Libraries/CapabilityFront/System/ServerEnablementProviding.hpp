#pragma once

namespace CapabilityFront {

/// The host's switch that lets the assistant use the host application. Blocks, never throws, any thread.
class ServerEnablementProviding {
public:
    virtual ~ServerEnablementProviding() = default;
    /// True while the user allows the assistant to use the host application.
    [[nodiscard]] virtual bool isEnabled() = 0;
};

} // namespace CapabilityFront
