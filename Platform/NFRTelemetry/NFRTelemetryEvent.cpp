#include <Platform/NFRTelemetry/ChatTextType.hpp>
#include <Platform/NFRTelemetry/NFRTelemetryEvent.hpp>

#include <fmt/format.h>

namespace Platform::NFRTelemetry {

std::string describe(const NFRTelemetryEvent& event) {
    const auto optional = [](const std::optional<std::int64_t>& value) {
        return value ? std::to_string(*value) : std::string("none");
    };
    std::string details = "none";
    if (event.details) {
        // Chat text stays out of logs even filtered; its length is enough to follow what was sent.
        details = event.kind == ruvoChatTextType ? fmt::format("<{} bytes>", event.details->size()) : *event.details;
    }
    return fmt::format("{} {:.3f} {} {} reason={} flag={} label={} code={} duration={} size={} details={} count={}",
                       event.kind, event.time, event.name, event.status, event.reason, event.flag, event.label,
                       optional(event.code), event.duration, event.size, details, optional(event.count));
}

} // namespace Platform::NFRTelemetry
