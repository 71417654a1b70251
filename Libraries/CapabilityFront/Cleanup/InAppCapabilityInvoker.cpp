/*
 * Routes a call to its handler through a map that the constructor fills once, keyed by the
 * identifier's raw value. invoke checks the catalog and the map, then the arguments, and the
 * handler gets the validated arguments beside the original invocation.
 */
#include <CapabilityFront/Cleanup/InAppCapabilityInvoker.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityResult;

InAppCapabilityInvoker::InAppCapabilityInvoker(AgentAbilitiesCore::CapabilityCatalog catalog,
                                               const std::vector<Handler>& handlers)
    : catalog_(std::move(catalog)) {
    handlers_.reserve(handlers.size());
    for (const auto& handler : handlers) {
        // Null handlers are skipped. try_emplace leaves an existing entry alone, where a plain
        // assignment would let the last handler win.
        if (handler) {
            handlers_.try_emplace(handler->id().rawValue(), handler);
        }
    }
}

CapabilityResult InAppCapabilityInvoker::invoke(const AgentAbilitiesCore::CapabilityInvocation& invocation,
                                                Progress progress) {
    const auto* descriptor = catalog_.descriptor(invocation.id);
    const auto handler = handlers_.find(invocation.id.rawValue());
    if (descriptor == nullptr || !descriptor->isEnabled || handler == handlers_.end()) {
        return CapabilityResult::failure(CapabilityFailure::unavailable("This capability isn't available.", false));
    }
    auto arguments = validator_.validate(invocation.arguments, descriptor->inputSchema);
    if (!arguments) {
        // `invalid` points into the error held by `arguments`, so it must be read before that
        // error is moved out below. Other kinds of failure, and those of capabilities without the
        // flag, go back unchanged.
        const auto* invalid = std::get_if<CapabilityFailure::InvalidInput>(&arguments.error().value());
        if (descriptor->answersFailuresAsData && invalid != nullptr) {
            return CapabilityResult::failure(ChatFailure::badArgument(invalid->field, std::nullopt, invalid->reason));
        }
        return CapabilityResult::failure(std::move(arguments.error()));
    }
    return handler->second->handle(invocation, *arguments, progress);
}

} // namespace CapabilityFront
