/*
 * Simulates maintenance and item-removal runs over scripted lists. Each run has two stages: the
 * public method plans one outcome per requested key or id from the current lists, then the shared
 * `run` logs the call, applies the scripted failure, stop and per-id overrides, and reports
 * progress. Both stages take the same non-recursive mutex, so the first releases it before calling
 * the second. Setters change what later calls see, and scripted outcomes are matched by id, which
 * for a task is the raw value of its key.
 */
#include <CapabilityFront/Testing/FakePerformancePort.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <algorithm>
#include <utility>

namespace CapabilityFront {

using AgentAbilitiesCore::PerformanceTaskKey;
using Status = AgentAbilitiesCore::ResultSchemaV2::Clean::Outcome::Status;

namespace {

using Outcome = FakePerformancePort::Outcome;
using Reason = FakePerformancePort::Reason;

// Sets status, bytes and reason together, so a failed outcome never keeps the estimate it was
// planned with.
void fail(Outcome& outcome, Reason::Kind kind) {
    outcome.status = Status::failed;
    outcome.freedBytes = 0;
    outcome.reason = Reason{.kind = kind};
}

} // namespace

// Passes a default configuration, so runs leave the lists untouched and do not fail an entry for
// being unlisted or not applicable.
FakePerformancePort::FakePerformancePort(std::vector<Task> tasks, std::vector<PerformanceItem> loginItems,
                                         std::vector<PerformanceItem> backgroundItems)
    : FakePerformancePort(std::move(tasks), std::move(loginItems), std::move(backgroundItems), Configuration{}) {}

FakePerformancePort::FakePerformancePort(std::vector<Task> tasks, std::vector<PerformanceItem> loginItems,
                                         std::vector<PerformanceItem> backgroundItems, Configuration configuration)
    : configuration_(configuration), tasks_(std::move(tasks)), loginItems_(std::move(loginItems)),
      backgroundItems_(std::move(backgroundItems)) {}

std::vector<PerformancePort::Task> FakePerformancePort::maintenanceTasks() {
    const std::lock_guard lock(mutex_);
    calls_.push_back({.operation = Operation::maintenanceTasks});
    return tasks_;
}

std::vector<PerformanceItem> FakePerformancePort::loginItems() {
    const std::lock_guard lock(mutex_);
    calls_.push_back({.operation = Operation::loginItems});
    return loginItems_;
}

std::vector<PerformanceItem> FakePerformancePort::backgroundItems() {
    const std::lock_guard lock(mutex_);
    calls_.push_back({.operation = Operation::backgroundItems});
    return backgroundItems_;
}

std::optional<PerformanceApp> FakePerformancePort::app(const std::string& words) {
    const std::lock_guard lock(mutex_);
    calls_.push_back({.operation = Operation::app, .words = words});
    // The words must match exactly, including case; anything else answers `nullopt`, though the
    // call is still logged.
    const auto found = apps_.find(words);
    if (found == apps_.end()) {
        return std::nullopt;
    }
    return found->second;
}

PerformancePort::RunResult FakePerformancePort::runMaintenanceTasks(const std::vector<PerformanceTaskKey>& tasks,
                                                                    const ProgressSink& progress) {
    std::vector<Outcome> planned;
    {
        const std::lock_guard lock(mutex_);
        for (const auto key : tasks) {
            // The general title is a fallback for a key that is not in `tasks_`. Such a task is
            // not failed, even when runs act on the lists.
            Outcome outcome{.id = std::string(Platform::Foundation::rawValue(key)),
                            .title = std::string(AgentAbilitiesCore::title(key))};
            for (const auto& task : tasks_) {
                if (task.key == key) {
                    outcome.title = task.title;
                    // A task without an estimate frees 0 bytes. `setFreedBytes` can still replace
                    // this figure later, in `run`.
                    outcome.freedBytes = task.estimatedBytes.value_or(0);
                    if (configuration_.actsOnItsLists && !task.applies) {
                        fail(outcome, Reason::Kind::notApplicable);
                    }
                    // The first entry with the key decides; later duplicates are ignored.
                    break;
                }
            }
            planned.push_back(std::move(outcome));
        }
    }
    return run({.operation = Operation::runMaintenanceTasks, .tasks = tasks}, std::move(planned), progress);
}

PerformancePort::RunResult FakePerformancePort::removePerformanceItems(const std::vector<std::string>& ids,
                                                                       const ProgressSink& progress) {
    std::vector<Outcome> planned;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& id : ids) {
            Outcome outcome{.id = id, .title = id};
            bool listed = false;
            // Both lists are searched to the end, so an id found on both takes the title from the
            // background list, which comes second.
            for (const auto* list : {&loginItems_, &backgroundItems_}) {
                for (const auto& item : *list) {
                    if (item.id == id) {
                        outcome.title = item.name;
                        listed = true;
                    }
                }
            }
            // Without `actsOnItsLists`, an unknown id is not failed here and keeps the id itself
            // as its title.
            if (configuration_.actsOnItsLists && !listed) {
                fail(outcome, Reason::Kind::notFound);
            }
            planned.push_back(std::move(outcome));
        }
    }
    return run({.operation = Operation::removeItems, .ids = ids}, std::move(planned), progress);
}

// Finishes a planned run. The order matters: the call is logged before a scripted failure can end
// the run, the stop cuts the plan before overrides are applied, and items leave the lists only
// once the final statuses are known. Must be called without `mutex_` held.
PerformancePort::RunResult FakePerformancePort::run(Call call, std::vector<Outcome> planned,
                                                    const ProgressSink& progress) {
    PerformanceRun result;
    // Read before `call` is moved into the log, as its contents should not be relied on
    // afterwards.
    const bool removes = call.operation == Operation::removeItems;
    {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        if (nextFailure_) {
            auto failure = std::move(*nextFailure_);
            // The failure is used once, so the run after this one proceeds normally. Returning
            // here leaves the lists alone and sends no progress.
            nextFailure_.reset();
            return std::unexpected(std::move(failure));
        }
        // A stop counts only when it cuts something off: with a limit of 2, three outcomes become
        // two and the run is marked stopped, while exactly two run to the end unmarked. The limit
        // is not cleared, so it applies to later runs too.
        if (stopAfter_ && *stopAfter_ < planned.size()) {
            planned.resize(*stopAfter_);
            result.wasStopped = true;
        }
        for (auto& outcome : planned) {
            // A scripted failure wins over scripted bytes and replaces any reason set while
            // planning. Scripted bytes apply only to outcomes that have not failed, so a failure
            // always frees 0.
            if (const auto failing = failing_.find(outcome.id); failing != failing_.end()) {
                outcome.status = Status::failed;
                outcome.freedBytes = 0;
                outcome.reason = failing->second;
            } else if (const auto freed = freed_.find(outcome.id);
                       freed != freed_.end() && outcome.status != Status::failed) {
                outcome.freedBytes = freed->second;
            }
        }
        // Only outcomes that succeeded remove their item, and from both lists if it is on both.
        // Those cut off by a stop are no longer in `planned`, so their items stay.
        if (configuration_.actsOnItsLists && removes) {
            for (auto* list : {&loginItems_, &backgroundItems_}) {
                std::erase_if(*list, [&](const PerformanceItem& item) {
                    return std::ranges::any_of(planned, [&](const Outcome& outcome) {
                        return outcome.id == item.id && outcome.status == Status::succeeded;
                    });
                });
            }
        }
        result.outcomes = std::move(planned);
    }
    // The mutex is released by now, so the sink may call back into this object without
    // deadlocking. Progress comes after all the work is done: four outcomes report 0.25, 0.5, 0.75
    // and 1. An empty run reports nothing, which also avoids dividing by zero.
    if (progress) {
        const auto count = result.outcomes.size();
        for (std::size_t index = 0; index < count; ++index) {
            progress(
                AgentAbilitiesCore::CapabilityProgress(static_cast<double>(index + 1) / static_cast<double>(count)));
        }
    }
    return result;
}

void FakePerformancePort::setTasks(std::vector<Task> tasks) {
    const std::lock_guard lock(mutex_);
    tasks_ = std::move(tasks);
}

void FakePerformancePort::setLoginItems(std::vector<PerformanceItem> items) {
    const std::lock_guard lock(mutex_);
    loginItems_ = std::move(items);
}

void FakePerformancePort::setBackgroundItems(std::vector<PerformanceItem> items) {
    const std::lock_guard lock(mutex_);
    backgroundItems_ = std::move(items);
}

void FakePerformancePort::addApp(std::string words, PerformanceApp app) {
    const std::lock_guard lock(mutex_);
    // Adding the same words again replaces the earlier app.
    apps_.insert_or_assign(std::move(words), std::move(app));
}

void FakePerformancePort::failNextRun(AgentAbilitiesCore::CapabilityFailure failure) {
    const std::lock_guard lock(mutex_);
    // Holds one failure at a time; setting another before a run replaces it.
    nextFailure_ = std::move(failure);
}

void FakePerformancePort::stopAfter(std::size_t outcomes) {
    const std::lock_guard lock(mutex_);
    stopAfter_ = outcomes;
}

void FakePerformancePort::failOutcome(std::string id, Reason reason) {
    const std::lock_guard lock(mutex_);
    // Kept for all later runs, and checked against the final plan, so an id that is never
    // requested has no effect.
    failing_.insert_or_assign(std::move(id), std::move(reason));
}

void FakePerformancePort::setFreedBytes(std::string id, std::int64_t bytes) {
    const std::lock_guard lock(mutex_);
    freed_.insert_or_assign(std::move(id), bytes);
}

std::vector<FakePerformancePort::Call> FakePerformancePort::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

// The log reduced to its kinds, in call order, for tests that check the sequence but not the
// arguments.
std::vector<FakePerformancePort::Operation> FakePerformancePort::operations() const {
    const std::lock_guard lock(mutex_);
    std::vector<Operation> operations;
    operations.reserve(calls_.size());
    for (const auto& call : calls_) {
        operations.push_back(call.operation);
    }
    return operations;
}

} // namespace CapabilityFront
