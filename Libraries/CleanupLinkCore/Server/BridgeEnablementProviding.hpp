#pragma once

namespace CleanupLinkCore {

/// The host's switch that allows or refuses bridged calls; asked once for every new call.
class BridgeEnablementProviding {
public:
    virtual ~BridgeEnablementProviding() = default;
    [[nodiscard]] virtual bool isAccessEnabled() = 0;
};

} // namespace CleanupLinkCore
