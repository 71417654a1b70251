#pragma once

#include <Platform/NFRTelemetry/NFRTelemetryEvent.hpp>

namespace Platform::NFRTelemetry {

/// The host's non-functional telemetry service. Calls may come from any thread; events keep their order.
class SparrowickNFRServiceType {
public:
    virtual ~SparrowickNFRServiceType() = default;

    virtual void send(const NFRTelemetryEvent& event) = 0;
};

} // namespace Platform::NFRTelemetry
