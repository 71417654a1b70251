/*
 * Decides which events reach the callback, with one flag keeping a closing stop from following a
 * stop already reported.
 */
#include <Platform/ModalVideo/ModalVideoReporter.hpp>

#include <algorithm>

namespace Platform::ModalVideo {

ModalVideoReporter::ModalVideoReporter(Report report) : report_(std::move(report)) {}

std::optional<ModalVideoEvent> ModalVideoReporter::handleMessage(const Foundation::JSONValue& message) {
    auto event = ModalVideoEvent::fromMessage(message);
    if (!event) {
        return std::nullopt;
    }
    // Only "play" clears the flag; "seek" or "mute" after a stop leaves it set.
    if (event->asStop()) {
        stopReported_ = true;
    } else if (event->asAction()->text == "play") {
        stopReported_ = false;
    }
    report_(*event);
    return event;
}

void ModalVideoReporter::videoClosed(const std::optional<ModalVideoState>& state) {
    if (!state || !state->hasStarted || state->hasEnded || stopReported_) {
        return;
    }
    // Set before the callback runs, so a nested close reports nothing more.
    stopReported_ = true;
    report_(ModalVideoEvent::stop(ModalVideoStopReason::closed, std::max<std::int64_t>(state->watchedSeconds, 0)));
}

} // namespace Platform::ModalVideo
