#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/NFRTelemetry/NFRTelemetryEvent.hpp>

#include <functional>
#include <string>

namespace Platform::NFRTelemetry {

/// Makes the events of a module: its identifier first, stamped with the current time, flag set; the reporter fills
/// the rest.
class ModuleTelemetryFactoryProvider {
public:
    using DateProvider = std::function<Foundation::Date()>;

    /// Stamps events with the system clock.
    ModuleTelemetryFactoryProvider();
    explicit ModuleTelemetryFactoryProvider(DateProvider now);

    [[nodiscard]] NFRTelemetryEvent makeEvent(std::string moduleIdentifier, std::string name) const;

private:
    DateProvider now_;
};

} // namespace Platform::NFRTelemetry
