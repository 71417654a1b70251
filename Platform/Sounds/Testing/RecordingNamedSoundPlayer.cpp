/*
 * Stores each requested name under a mutex and hands out a copy, so callers can read it without
 * locking.
 */
#include <Platform/Sounds/Testing/RecordingNamedSoundPlayer.hpp>

namespace Platform::Sounds::Testing {

void RecordingNamedSoundPlayer::play(std::string_view name) {
    std::lock_guard lock(mutex_);
    names_.emplace_back(name);
}

std::vector<std::string> RecordingNamedSoundPlayer::playedNames() const {
    std::lock_guard lock(mutex_);
    return names_;
}

} // namespace Platform::Sounds::Testing
