#pragma once

#include <RuvoHarnessAdapter/Telemetry/HarnessTelemetryCollector.hpp>

#include <Platform/Tracing/SpanProcessor.hpp>

#include <memory>

namespace RuvoHarnessAdapter {

/// Reduces every ended span to a snapshot and hands it to the collector on the ending thread. Keeps no state.
class HarnessSpanProcessor final : public Platform::Tracing::SpanProcessor {
public:
    explicit HarnessSpanProcessor(std::shared_ptr<HarnessTelemetryCollector> collector)
        : collector_(std::move(collector)) {}

    [[nodiscard]] bool isStartRequired() const override { return false; }
    [[nodiscard]] bool isEndRequired() const override { return true; }
    void onStart(const Platform::Tracing::SpanData&) override {}
    void onEnd(const Platform::Tracing::SpanData& span) override;
    void shutdown() override {}
    void forceFlush() override {}

private:
    std::shared_ptr<HarnessTelemetryCollector> collector_;
};

/// Installs the collector behind the process's tracing.
namespace HarnessTelemetry {

/// Registers, as the process-wide tracer provider, a recording provider whose only processor feeds `collector`,
/// replacing any earlier provider. Spans that ended before are never seen.
void install(std::shared_ptr<HarnessTelemetryCollector> collector);

} // namespace HarnessTelemetry

} // namespace RuvoHarnessAdapter
