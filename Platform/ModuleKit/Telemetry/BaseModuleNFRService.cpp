#include <Platform/ModuleKit/Telemetry/BaseModuleNFRService.hpp>

#include <algorithm>
#include <limits>

namespace Platform::ModuleKit {

BaseModuleNFRService::BaseModuleNFRService(
    std::shared_ptr<NFRTelemetry::SparrowickNFRServiceType> service,
    std::shared_ptr<const NFRTelemetry::ModuleTelemetryFactoryProvider> telemetryEventFactory,
    ScanModuleIdentifier module, std::shared_ptr<const Concurrency::Clock> clock)
    : service_(std::move(service)), factory_(std::move(telemetryEventFactory)), module_(module),
      scanTracker_("scan", std::move(clock)) {}

NFRTelemetry::NFRTelemetryEvent BaseModuleNFRService::makeEvent(std::string name) const {
    auto event = factory_->makeEvent(std::string(moduleIdentifier()), std::move(name));
    event.status = "ok";
    return event;
}

void BaseModuleNFRService::trackScanStart() {
    scanTracker_.start();
    send(makeEvent("scan_started"));
}

void BaseModuleNFRService::trackScanCompleted(const std::string& status, std::optional<std::int64_t> reason,
                                              std::optional<std::uint64_t> size,
                                              std::optional<std::int64_t> foundItems) {
    const double duration = scanTracker_.stop().value_or(0);
    send(createScanCompletionEvent(duration, size, foundItems, status, reason));
}

NFRTelemetry::NFRTelemetryEvent BaseModuleNFRService::createScanCompletionEvent(double duration,
                                                                                std::optional<std::uint64_t> size,
                                                                                std::optional<std::int64_t> foundItems,
                                                                                const std::string& status,
                                                                                std::optional<std::int64_t> reason) {
    auto event = makeEvent("scan_completed");
    event.status = status;
    event.code = reason;
    event.duration = std::max(duration, 0.0);
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    event.size = static_cast<std::int64_t>(std::min(size.value_or(0), largest));
    if (foundItems) {
        event.count = std::max<std::int64_t>(*foundItems, 0);
    }
    return event;
}

void BaseModuleNFRService::send(NFRTelemetry::NFRTelemetryEvent event) const {
    event.kind = std::string(moduleIdentifier());
    service_->send(event);
}

} // namespace Platform::ModuleKit
