#pragma once

#include <Platform/ModalVideo/ModalVideoStopReason.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Platform::Foundation {
class JSONValue;
}

namespace Platform::ModalVideo {

/// One thing the player did, as analytics reports it: a stop with its reason and seconds, or any other action
/// by its text ("play", "pause", "seek", "mute", ...).
class ModalVideoEvent {
public:
    struct Stop {
        ModalVideoStopReason reason;
        std::int64_t watchedSeconds;
        friend bool operator==(const Stop&, const Stop&) = default;
    };
    struct Action {
        std::string text;
        friend bool operator==(const Action&, const Action&) = default;
    };

    [[nodiscard]] static ModalVideoEvent stop(ModalVideoStopReason reason, std::int64_t watchedSeconds) {
        return ModalVideoEvent(Stop{reason, watchedSeconds});
    }
    [[nodiscard]] static ModalVideoEvent action(std::string text) { return ModalVideoEvent(Action{std::move(text)}); }

    /// The event a page message stands for: an object whose "event" is a non-empty text, with "seconds" a
    /// number of at least 0 (fractions dropped) when the event is "ended". Anything else is none.
    [[nodiscard]] static std::optional<ModalVideoEvent> fromMessage(const Foundation::JSONValue& message);

    [[nodiscard]] const Stop* asStop() const { return std::get_if<Stop>(&value_); }
    [[nodiscard]] const Action* asAction() const { return std::get_if<Action>(&value_); }

    /// "stop(ended, 12s)" or "action(play)", for log lines.
    [[nodiscard]] std::string description() const;

    friend bool operator==(const ModalVideoEvent&, const ModalVideoEvent&) = default;

private:
    explicit ModalVideoEvent(std::variant<Stop, Action> value) : value_(std::move(value)) {}
    std::variant<Stop, Action> value_;
};

} // namespace Platform::ModalVideo
