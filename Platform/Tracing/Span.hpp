#pragma once

#include <Platform/Tracing/SpanContext.hpp>
#include <Platform/Tracing/SpanData.hpp>

#include <string_view>

namespace Platform::Tracing {

/// One started span. Every operation may be called from several threads at once; after `end` nothing changes any
/// more, a second `end` included.
class Span {
public:
    virtual ~Span() = default;

    virtual void setAttribute(std::string_view key, AttributeValue value) = 0;
    virtual void addEvent(std::string_view name, Attributes attributes) = 0;
    void addEvent(std::string_view name) { addEvent(name, Attributes()); }
    /// The last status set wins.
    virtual void setStatus(SpanStatus status) = 0;
    virtual void end() = 0;
    /// True while a recording span has not ended; always false for a span that records nothing.
    [[nodiscard]] virtual bool isRecording() const = 0;
    /// Fixed at the start.
    [[nodiscard]] virtual const SpanContext& context() const = 0;
};

} // namespace Platform::Tracing
