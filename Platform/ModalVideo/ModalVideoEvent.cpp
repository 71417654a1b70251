/*
 * Turns a player message into a stop or action event and describes events as text. The name
 * "ended" needs a usable seconds value; any other non-empty name becomes an action.
 */
#include <Platform/ModalVideo/ModalVideoEvent.hpp>

#include <Platform/Foundation/JSONValue.hpp>

#include <cmath>

namespace Platform::ModalVideo {

std::optional<ModalVideoEvent> ModalVideoEvent::fromMessage(const Foundation::JSONValue& message) {
    const auto* object = message.objectValue();
    if (object == nullptr) {
        return std::nullopt;
    }
    const auto* event = object->find("event");
    const auto* name = event ? event->stringValue() : nullptr;
    if (name == nullptr || name->empty()) {
        return std::nullopt;
    }
    if (*name != "ended") {
        return action(*name);
    }
    const auto* seconds = object->find("seconds");
    if (seconds == nullptr) {
        return std::nullopt;
    }
    if (const auto whole = seconds->intValue()) {
        // Zero is accepted; a negative count gives no event.
        return *whole < 0 ? std::nullopt : std::optional(stop(ModalVideoStopReason::ended, *whole));
    }
    // The bound lies just below the largest 64-bit integer, about 9.223e18, so the cast below
    // cannot overflow.
    const auto number = seconds->doubleValue();
    // Whole doubles within range came back from intValue; what is left is fractional or out of range.
    if (!number || !std::isfinite(*number) || *number < 0 || *number >= 9.2e18) {
        return std::nullopt;
    }
    // Drops the fraction: 12.7 becomes 12.
    return stop(ModalVideoStopReason::ended, static_cast<std::int64_t>(*number));
}

std::string ModalVideoEvent::description() const {
    if (const auto* s = asStop()) {
        return "stop(" + std::string(rawValue(s->reason)) + ", " + std::to_string(s->watchedSeconds) + "s)";
    }
    // Relies on an event that is no stop being an action.
    return "action(" + asAction()->text + ")";
}

} // namespace Platform::ModalVideo
