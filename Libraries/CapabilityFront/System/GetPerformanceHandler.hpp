#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>
#include <CapabilityFront/System/BackgroundItemUsagePort.hpp>
#include <CapabilityFront/System/PerformancePort.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

/// "get_performance": the maintenance tasks, login items and background items, narrowed to one app or item by a
/// query, with the selection a card starts from. Shows no card and asks nothing. On the skill host a listing in
/// steps records its step under "performance." and the scope, for the action tools to finish.
class GetPerformanceHandler final : public CapabilityHandling {
public:
    using Clock = std::function<Platform::Foundation::Date()>;
    using Performance = AgentAbilitiesCore::ResultSchemaV2::Performance;

    /// Seconds over which the usage port observes the background items.
    static constexpr double usageSeconds = 4;

    /// `usage` and `runLedger` may be null: no usage is read, no step recorded. `makeListID` names new listings
    /// and must make ids that pass the list-id rule.
    GetPerformanceHandler(std::shared_ptr<PerformancePort> port, std::shared_ptr<BackgroundItemUsagePort> usage,
                          CleanupHostProfile host, std::shared_ptr<RunLedger> runLedger, Clock now,
                          std::function<std::string()> makeListID);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

    /// The item as the document shows it, with the live figures of `usage` when there are any.
    [[nodiscard]] static Performance::Item resultItem(const PerformanceItem& item, const BackgroundItemUsage* usage);
    /// `usage` without non-finite floating-point figures; none when no figure is left.
    [[nodiscard]] static std::optional<Performance::Usage> finiteUsage(const Performance::Usage& usage);
    /// The field-by-field sum of the items' usages (integers saturating at the 64-bit limits); none when no item
    /// has usage.
    [[nodiscard]] static std::optional<Performance::Usage> summedUsage(const std::vector<Performance::Item>& items);

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<PerformancePort> port_;
    std::shared_ptr<BackgroundItemUsagePort> usage_;
    CleanupHostProfile host_;
    std::shared_ptr<RunLedger> runLedger_;
    Clock now_;
    std::function<std::string()> makeListID_;
};

} // namespace CapabilityFront
