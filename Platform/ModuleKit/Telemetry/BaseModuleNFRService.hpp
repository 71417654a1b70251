#pragma once

#include <Platform/ModuleKit/Module/ScanModuleIdentifier.hpp>
#include <Platform/ModuleKit/Telemetry/TimeTrackers.hpp>
#include <Platform/ModuleKit/Telemetry/TrackerTypes.hpp>
#include <Platform/NFRTelemetry/ModuleTelemetryFactoryProvider.hpp>
#include <Platform/NFRTelemetry/NFRTelemetryEvent.hpp>
#include <Platform/NFRTelemetry/SparrowickNFRServiceType.hpp>

#include <memory>

namespace Platform::ModuleKit {

/// The generic scan telemetry of a host module: "scan_started" at a scan's start and "scan_completed" with its
/// duration, found megabytes and items, status and reason. Every event it sends carries the module's identifier as
/// its first field (`kind`), whatever a subclass put there. Used on the main thread.
class BaseModuleNFRService : public ScanProcessNFRTrackerType {
public:
    BaseModuleNFRService(std::shared_ptr<NFRTelemetry::SparrowickNFRServiceType> service,
                         std::shared_ptr<const NFRTelemetry::ModuleTelemetryFactoryProvider> telemetryEventFactory,
                         ScanModuleIdentifier module,
                         std::shared_ptr<const Concurrency::Clock> clock = AnalyticsTimeTracker::defaultClock());

    [[nodiscard]] std::string_view moduleIdentifier() const { return telemetryIdentifier(module_); }

    void trackScanStart() override;
    void trackScanCompleted(const std::string& status, std::optional<std::int64_t> reason,
                            std::optional<std::uint64_t> size, std::optional<std::int64_t> foundItems) override;

    /// Sends `event` with the module's identifier as its kind.
    void send(NFRTelemetry::NFRTelemetryEvent event) const;
    /// An event of this module named `name`, stamped by the factory, status "ok".
    [[nodiscard]] NFRTelemetry::NFRTelemetryEvent makeEvent(std::string name) const;

protected:
    /// The completion event the report sends; subclasses adjust the figures and build it through the base.
    /// `duration` in seconds, `size` in megabytes.
    [[nodiscard]] virtual NFRTelemetry::NFRTelemetryEvent
    createScanCompletionEvent(double duration, std::optional<std::uint64_t> size,
                              std::optional<std::int64_t> foundItems, const std::string& status,
                              std::optional<std::int64_t> reason);

private:
    std::shared_ptr<NFRTelemetry::SparrowickNFRServiceType> service_;
    std::shared_ptr<const NFRTelemetry::ModuleTelemetryFactoryProvider> factory_;
    ScanModuleIdentifier module_;
    NFRTimeTracker scanTracker_;
};

} // namespace Platform::ModuleKit
