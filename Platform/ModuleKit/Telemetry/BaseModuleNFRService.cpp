#include <Platform/ModuleKit/Telemetry/BaseModuleNFRService.hpp>

#include <algorithm>
#include <chrono>

namespace Platform::ModuleKit {

BaseModuleNFRService::BaseModuleNFRService(ScanModuleIdentifier module,
                                           std::shared_ptr<NFRTelemetry::SparrowickNFRServiceType> service,
                                           std::function<double()> now, std::shared_ptr<const Concurrency::Clock> clock)
    : module_(module), service_(std::move(service)), now_(std::move(now)), scanTracker_("scan", std::move(clock)) {}

std::function<double()> BaseModuleNFRService::systemTime() {
    return [] { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); };
}

NFRTelemetry::NFRTelemetryEvent BaseModuleNFRService::makeEvent(std::string name) const {
    NFRTelemetry::NFRTelemetryEvent event;
    event.kind = std::string(moduleIdentifier());
    event.time = now_();
    event.name = std::move(name);
    event.status = "ok";
    return event;
}

void BaseModuleNFRService::trackScanStarted() {
    scanTracker_.start();
    send(makeEvent("scan_start"));
}

void BaseModuleNFRService::trackScanCompleted(bool succeeded, std::int64_t foundCount, std::int64_t foundBytes) {
    const double duration = scanTracker_.stop().value_or(0);
    send(makeScanCompletionEvent(succeeded, foundCount, foundBytes, duration));
}

NFRTelemetry::NFRTelemetryEvent BaseModuleNFRService::makeScanCompletionEvent(bool succeeded, std::int64_t foundCount,
                                                                              std::int64_t foundBytes,
                                                                              double duration) const {
    auto event = makeEvent("scan_complete");
    event.status = succeeded ? "ok" : "fail";
    event.duration = duration;
    event.size = std::max<std::int64_t>(foundBytes, 0) / 1'000'000;
    event.count = std::max<std::int64_t>(foundCount, 0);
    return event;
}

void BaseModuleNFRService::send(NFRTelemetry::NFRTelemetryEvent event) const {
    event.kind = std::string(moduleIdentifier());
    service_->send(event);
}

} // namespace Platform::ModuleKit
