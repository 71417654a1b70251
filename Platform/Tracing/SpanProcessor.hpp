#pragma once

#include <Platform/Tracing/SpanData.hpp>

namespace Platform::Tracing {

/// Sees the spans of a recording tracer provider as they start and end. The hooks run synchronously on the thread
/// that starts or ends the span, possibly on several threads at once.
class SpanProcessor {
public:
    virtual ~SpanProcessor() = default;

    [[nodiscard]] virtual bool isStartRequired() const = 0;
    [[nodiscard]] virtual bool isEndRequired() const = 0;
    virtual void onStart(const SpanData& span) = 0;
    /// Called once per span, with its final data.
    virtual void onEnd(const SpanData& span) = 0;
    virtual void shutdown() = 0;
    virtual void forceFlush() = 0;
};

} // namespace Platform::Tracing
