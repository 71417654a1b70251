/*
 * Offers the enabled capabilities of a catalog as MCP tools and answers their calls. A handler
 * converts the arguments, wraps them in an invocation with a fresh request id and runs the invoker
 * on the calling thread. Progress meanwhile goes through a relay with its own task, so a slow
 * receiver does not hold up the invoker. The relay is drained before the result is turned into a
 * response, which keeps progress from arriving after the answer.
 */
#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityHost.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/AllToolsTexts.hpp>

#include <MCPHostService/MCPJSONConversion.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <optional>
#include <utility>
#include <variant>

namespace AgentAbilitiesMCP {

namespace {

using namespace AgentAbilitiesCore;
using MCPHostService::MCPToolCall;
using MCPHostService::MCPToolResponse;
using Platform::Concurrency::AsyncStream;
using Platform::Concurrency::Task;
using Platform::Concurrency::TaskContext;

/// Carries one call's progress from the invoker to the caller: the invoker only appends to an unbounded stream,
/// and a task of its own hands each report on, waiting for each before the next.
class ProgressRelay {
public:
    // Delegates so that the stream is made once and its two ends can be split: the continuation
    // stays in the relay, and the stream moves into the task.
    explicit ProgressRelay(MCPToolCall call)
        : ProgressRelay(AsyncStream<CapabilityProgress>::makeStream(), std::move(call)) {}

    ProgressRelay(const ProgressRelay&) = delete;
    ProgressRelay& operator=(const ProgressRelay&) = delete;

    /// Appends without waiting; after `finish` it drops the report.
    [[nodiscard]] CapabilityInvoking::Progress progress() const {
        // The function captures a copy of the continuation and not the relay, so an invoker may
        // keep it and call it after the relay is gone.
        return
            [continuation = continuation_](const CapabilityProgress& progress) { (void)continuation.yield(progress); };
    }

    /// Ends the stream and waits until every report has been handed on, also when the calling task is cancelled.
    void finish() {
        // The stream must end first: the task's loop runs until then, and waiting for it earlier
        // would block forever.
        continuation_.finish();
        // The detached context hides a cancellation of the calling task for the rest of this
        // scope, so the wait below is not cut short while reports are still queued.
        const TaskContext::Scope uncancellable(TaskContext::detached());
        (void)task_.result();
    }

private:
    ProgressRelay(AsyncStream<CapabilityProgress>::Parts parts, MCPToolCall call)
        : continuation_(std::move(parts.continuation)),
          task_([stream = std::move(parts.stream), call = std::move(call)] {
              // Reports already queued when the stream ends are still delivered; the loop stops
              // after the last of them.
              for (const CapabilityProgress& progress : stream) {
                  call.reportProgress()(progress.fraction(), progress.stage());
              }
          }) {}

    AsyncStream<CapabilityProgress>::Continuation continuation_;
    Task<void> task_;
};

MCPToolResponse response(const CapabilityResult& result, Platform::Foundation::Date now) {
    const CapabilityFailure* failure = result.failure();
    // Matches a bare cancellation only. A cancellation wrapped with data is a different
    // alternative and takes the general path below, where it gets structured content.
    if (failure && std::holds_alternative<CapabilityFailure::Cancelled>(failure->value())) {
        return MCPToolResponse(std::string(AllToolsTexts::cancelledText), std::nullopt, false, failure->code(),
                               std::nullopt);
    }
    // Both the text and the structured content come from this one object, so they describe the
    // same result at the same moment.
    const CapabilityResponse built(result, CapabilityHost::inAppChat, now);
    return MCPToolResponse(built.text(), MCPHostService::mcpJSONValue(built.structured()), built.isError(),
                           failure ? std::optional(failure->code()) : std::nullopt,
                           failure ? failure->displayText() : std::nullopt);
}

MCPToolResponse call(const CapabilityID& id, CapabilityCaller caller, CapabilityInvoking& invoker,
                     const CapabilityMCPProjection::Now& now, const MCPToolCall& call) {
    CapabilityArgumentMap arguments;
    for (const auto& [key, value] : call.arguments()) {
        arguments.emplace(key, MCPHostService::jsonValue(value));
    }
    // The random request id keeps two calls with equal arguments apart.
    const CapabilityInvocation invocation{Platform::Foundation::UUID::random(), id, std::move(arguments), caller};
    ProgressRelay relay(call);
    const CapabilityResult result = invoker.invoke(invocation, relay.progress());
    // Must come before the response is returned, or the caller could get the answer while reports
    // are still waiting.
    relay.finish();
    // The clock is read after the work and the draining, so ages in the response count up to the
    // moment of answering.
    return response(result, now());
}

} // namespace

const std::string& CapabilityMCPProjection::serverName() {
    static const std::string name(SparrowickCapabilityCatalog::mcpServerName);
    return name;
}

std::vector<MCPHostService::MCPToolRegistration>
CapabilityMCPProjection::registrations(const CapabilityCatalog& catalog, std::shared_ptr<CapabilityInvoking> invoker,
                                       CapabilityCaller caller, Now now) {
    std::vector<MCPHostService::MCPToolRegistration> result;
    for (const CapabilityDescriptor& descriptor : catalog.enabledDescriptors()) {
        // The two flags are derived separately from the effect, so an effect such as moves sets
        // neither of them.
        result.emplace_back(descriptor.id.rawValue(), descriptor.summary,
                            MCPHostService::mcpJSONValue(descriptor.inputSchema.jsonSchema()),
                            descriptor.effect == CapabilityEffect::readOnly,
                            descriptor.effect == CapabilityEffect::destructive,
                            [id = descriptor.id, caller, invoker, now](const MCPToolCall& toolCall) {
                                // The handler owns copies of the id, the caller and the clock, so
                                // it does not depend on the catalog staying alive. Its shared
                                // pointer keeps the invoker alive as long as the handler exists;
                                // the pointer must not be null, since it is dereferenced here
                                // without a check.
                                return call(id, caller, *invoker, now, toolCall);
                            });
    }
    return result;
}

} // namespace AgentAbilitiesMCP
