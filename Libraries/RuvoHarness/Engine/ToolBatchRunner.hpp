#pragma once

#include <RuvoHarness/Engine/StreamEvent.hpp>
#include <RuvoHarness/Engine/ToolCallPool.hpp>
#include <RuvoHarness/Engine/ToolResultOffloader.hpp>
#include <RuvoHarness/Model/ContentBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>

#include <Platform/Concurrency/AsyncThrowingStream.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RuvoHarness {

class ToolPermissionGate;
class ToolProviding;

/// Runs the tool calls of one model reply and answers each with one tool result, in tool-use order. Every failure
/// becomes a failed or cancelled result: nothing is thrown. Made for one batch.
class ToolBatchRunner {
public:
    using Continuation = Platform::Concurrency::AsyncThrowingStream<StreamEvent>::Continuation;

    /// `context` is the batch's context, without a progress reporter; `isDeferring` and `callableTools` come from
    /// the round's deferred-tools partition.
    ToolBatchRunner(std::shared_ptr<ToolProviding> registry, std::shared_ptr<ToolPermissionGate> gate,
                    ToolExecutionContext context, bool isDeferring, std::set<std::string> callableTools,
                    ToolResultOffloader offloader, ToolCallPool pool);

    /// Sends the started, progress and completed events of every call to `continuation`; returns one `toolResult`
    /// block per call once all have finished. In a "query.run_tools" span.
    [[nodiscard]] std::vector<ContentBlock> run(const std::vector<ToolUseBlock>& calls,
                                                const Continuation& continuation) const;

    /// One call: cancellation check, deferred check, lookup, permission, execution, offloading.
    [[nodiscard]] ExecutedTool executeCall(const ToolUseBlock& call, const Continuation& continuation) const;

private:
    std::shared_ptr<ToolProviding> registry_;
    std::shared_ptr<ToolPermissionGate> gate_;
    ToolExecutionContext context_;
    bool isDeferring_;
    std::set<std::string> callableTools_;
    ToolResultOffloader offloader_;
    ToolCallPool pool_;
};

} // namespace RuvoHarness
