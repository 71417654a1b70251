/*
 * Runs the tool calls of one batch through the pool and turns their outcomes into result blocks.
 * Each call passes the same stages in executeCall: cancellation check, deferral check, lookup,
 * permission, execution, offloading. A stage that stops a call answers with an outcome instead of
 * throwing, so the model still gets a result for it. Events go out through the continuation while
 * the calls run, and the blocks are returned at the end.
 */
#include <RuvoHarness/Engine/ToolBatchRunner.hpp>
#include <RuvoHarness/Engine/ToolProgressReporter.hpp>
#include <RuvoHarness/Model/ToolPermissionGate.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>
#include <RuvoHarness/Tools/ToolInvocation.hpp>
#include <RuvoHarness/Tools/ToolProviding.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>
#include <RuvoHarness/Tracing/SpanAttributes.hpp>
#include <RuvoHarness/Tracing/SpanNames.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Core/Error.hpp>

#include <exception>
#include <utility>

namespace RuvoHarness {

namespace {

// Shared by the three places where a call can be found cancelled, before it starts, after the
// permission answer and out of the tool itself, so that they all report the same status and text.
ToolOutcome cancelledCall(const std::string& name) {
    return ToolOutcome{
        ToolOutcome::Status::cancelled(), {ToolResult::text("Tool " + name + " was cancelled by user")}, std::nullopt};
}

} // namespace

ToolBatchRunner::ToolBatchRunner(std::shared_ptr<ToolProviding> registry, std::shared_ptr<ToolPermissionGate> gate,
                                 ToolExecutionContext context, bool isDeferring, std::set<std::string> callableTools,
                                 ToolResultOffloader offloader, ToolCallPool pool)
    : registry_(std::move(registry)), gate_(std::move(gate)), context_(std::move(context)), isDeferring_(isDeferring),
      callableTools_(std::move(callableTools)), offloader_(std::move(offloader)), pool_(std::move(pool)) {}

std::vector<ContentBlock> ToolBatchRunner::run(const std::vector<ToolUseBlock>& calls,
                                               const Continuation& continuation) const {
    const auto span = RHTracer::startSpan(SpanNames::runTools, nullptr, std::nullopt);
    span->set(SpanAttributes::toolCount, calls.size());

    const std::vector<ExecutedTool> executed = RHTracer::currentSpan.withValue(span, [&] {
        // Only the first callback does work; the other two report. The started and completed
        // events come from here, while executeCall itself yields just progress.
        return pool_.run(
            calls, [&](const ToolUseBlock& call) { return executeCall(call, continuation); },
            [&](const ToolUseBlock& call) {
                continuation.yield(StreamEvent::toolExecutionStarted(call.id, call.name, call.input));
            },
            [&](const ExecutedTool& tool) {
                continuation.yield(
                    StreamEvent::toolExecutionCompleted(tool.id, tool.name, ToolResultBlock(tool.id, tool.outcome)));
            });
    });

    // Cancellation marks the span but is not thrown: the results gathered so far, cancelled ones
    // included, are still returned below.
    if (Platform::Concurrency::isCancelled()) {
        span->endError(Platform::Concurrency::CancellationError());
    } else {
        span->endOk();
    }

    std::vector<ContentBlock> results;
    results.reserve(executed.size());
    for (const ExecutedTool& tool : executed) {
        // Built from the same id and outcome as the block in the completed event, so the stream
        // and the returned results agree.
        results.emplace_back(ToolResultBlock(tool.id, tool.outcome));
    }
    return results;
}

ExecutedTool ToolBatchRunner::executeCall(const ToolUseBlock& call, const Continuation& continuation) const {
    const std::string& name = call.name;
    // Comes before the span is opened, so a call cancelled this early leaves no span of its own
    // and never reaches the permission gate.
    if (Platform::Concurrency::isCancelled()) {
        return ExecutedTool{call.id, name, cancelledCall(name)};
    }

    const auto span = RHTracer::startSpan(std::string(SpanNames::executeTool) + " " + name, nullptr, std::nullopt);
    span->recordToolCall(call);

    // The callable set counts only while deferring. The test precedes the registry lookup, so in
    // that mode an unknown name outside the set also gets this answer and not "Unknown tool".
    if (isDeferring_ && !callableTools_.contains(name)) {
        const ToolOutcome outcome = ToolOutcome::failure(
            ToolResultFailure::Kind::validationFailure,
            "InputValidationError. '" + name + "' is deferred; call ToolSearch with select:" + name + " first", true,
            std::nullopt);
        span->recordToolResult(outcome);
        // This path returns ahead of the common ending below, so it has to record its result and
        // end the span itself.
        span->end();
        return ExecutedTool{call.id, name, outcome};
    }

    // The continuation is captured by reference and must outlive every report; the id and name are
    // copied into the closure.
    const auto reporter = std::make_shared<ToolProgressReporter>(
        [&continuation, id = call.id, name](const ToolExecutionProgress& progress) {
            continuation.yield(StreamEvent::toolExecutionProgress(id, name, progress));
        });
    // Each call gets its own context around its own reporter, so progress is sent under the right
    // id.
    const ToolExecutionContext callContext(context_, reporter);

    // The second lambda handles cancellation and finishes the reporter. Since finish() is called
    // again after the call, it can run twice for one reporter and has to allow that.
    ToolOutcome outcome = Platform::Concurrency::withTaskCancellationHandler(
        [&]() -> ToolOutcome {
            const std::shared_ptr<const BaseTool> tool = registry_->get(name);
            if (!tool) {
                return ToolOutcome::failure(ToolResultFailure::Kind::notFound, "Unknown tool: " + name, true,
                                            std::nullopt);
            }

            const auto checkSpan = RHTracer::startSpan(SpanNames::checkPermission, span, std::nullopt);
            const PermissionDecision decision = RHTracer::currentSpan.withValue(checkSpan, [&] {
                return gate_->decide(ToolInvocation{tool, call.input}, callContext);
            });
            // The check span ends well even for a denial, because the check itself worked; the
            // reason goes on the tool's span.
            checkSpan->endOk();
            span->set(SpanAttributes::toolPermissionReason, decision.reason.rawValue);
            if (decision.outcome == PermissionDecision::Outcome::deny) {
                return ToolOutcome::failure(ToolResultFailure::Kind::permissionDenied, decision.reason.rawValue, true,
                                            std::nullopt);
            }
            // A call that waited on the gate while the turn was interrupted must not run once the answer comes.
            if (Platform::Concurrency::isCancelled()) {
                return cancelledCall(name);
            }

            try {
                // A cancellation is caught ahead of the general handler, which would otherwise
                // report it as an internal error. Other exceptions become a failure outcome, so
                // one broken tool does not end the batch.
                return RHTracer::currentSpan.withValue(span, [&] { return tool->execute(call.input, callContext); });
            } catch (const Platform::Concurrency::CancellationError&) {
                return cancelledCall(name);
            } catch (...) {
                return ToolOutcome::failure(ToolResultFailure::Kind::internalError,
                                            "Tool " + name +
                                                " failed: " + Platform::Core::describe(std::current_exception()),
                                            true, std::nullopt);
            }
        },
        [&reporter]() noexcept { reporter->finish(); });

    // Offloading comes before recording, so the span shows the outcome that is returned. It also
    // applies to failures and cancellations from the block above.
    outcome = offloader_.offload(outcome, call.id, callContext.sessionID(), span);
    span->recordToolResult(outcome);
    reporter->finish();
    span->end();
    return ExecutedTool{call.id, name, std::move(outcome)};
}

} // namespace RuvoHarness
