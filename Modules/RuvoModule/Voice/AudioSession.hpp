#pragma once

#include <RuvoModule/Voice/AudioEngine.hpp>

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Speech/AudioPCMBuffer.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace RuvoModule {

/// The microphone as a stream of buffers: every captured buffer goes to the iterations of `streamSubject()` running
/// at that moment. Make it with `std::make_shared` (its tap holds it weakly). Main thread.
class AudioSession : public std::enable_shared_from_this<AudioSession> {
public:
    using MakeEngine = std::function<std::shared_ptr<AudioEngine>()>;
    using Stream = Platform::Concurrency::AsyncBroadcast<Platform::Speech::AudioPCMBuffer>;

    explicit AudioSession(MakeEngine makeEngine, std::uint32_t bufferSize = 1024, int numberOfBus = 0,
                          Stream streamSubject = {});

    /// None until the first `prepare()`.
    [[nodiscard]] const std::shared_ptr<AudioEngine>& engine() const { return engine_; }
    [[nodiscard]] std::uint32_t bufferSize() const { return bufferSize_; }
    [[nodiscard]] int numberOfBus() const { return numberOfBus_; }
    /// Never finished; nothing is kept for later iterations.
    [[nodiscard]] const Stream& streamSubject() const { return streamSubject_; }

    /// Makes the engine on first use and installs the tap afresh; does nothing while the engine runs.
    void prepare();
    /// Starts the engine. Throws `AudioSessionError::notPrepared` before any `prepare()`, and the engine's error.
    void start();

private:
    MakeEngine makeEngine_;
    std::shared_ptr<AudioEngine> engine_;
    std::uint32_t bufferSize_;
    int numberOfBus_;
    Stream streamSubject_;
};

} // namespace RuvoModule
