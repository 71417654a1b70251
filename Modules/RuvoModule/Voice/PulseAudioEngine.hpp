#pragma once

#include <RuvoModule/Voice/AudioEngine.hpp>

#include <Platform/Core/Error.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace RuvoModule {

/// The sound server refused the microphone.
class PulseAudioError final : public Platform::Core::Error {
public:
    explicit PulseAudioError(std::string reason) : reason_(std::move(reason)) {}
    [[nodiscard]] std::string description() const override { return "The microphone could not be opened: " + reason_; }

private:
    std::string reason_;
};

/// The default capture source of the sound server (PulseAudio, or PipeWire serving its protocol), as one input
/// bus. A reading thread delivers buffers of the tap's frame count in 32-bit floats at the source's own rate and
/// channel count.
class PulseAudioEngine final : public AudioEngine {
public:
    PulseAudioEngine() = default;
    ~PulseAudioEngine() override;
    PulseAudioEngine(const PulseAudioEngine&) = delete;
    PulseAudioEngine& operator=(const PulseAudioEngine&) = delete;

    /// The default source's format; none without a reachable server or without a source. Blocks for the round
    /// trip to the server.
    [[nodiscard]] static std::optional<AudioFormat> defaultSourceFormat();

    /// The default source's format, read once; 48 kHz mono when there is none.
    [[nodiscard]] AudioFormat inputFormat(int bus) override;
    void installTap(int bus, std::uint32_t frames, TapBlock block) override;
    void removeTap(int bus) override;
    void prepare() override;
    /// Opens the recording stream; throws `PulseAudioError`.
    void start() override;
    /// Waits for the reading thread, at most one buffer's time.
    void stop() override;
    [[nodiscard]] bool isRunning() const override { return reading_.joinable(); }

private:
    struct Tap {
        std::uint32_t frames;
        TapBlock block;
    };

    void read(std::stop_token stop, void* stream, AudioFormat format, std::uint32_t frames);

    std::optional<AudioFormat> format_;
    std::mutex mutex_;
    std::map<int, Tap> taps_; // guarded by mutex_
    std::jthread reading_;
};

} // namespace RuvoModule
