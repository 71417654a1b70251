#pragma once

#include <Platform/ModalVideo/ModalVideoEvent.hpp>
#include <Platform/ModalVideo/ModalVideoState.hpp>

#include <optional>

namespace Platform::ModalVideo {

/// Turns the page's player messages and its final state into reported events. Used on one thread.
class ModalVideoReporterType {
public:
    virtual ~ModalVideoReporterType() = default;

    /// Reports and answers the message's event, or answers none and reports nothing.
    virtual std::optional<ModalVideoEvent> handleMessage(const Foundation::JSONValue& message) = 0;
    /// Reports a stop for `closed` when the video had started, had not ended and no stop was reported since it
    /// last played.
    virtual void videoClosed(const std::optional<ModalVideoState>& state) = 0;
};

} // namespace Platform::ModalVideo
