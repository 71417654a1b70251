#pragma once

#include <Platform/Sounds/NamedSoundPlayer.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace Platform::Sounds::Testing {

/// Keeps the names asked for, in order, and plays nothing.
class RecordingNamedSoundPlayer final : public NamedSoundPlayer {
public:
    void play(std::string_view name) override;

    [[nodiscard]] std::vector<std::string> playedNames() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_; // guarded by mutex_
};

} // namespace Platform::Sounds::Testing
