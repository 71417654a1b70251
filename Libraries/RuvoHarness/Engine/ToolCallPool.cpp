/*
 * Runs a batch from one scheduling loop on the calling thread. Waiting calls are kept as positions
 * in the caller's vector; an admission pass moves those the limits allow onto child tasks, and
 * every collected task frees its slots and triggers another pass. The child tasks touch neither
 * the counters nor the waiting list, so these need no lock. Each result travels with its position,
 * which restores the batch order at the end.
 */
#include <RuvoHarness/Engine/ToolCallPool.hpp>
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>

#include <Platform/Concurrency/TaskGroup.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

namespace RuvoHarness {

namespace {

// A limit of 0 would hold its calls back on every pass, and run() would end without having run
// them.
std::map<std::string, std::int64_t> atLeastOne(std::map<std::string, std::int64_t> limits) {
    for (auto& [name, limit] : limits) {
        limit = std::max<std::int64_t>(limit, 1);
    }
    return limits;
}

} // namespace

ToolCallPool::ToolCallPool(std::int64_t maxConcurrentCalls,
                           const std::map<std::string, std::int64_t>& maxConcurrentCallsPerTool)
    : maxConcurrentCalls_(std::max<std::int64_t>(maxConcurrentCalls, 1)),
      maxConcurrentCallsPerTool_(atLeastOne(maxConcurrentCallsPerTool)) {}

ToolCallPool::ToolCallPool(const ToolConcurrencyConfig& config)
    : ToolCallPool(config.maxConcurrentCalls(), config.maxConcurrentCallsPerTool()) {}

std::vector<ExecutedTool> ToolCallPool::run(const std::vector<ToolUseBlock>& calls, const Operation& operation,
                                            const StartHook& onStart, const CompletionHook& onComplete) const {
    using Finished = std::pair<std::size_t, ExecutedTool>;

    std::vector<std::size_t> pending(calls.size());
    for (std::size_t position = 0; position < calls.size(); ++position) {
        pending[position] = position;
    }
    std::int64_t running = 0;
    std::unordered_map<std::string, std::int64_t> runningPerName;
    std::vector<Finished> results;
    results.reserve(calls.size());

    Platform::Concurrency::TaskGroup<Finished> group;
    const auto admit = [&] {
        for (auto it = pending.begin(); it != pending.end() && running < maxConcurrentCalls_;) {
            const ToolUseBlock& call = calls[*it];
            const auto limit = maxConcurrentCallsPerTool_.find(call.name);
            const auto count = runningPerName.find(call.name);
            const std::int64_t runningOfName = count == runningPerName.end() ? 0 : count->second;
            // A call whose name is at its limit is stepped over, so it does not block those behind
            // it. With a limit of 2 for "Agent" and 8 overall, three "Agent" calls followed by a
            // "Read" start the first two and the "Read"; the third starts once an "Agent" call is
            // collected.
            if (limit != maxConcurrentCallsPerTool_.end() && runningOfName >= limit->second) {
                ++it;
                continue;
            }
            // Copied first because erasing invalidates the iterator; erase() then yields the next
            // waiting call, so this branch does not advance.
            const std::size_t position = *it;
            it = pending.erase(it);
            ++runningPerName[call.name];
            ++running;
            onStart(call);
            // The task borrows `operation` and the element of `calls`, which must both stay in
            // place until the group is drained.
            group.addTask([&operation, &call, position] { return Finished(position, operation(call)); });
        }
    };

    admit();
    while (std::optional<Finished> finished = group.next()) {
        --running;
        --runningPerName[calls[finished->first].name];
        onComplete(finished->second);
        results.push_back(std::move(*finished));
        admit();
    }

    // Positions are unique, so calls finishing as 2, 0, 1 come back as 0, 1, 2.
    std::ranges::sort(results, {}, &Finished::first);
    std::vector<ExecutedTool> executed;
    executed.reserve(results.size());
    for (auto& [position, tool] : results) {
        executed.push_back(std::move(tool));
    }
    return executed;
}

} // namespace RuvoHarness
