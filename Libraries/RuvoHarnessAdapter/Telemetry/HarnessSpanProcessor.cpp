/*
 * Connects tracing to the telemetry collector: a processor passes ended spans on as snapshots, and
 * install makes a provider with such a processor the global one, which holds the collector through
 * shared ownership.
 */
#include <RuvoHarnessAdapter/Telemetry/HarnessSpanProcessor.hpp>

#include <Platform/Tracing/RecordingTracerProvider.hpp>
#include <Platform/Tracing/TracerProvider.hpp>

namespace RuvoHarnessAdapter {

void HarnessSpanProcessor::onEnd(const Platform::Tracing::SpanData& span) {
    // Built before the collector's lock is taken.
    collector_->consume(HarnessSpanSnapshot::of(span));
}

void HarnessTelemetry::install(std::shared_ptr<HarnessTelemetryCollector> collector) {
    Platform::Tracing::TracerProvider::registerGlobal(std::make_shared<Platform::Tracing::RecordingTracerProvider>(
        std::make_shared<HarnessSpanProcessor>(std::move(collector))));
}

} // namespace RuvoHarnessAdapter
