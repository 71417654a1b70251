#pragma once

#include <Platform/Tracing/Span.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Tracing {

class SpanBuilder;

/// Starts spans for one instrumentation scope.
class Tracer : public std::enable_shared_from_this<Tracer> {
public:
    /// What a builder collected.
    struct SpanStart {
        std::string name;
        /// Absent or invalid: the span is a root.
        std::optional<SpanContext> parent;
        Attributes attributes;
    };

    virtual ~Tracer() = default;

    [[nodiscard]] SpanBuilder spanBuilder(std::string_view name);
    [[nodiscard]] virtual std::shared_ptr<Span> start(SpanStart start) = 0;
};

/// Collects a span's parent and start attributes, then starts it.
class SpanBuilder {
public:
    SpanBuilder(std::shared_ptr<Tracer> tracer, std::string_view name);

    SpanBuilder& setParent(const Span& parent) { return setParent(parent.context()); }
    SpanBuilder& setParent(const SpanContext& parent);
    SpanBuilder& setNoParent();
    /// Present when the span starts, so a start hook sees it.
    SpanBuilder& setAttribute(std::string_view key, AttributeValue value);
    [[nodiscard]] std::shared_ptr<Span> startSpan();

private:
    std::shared_ptr<Tracer> tracer_;
    Tracer::SpanStart start_;
};

} // namespace Platform::Tracing
