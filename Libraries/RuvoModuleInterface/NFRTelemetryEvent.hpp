#pragma once

namespace RuvoModuleInterface {

/// A non-functional telemetry event of the host's telemetry library. The module only carries it to the host; the
/// composition root gives it its fields.
struct NFRTelemetryEvent {
    friend bool operator==(const NFRTelemetryEvent&, const NFRTelemetryEvent&) = default;
};

} // namespace RuvoModuleInterface
