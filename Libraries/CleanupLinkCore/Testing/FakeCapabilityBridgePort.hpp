#pragma once

#include <CleanupLinkCore/Server/CapabilityBridgePort.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace CleanupLinkCore::Testing {

/// A capability port that runs a script for every call and records the calls; without a script each call answers
/// "ok" for its capability.
class FakeCapabilityBridgePort final : public CapabilityBridgePort {
public:
    struct Call {
        std::string capability;
        RSkillContractCore::JSONValue arguments;
    };
    using Script = std::function<BridgeInvocationResult(const Call& call, const Progress& progress, const Ask& ask)>;

    explicit FakeCapabilityBridgePort(Script script = {}) : script_(std::move(script)) {}

    BridgeInvocationResult invoke(const std::string& capability, const RSkillContractCore::JSONValue& arguments,
                                  const Progress& progress, const Ask& ask) override {
        Call call{capability, arguments};
        {
            const std::lock_guard lock(mutex_);
            calls_.push_back(call);
        }
        if (script_) {
            return script_(call, progress, ask);
        }
        return BridgeInvocationResult("ok " + capability, nullptr, false);
    }

    [[nodiscard]] std::vector<Call> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    const Script script_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_; // guarded by mutex_
};

} // namespace CleanupLinkCore::Testing
