#pragma once

#include <CleanupLinkCore/Wire/BridgeInvocationResult.hpp>
#include <CleanupLinkCore/Wire/BridgeQuestion.hpp>

#include <RSkillContractCore/JSONValue.hpp>

#include <functional>
#include <optional>
#include <string>

namespace CleanupLinkCore {

/// What the host's worker serves calls with; implemented by the host application.
class CapabilityBridgePort {
public:
    using Progress = std::function<void(double fraction, const std::optional<std::string>& stage)>;
    using Ask = std::function<bool(const BridgeQuestion& question)>;

    virtual ~CapabilityBridgePort() = default;

    /// Runs one call on the calling task, which a `cancel` or the client's departure cancels; returns exactly once,
    /// soon after a cancellation. A failure is a result (`BridgeInvocationResult::failure`). `progress` may be
    /// called from any thread, also after returning; `ask` gives false whenever no answer can come.
    [[nodiscard]] virtual BridgeInvocationResult invoke(const std::string& capability,
                                                        const RSkillContractCore::JSONValue& arguments,
                                                        const Progress& progress, const Ask& ask) = 0;
};

} // namespace CleanupLinkCore
