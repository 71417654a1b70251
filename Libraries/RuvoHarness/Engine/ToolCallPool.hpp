#pragma once

#include <RuvoHarness/Model/ToolUseBlock.hpp>
#include <RuvoHarness/Tools/ToolOutcome.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace RuvoHarness {

class ToolConcurrencyConfig;

/// One finished call of a batch.
struct ExecutedTool {
    std::string id;
    /// As the model wrote it.
    std::string name;
    ToolOutcome outcome;

    friend bool operator==(const ExecutedTool&, const ExecutedTool&) = default;
};

/// Schedules one tool batch: admits calls in tool-use order as far as the overall and per-name limits allow, each on
/// a child task of the calling task, collects them as they finish and hands the results back in tool-use order.
class ToolCallPool {
public:
    /// Runs one call; never throws.
    using Operation = std::function<ExecutedTool(const ToolUseBlock&)>;
    using StartHook = std::function<void(const ToolUseBlock&)>;
    using CompletionHook = std::function<void(const ExecutedTool&)>;

    /// Limits below 1 work as 1; a name absent from the map has no limit of its own.
    ToolCallPool(std::int64_t maxConcurrentCalls, const std::map<std::string, std::int64_t>& maxConcurrentCallsPerTool);
    explicit ToolCallPool(const ToolConcurrencyConfig& config);

    [[nodiscard]] std::int64_t maxConcurrentCalls() const { return maxConcurrentCalls_; }
    [[nodiscard]] const std::map<std::string, std::int64_t>& maxConcurrentCallsPerTool() const {
        return maxConcurrentCallsPerTool_;
    }

    /// Returns once every call has finished. The hooks run on the calling thread, one at a time: `onStart` when a
    /// call is admitted, `onComplete` when it is collected, in finishing order. A cancelled task still schedules
    /// every call; they start on cancelled child tasks.
    [[nodiscard]] std::vector<ExecutedTool> run(const std::vector<ToolUseBlock>& calls, const Operation& operation,
                                                const StartHook& onStart, const CompletionHook& onComplete) const;

private:
    std::int64_t maxConcurrentCalls_;
    std::map<std::string, std::int64_t> maxConcurrentCallsPerTool_;
};

} // namespace RuvoHarness
