#pragma once

#include <CapabilityFront/System/PerformancePort.hpp>

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// A Performance module over scripted lists, for the tests of the performance handlers. Every call is logged with
/// its arguments. A run answers one succeeded outcome per task or item, titled by the task's title or the item's
/// name (a task frees its estimate), unless a test scripts a failure, failed outcomes or a stop. One mutex guards
/// the state; it is never held while a progress sink runs.
class FakePerformancePort final : public PerformancePort {
public:
    enum class Operation { maintenanceTasks, loginItems, backgroundItems, app, runMaintenanceTasks, removeItems };

    struct Call {
        Operation operation = Operation::maintenanceTasks;
        /// `app`'s words.
        std::string words{};
        std::vector<AgentAbilitiesCore::PerformanceTaskKey> tasks{};
        std::vector<std::string> ids{};
        friend bool operator==(const Call&, const Call&) = default;
    };

    using Outcome = AgentAbilitiesCore::ResultSchemaV2::PerformanceAction::Outcome;
    using Reason = AgentAbilitiesCore::ResultSchemaV2::PerformanceAction::Reason;

    struct Configuration {
        /// Runs act on the lists as a real Mac would: a removed item leaves its list, an id on neither list fails
        /// not found, and a listed task that does not apply fails not applicable.
        bool actsOnItsLists = false;
    };

    FakePerformancePort() = default;
    FakePerformancePort(std::vector<Task> tasks, std::vector<PerformanceItem> loginItems,
                        std::vector<PerformanceItem> backgroundItems);
    FakePerformancePort(std::vector<Task> tasks, std::vector<PerformanceItem> loginItems,
                        std::vector<PerformanceItem> backgroundItems, Configuration configuration);

    std::vector<Task> maintenanceTasks() override;
    std::vector<PerformanceItem> loginItems() override;
    std::vector<PerformanceItem> backgroundItems() override;
    std::optional<PerformanceApp> app(const std::string& words) override;
    RunResult runMaintenanceTasks(const std::vector<AgentAbilitiesCore::PerformanceTaskKey>& tasks,
                                  const ProgressSink& progress) override;
    RunResult removePerformanceItems(const std::vector<std::string>& ids, const ProgressSink& progress) override;

    void setTasks(std::vector<Task> tasks);
    void setLoginItems(std::vector<PerformanceItem> items);
    void setBackgroundItems(std::vector<PerformanceItem> items);
    /// `app` answers this app for exactly these words.
    void addApp(std::string words, PerformanceApp app);
    /// The next run answers this failure and deals with nothing.
    void failNextRun(AgentAbilitiesCore::CapabilityFailure failure);
    /// Runs stop after this many outcomes (possibly none) when there would have been more.
    void stopAfter(std::size_t outcomes);
    /// The task or item with this id fails with `reason`, freeing nothing.
    void failOutcome(std::string id, Reason reason);
    /// The task or item with this id frees this many bytes.
    void setFreedBytes(std::string id, std::int64_t bytes);

    [[nodiscard]] std::vector<Call> calls() const;
    [[nodiscard]] std::vector<Operation> operations() const;

private:
    RunResult run(Call call, std::vector<Outcome> planned, const ProgressSink& progress);

    const Configuration configuration_{};
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    std::vector<PerformanceItem> loginItems_;
    std::vector<PerformanceItem> backgroundItems_;
    std::map<std::string, PerformanceApp> apps_;
    std::optional<AgentAbilitiesCore::CapabilityFailure> nextFailure_;
    std::optional<std::size_t> stopAfter_;
    std::map<std::string, Reason> failing_;
    std::map<std::string, std::int64_t> freed_;
    std::vector<Call> calls_;
};

} // namespace CapabilityFront
