/*
 * Collects a span's name, parent and attributes step by step, then passes them to the tracer's
 * `start`. The builder shares ownership of its tracer.
 */
#include <Platform/Tracing/Tracer.hpp>

#include <utility>

namespace Platform::Tracing {

SpanBuilder Tracer::spanBuilder(std::string_view name) {
    // Throws std::bad_weak_ptr unless a shared_ptr owns the tracer.
    return SpanBuilder(shared_from_this(), name);
}

SpanBuilder::SpanBuilder(std::shared_ptr<Tracer> tracer, std::string_view name) : tracer_(std::move(tracer)) {
    start_.name = std::string(name);
}

SpanBuilder& SpanBuilder::setParent(const SpanContext& parent) {
    start_.parent = parent;
    return *this;
}

SpanBuilder& SpanBuilder::setNoParent() {
    start_.parent.reset();
    return *this;
}

SpanBuilder& SpanBuilder::setAttribute(std::string_view key, AttributeValue value) {
    start_.attributes.set(key, std::move(value));
    return *this;
}

std::shared_ptr<Span> SpanBuilder::startSpan() {
    // Moves the collected values out, so use a builder for one span.
    return tracer_->start(std::move(start_));
}

} // namespace Platform::Tracing
