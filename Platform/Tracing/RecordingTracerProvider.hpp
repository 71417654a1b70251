#pragma once

#include <Platform/Tracing/SpanProcessor.hpp>
#include <Platform/Tracing/TracerProvider.hpp>

#include <chrono>
#include <functional>
#include <memory>

namespace Platform::Tracing {

/// A provider whose spans record everything and are all sampled, with one span processor that sees them start (when
/// it asks to) and end. Identifiers are random; a child shares its parent's trace.
class RecordingTracerProvider final : public TracerProvider {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// `processor` may be null; `clock` gives start, end and event times (the system clock by default).
    explicit RecordingTracerProvider(std::shared_ptr<SpanProcessor> processor, Clock clock = {});

    [[nodiscard]] std::shared_ptr<Tracer> tracer(std::string_view instrumentationName,
                                                 std::string_view instrumentationVersion) override;

private:
    std::shared_ptr<SpanProcessor> processor_;
    Clock clock_;
};

} // namespace Platform::Tracing
