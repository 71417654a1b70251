#pragma once

#include <CapabilityFront/System/PerformanceApp.hpp>
#include <CapabilityFront/System/PerformanceItem.hpp>
#include <CapabilityFront/System/PerformanceRun.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>
#include <AgentAbilitiesCore/Catalog/PerformanceTaskKey.hpp>
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The host's Performance module: its maintenance tasks, login items and background items. Every call blocks
/// until the host answers and never throws; calls of different tool calls may overlap, so an implementation guards
/// its own state. Nothing above it caches an answer.
class PerformancePort {
public:
    /// May be called any number of times, from any thread.
    using ProgressSink = std::function<void(const AgentAbilitiesCore::CapabilityProgress&)>;
    using Task = AgentAbilitiesCore::ResultSchemaV2::Performance::Task;
    using RunResult = std::expected<PerformanceRun, AgentAbilitiesCore::CapabilityFailure>;

    virtual ~PerformancePort() = default;

    /// Every task the host knows, applicable or not, in listing order.
    [[nodiscard]] virtual std::vector<Task> maintenanceTasks() = 0;
    /// Every login item, in listing order.
    [[nodiscard]] virtual std::vector<PerformanceItem> loginItems() = 0;
    /// Every background item, in listing order.
    [[nodiscard]] virtual std::vector<PerformanceItem> backgroundItems() = 0;
    /// The installed app that `words` (1 to 80 characters) name; none when they name no app the host knows.
    [[nodiscard]] virtual std::optional<PerformanceApp> app(const std::string& words) = 0;
    /// Runs `tasks` in order.
    [[nodiscard]] virtual RunResult
    runMaintenanceTasks(const std::vector<AgentAbilitiesCore::PerformanceTaskKey>& tasks,
                        const ProgressSink& progress) = 0;
    /// Removes the items `ids` (all login items or all background items) in order.
    [[nodiscard]] virtual RunResult removePerformanceItems(const std::vector<std::string>& ids,
                                                           const ProgressSink& progress) = 0;
};

} // namespace CapabilityFront
