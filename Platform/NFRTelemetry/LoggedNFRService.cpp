/*
 * Hands `logDebug` a lambda that renders the event with `describe`, so chat text reaches the log
 * only as a length.
 */
#include <Platform/NFRTelemetry/LoggedNFRService.hpp>

namespace Platform::NFRTelemetry {

LoggedNFRService::LoggedNFRService() : category_("nfr") {}

LoggedNFRService::LoggedNFRService(std::shared_ptr<LogKit::LogKitType> writer) : category_("nfr", std::move(writer)) {}

void LoggedNFRService::send(const NFRTelemetryEvent& event) {
    LogKit::logDebug(category_, [&] { return describe(event); });
}

} // namespace Platform::NFRTelemetry
