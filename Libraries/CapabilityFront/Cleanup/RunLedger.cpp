/*
 * Keeps the steps of one run, and the entries of those that finished, behind one mutex. A step is
 * recorded under a key; finishing looks that key up for its module and appends an entry, so an
 * unrecorded key is turned down. The run document is then built from the entries.
 */
#include <CapabilityFront/Cleanup/RunLedger.hpp>

namespace CapabilityFront {

RunLedger::RunLedger(std::function<std::string()> makeRunID) : makeRunID_(std::move(makeRunID)) {}

std::optional<RunLedger::Step> RunLedger::record(const std::string& key, const std::optional<Step>& step,
                                                 const std::optional<Module>& module) {
    if (!step) {
        return std::nullopt;
    }
    const std::lock_guard lock(mutex_);
    // A step numbered 2 with no open run starts one too, so a stored step always carries an
    // identifier. Clearing here keeps an earlier run's steps and entries out of the new one.
    if (step->index == 1 || !runID_) {
        steps_.clear();
        entries_.clear();
        runID_ = makeRunID_();
    }
    Step stamped{step->index, step->count, runID_};
    steps_.insert_or_assign(key, Stored{stamped, module});
    return stamped;
}

std::optional<RunLedger::Step> RunLedger::step(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    const auto found = steps_.find(key);
    if (found == steps_.end()) {
        return std::nullopt;
    }
    return found->second.step;
}

bool RunLedger::runIsOpen() const {
    const std::lock_guard lock(mutex_);
    return runID_.has_value();
}

bool RunLedger::finish(const std::string& key, const std::optional<AgentAbilitiesCore::ResultSchemaV2::Done>& done,
                       std::int64_t freedBytes, AgentAbilitiesCore::ResultSchemaV2::Run::Outcome outcome) {
    const std::lock_guard lock(mutex_);
    const auto found = steps_.find(key);
    if (found == steps_.end()) {
        return false;
    }
    entries_.push_back(Entry{found->second.module, done, freedBytes, outcome});
    return true;
}

AgentAbilitiesCore::ResultSchemaV2::Run RunLedger::run() const {
    // The lock covers just the copy; the Run, which can throw on overflow, is built after it is
    // released.
    std::vector<Entry> entries;
    {
        const std::lock_guard lock(mutex_);
        entries = entries_;
    }
    return AgentAbilitiesCore::ResultSchemaV2::Run(std::move(entries));
}

void RunLedger::dropPerformanceKeys() {
    const std::lock_guard lock(mutex_);
    std::erase_if(steps_, [](const auto& entry) { return entry.first.starts_with(performancePrefix); });
}

} // namespace CapabilityFront
