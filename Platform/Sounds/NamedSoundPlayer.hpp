#pragma once

#include <string_view>

namespace Platform::Sounds {

/// Plays short interface sounds by name ("VoiceInputStart", "Error"). Playing never waits for the sound and never
/// fails the caller: a sound that cannot be played is left out.
class NamedSoundPlayer {
public:
    virtual ~NamedSoundPlayer() = default;

    /// Returns at once; the sound, if any, follows on another thread.
    virtual void play(std::string_view name) = 0;
};

} // namespace Platform::Sounds
