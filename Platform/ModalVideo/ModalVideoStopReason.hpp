#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::ModalVideo {

/// Why a video stopped playing, with a text raw value.
enum class ModalVideoStopReason {
    /// It played to its end: "ended".
    ended,
    /// The modal closed while it had played and not ended: "closed".
    closed,
};

[[nodiscard]] inline std::string_view rawValue(ModalVideoStopReason reason) {
    return reason == ModalVideoStopReason::ended ? "ended" : "closed";
}

} // namespace Platform::ModalVideo
