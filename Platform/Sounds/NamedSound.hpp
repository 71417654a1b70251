#pragma once

#include <Platform/OSLog/LogSink.hpp>
#include <Platform/Sounds/EventSoundBackend.hpp>
#include <Platform/Sounds/NamedSoundPlayer.hpp>

#include <memory>
#include <string_view>

namespace Platform::Sounds {

/// The platform's sounds by name: `play` looks the name up in `eventSoundTable()` and hands the event id to the
/// backend on a worker thread of its own, one sound after another, so a sound server that hangs never holds up the
/// caller. An unknown name or a failed sound plays nothing and writes one debug line to the system log. With the
/// variable `RUVO_SOUNDS` set to "off" nothing is played or logged.
class NamedSound final : public NamedSoundPlayer {
public:
    explicit NamedSound(std::shared_ptr<EventSoundBackend> backend,
                        std::shared_ptr<OSLog::LogSink> logSink = OSLog::LogSink::system());
    /// Sounds still queued are dropped; one being played is left to finish on its own.
    ~NamedSound() override;
    NamedSound(const NamedSound&) = delete;
    NamedSound& operator=(const NamedSound&) = delete;

    /// The process's player, over libcanberra; made on first use.
    [[nodiscard]] static NamedSound& shared();

    void play(std::string_view name) override;

    /// Waits until every sound asked for so far has been handed to the backend. For tests and orderly shutdown,
    /// never for a caller on the main thread.
    void waitUntilIdle();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace Platform::Sounds
