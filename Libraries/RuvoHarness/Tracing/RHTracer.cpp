/*
 * Resolves parent and conversation before the span is built, because the id is both written as an
 * attribute and stored in the new handle. That stored copy is what lets spans further down inherit
 * it without passing it again.
 */
#include <RuvoHarness/Tracing/RHTracer.hpp>

#include <RuvoHarness/Tracing/SpanAttributes.hpp>

#include <Platform/Tracing/TracerProvider.hpp>

namespace RuvoHarness {

std::shared_ptr<const SpanHandle> RHTracer::startSpan(std::string_view name, std::shared_ptr<const SpanHandle> parent,
                                                      std::optional<std::string> conversationID) {
    // Looked up on every start, so a newly registered provider serves the next span.
    const auto tracer = Platform::Tracing::TracerProvider::global()->tracer(instrumentationName, version);
    Platform::Tracing::SpanBuilder builder = tracer->spanBuilder(name);
    if (!parent) {
        parent = currentSpan.get();
    }
    if (parent) {
        builder.setParent(*parent->span());
        if (!conversationID) {
            conversationID = parent->conversationID();
        }
    } else if (const auto remote = remoteParent.get()) {
        // A remote context brings no conversation id, so this span has one only if the caller
        // passed it.
        builder.setParent(*remote);
    } else {
        builder.setNoParent();
    }
    if (conversationID) {
        builder.setAttribute(SpanAttributes::genAiConversationId, *conversationID);
    }
    return std::make_shared<const SpanHandle>(builder.startSpan(), std::move(conversationID));
}

} // namespace RuvoHarness
