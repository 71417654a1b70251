/*
 * Builds partly filled events: kind, time, name and flag are set here, the other fields keep their
 * defaults.
 */
#include <Platform/NFRTelemetry/ModuleTelemetryFactoryProvider.hpp>

namespace Platform::NFRTelemetry {

ModuleTelemetryFactoryProvider::ModuleTelemetryFactoryProvider() : now_([] { return Foundation::Date::now(); }) {}

ModuleTelemetryFactoryProvider::ModuleTelemetryFactoryProvider(DateProvider now) : now_(std::move(now)) {}

NFRTelemetryEvent ModuleTelemetryFactoryProvider::makeEvent(std::string moduleIdentifier, std::string name) const {
    NFRTelemetryEvent event;
    event.kind = std::move(moduleIdentifier);
    // The clock is read on each call, so events from one factory can differ in time.
    event.time = now_().timeIntervalSince1970();
    event.name = std::move(name);
    event.flag = true;
    return event;
}

} // namespace Platform::NFRTelemetry
