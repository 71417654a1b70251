#pragma once

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/NFRTelemetry/SparrowickNFRServiceType.hpp>

#include <memory>

namespace Platform::NFRTelemetry {

/// Writes each event at debug level to the log category "nfr"; nothing leaves the machine.
class LoggedNFRService final : public SparrowickNFRServiceType {
public:
    /// Writes through `LogKit::LogKit::shared()`.
    LoggedNFRService();
    explicit LoggedNFRService(std::shared_ptr<LogKit::LogKitType> writer);

    void send(const NFRTelemetryEvent& event) override;

private:
    LogKit::LogCategory category_;
};

} // namespace Platform::NFRTelemetry
