#pragma once

#include <Platform/Speech/AudioPCMBuffer.hpp>

#include <cstdint>
#include <functional>

namespace RuvoModule {

/// The rate and channel count of a capture bus.
struct AudioFormat {
    double sampleRate = 0;
    unsigned channelCount = 0;
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

/// The microphone as an engine with one input bus per source: a tap on a bus receives every captured buffer of
/// float samples while the engine runs.
class AudioEngine {
public:
    /// Runs on the engine's capture thread, once per buffer.
    using TapBlock = std::function<void(const Platform::Speech::AudioPCMBuffer&)>;

    virtual ~AudioEngine() = default;

    /// The format buffers of `bus` arrive in.
    [[nodiscard]] virtual AudioFormat inputFormat(int bus) = 0;
    /// Installs `block` for buffers of `frames` frames on `bus`, in place of any earlier tap there.
    virtual void installTap(int bus, std::uint32_t frames, TapBlock block) = 0;
    /// After it returns, a block of `bus` that is running may finish, and no other call of it starts.
    virtual void removeTap(int bus) = 0;
    /// Gets ready to start; never fails.
    virtual void prepare() = 0;
    /// Starts capture. Throws a `Platform::Core::Error` that describes why it cannot.
    virtual void start() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isRunning() const = 0;
};

} // namespace RuvoModule
