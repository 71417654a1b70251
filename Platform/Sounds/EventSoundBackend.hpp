#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace Platform::Sounds {

/// What plays an event sound of the sound theme by its id. It may block (a sound server that hangs), so
/// `NamedSound` calls it only on its own worker thread.
class EventSoundBackend {
public:
    virtual ~EventSoundBackend() = default;

    /// Starts the sound; a failure carries a readable reason.
    [[nodiscard]] virtual std::expected<void, std::string> play(std::string_view eventID) = 0;
};

} // namespace Platform::Sounds
