#pragma once

#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>
#include <CleanupLinkCore/Outcome/BridgeInvocationOutcome.hpp>
#include <CleanupLinkCore/Wire/BridgeQuestion.hpp>

#include <RSkillContractCore/JSONValue.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace SparrowickRSkill {

/// Whatever serves the capability calls of the tool handling.
class CapabilityForwarding {
public:
    using Progress = std::function<void(double fraction, const std::optional<std::string>& stage)>;
    /// True when the user allowed what the worker asks.
    using Ask = std::function<bool(const CleanupLinkCore::BridgeQuestion& question)>;

    virtual ~CapabilityForwarding() = default;

    /// Runs one call on the caller's task and blocks until it ends with exactly one outcome. The three closures
    /// may run on any thread.
    [[nodiscard]] virtual CleanupLinkCore::BridgeInvocationOutcome
    invoke(const std::string& capability, RSkillContractCore::JSONValue arguments, Progress progress, Ask ask,
           std::function<void()> onWaitingForWorker) const = 0;

    /// Whether the worker serving the calls in flight still answers within `seconds`; true without a worker.
    [[nodiscard]] virtual bool workerAnswers(double /*seconds*/) const { return true; }
    /// Ends the worker, if one runs, giving it `seconds` to go before it is killed.
    virtual void endWorker(double /*seconds*/) const {}
};

/// No host application to start: every call is unserved at once, and no closure runs.
class NoWorker final : public CapabilityForwarding {
public:
    [[nodiscard]] CleanupLinkCore::BridgeInvocationOutcome invoke(const std::string&, RSkillContractCore::JSONValue,
                                                                  Progress, Ask, std::function<void()>) const override {
        return CleanupLinkCore::BridgeInvocationOutcome::unserved(CleanupLinkCore::BridgeUnservedReason::noHostApp());
    }
};

/// The bridge client, which starts and talks to the worker.
class BridgeClientForwarding final : public CapabilityForwarding {
public:
    explicit BridgeClientForwarding(std::shared_ptr<CleanupLinkCore::CleanupBridgeClient> client)
        : client_(std::move(client)) {}

    [[nodiscard]] CleanupLinkCore::BridgeInvocationOutcome
    invoke(const std::string& capability, RSkillContractCore::JSONValue arguments, Progress progress, Ask ask,
           std::function<void()> onWaitingForWorker) const override {
        return client_->invoke(capability, std::move(arguments), std::move(progress), std::move(ask),
                               std::move(onWaitingForWorker));
    }

    [[nodiscard]] bool workerAnswers(double seconds) const override { return client_->workerAnswers(seconds); }
    void endWorker(double seconds) const override { client_->endWorker(seconds); }

    [[nodiscard]] const std::shared_ptr<CleanupLinkCore::CleanupBridgeClient>& client() const noexcept {
        return client_;
    }

private:
    std::shared_ptr<CleanupLinkCore::CleanupBridgeClient> client_;
};

} // namespace SparrowickRSkill
