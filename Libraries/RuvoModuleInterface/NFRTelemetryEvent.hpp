#pragma once

#include <Platform/NFRTelemetry/NFRTelemetryEvent.hpp>

namespace RuvoModuleInterface {

/// The host telemetry library's event record; the module only carries it to the host.
using NFRTelemetryEvent = Platform::NFRTelemetry::NFRTelemetryEvent;

} // namespace RuvoModuleInterface
