/*
 * Converts quit outcomes to and from their fixed texts through one table, and reduces an app's
 * name to a display line.
 */
#include <CapabilityFront/System/AppQuittingPort.hpp>

#include <AgentAbilitiesCore/Outputs/NameText.hpp>

#include <array>

namespace CapabilityFront {

namespace {
// The order must follow `AppQuitOutcome`, whose values serve as indexes in both directions:
// `leftRunning` is 1 and gives "left_running".
constexpr std::array<std::string_view, 4> outcomeRawValues{"quit", "left_running", "not_running", "refused"};
}

std::string_view rawValue(AppQuitOutcome outcome) {
    return outcomeRawValues[static_cast<std::size_t>(outcome)];
}

std::optional<AppQuitOutcome> appQuitOutcome(std::string_view raw) {
    for (std::size_t index = 0; index < outcomeRawValues.size(); ++index) {
        if (outcomeRawValues[index] == raw) {
            return static_cast<AppQuitOutcome>(index);
        }
    }
    return std::nullopt;
}

// A name that yields no display line is stored as empty text.
AppQuitResult::AppQuitResult(std::string_view name, AppQuitOutcome outcome)
    : name_(AgentAbilitiesCore::NameText::line(name, AgentAbilitiesCore::NameText::maxLength).value_or("")),
      outcome_(outcome) {}

} // namespace CapabilityFront
