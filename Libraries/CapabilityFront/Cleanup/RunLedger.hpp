#pragma once

#include <AgentAbilitiesCore/ResultSchema/Run.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>
#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The skill host's memory of one request in steps: which scan or list is which step of which module, and what
/// the finished steps did. Every operation is one visit under one lock, so records and appends are atomic.
class RunLedger {
public:
    using Step = AgentAbilitiesCore::ResultSchemaV2::Scan::Step;
    using Module = AgentAbilitiesCore::ResultSchemaV2::Module;
    using Entry = AgentAbilitiesCore::ResultSchemaV2::Run::Step;

    /// The key prefix of the Performance lists.
    static constexpr std::string_view performancePrefix = "performance.";

    /// `makeRunID` is called under the ledger's lock: it must not wait or call back into the ledger.
    explicit RunLedger(std::function<std::string()> makeRunID);

    /// Stores `step` under `key` stamped with the run identifier and answers it; no step changes nothing. Step 1,
    /// or any step while no run is open, starts a new run first.
    std::optional<Step> record(const std::string& key, const std::optional<Step>& step,
                               const std::optional<Module>& module);
    /// The step stored under `key`, with its run identifier.
    [[nodiscard]] std::optional<Step> step(const std::string& key) const;
    /// Whether a run has been opened (and so has a run identifier).
    [[nodiscard]] bool runIsOpen() const;
    /// Appends a finished step for `key` when a step is stored under it; answers whether it did.
    bool finish(const std::string& key, const std::optional<AgentAbilitiesCore::ResultSchemaV2::Done>& done,
                std::int64_t freedBytes, AgentAbilitiesCore::ResultSchemaV2::Run::Outcome outcome);
    /// The finished steps so far; throws `Run::Overflow` when their bytes exceed the 64-bit range.
    [[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::Run run() const;
    /// Forgets the Performance list keys; the run, its entries and the scans stay.
    void dropPerformanceKeys();

private:
    struct Stored {
        Step step;
        std::optional<Module> module;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Stored> steps_;
    std::vector<Entry> entries_;
    std::optional<std::string> runID_;
    std::function<std::string()> makeRunID_;
};

} // namespace CapabilityFront
