/*
 * Passes what it receives to the reporters one after another, so a slow reporter delays those
 * behind it.
 */
#include <RuvoModule/Telemetry/TelemetryFanOut.hpp>

namespace RuvoModule {

void ChatContentFanOut::report(const RuvoDomain::ChatContentEvent& event) {
    for (const auto& reporter : reporters_) {
        reporter->report(event);
    }
}

void AgentTelemetryFanOut::report(RuvoDomain::AgentTelemetryRecord record) noexcept {
    for (const auto& reporter : reporters_) {
        // Copied, not moved: the next reporter needs the record whole.
        reporter->report(record);
    }
}

} // namespace RuvoModule
