#pragma once

#include <RuvoModule/Voice/AudioEngine.hpp>

#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace RuvoModule {

/// An engine without a device: buffers are handed in by `deliver`, start failures are scripted, and every call is
/// counted. For tests and previews.
class ScriptedAudioEngine final : public AudioEngine {
public:
    explicit ScriptedAudioEngine(AudioFormat format = {48000, 1}) : format_(format) {}

    /// Makes the next `start()` throw `error`.
    void failNextStart(std::exception_ptr error);
    /// Hands `buffer` to the tap of bus 0, as the capture thread would, when the engine runs and a tap is installed.
    /// Answers whether a tap received it.
    bool deliver(const Platform::Speech::AudioPCMBuffer& buffer);

    [[nodiscard]] bool hasTap(int bus) const;
    [[nodiscard]] int installTapCount() const;
    [[nodiscard]] int prepareCount() const;
    [[nodiscard]] int startCount() const;
    [[nodiscard]] int stopCount() const;

    [[nodiscard]] AudioFormat inputFormat(int bus) override;
    void installTap(int bus, std::uint32_t frames, TapBlock block) override;
    void removeTap(int bus) override;
    void prepare() override;
    void start() override;
    void stop() override;
    [[nodiscard]] bool isRunning() const override;

private:
    AudioFormat format_;
    mutable std::mutex mutex_;
    std::vector<std::pair<int, TapBlock>> taps_; // guarded by mutex_
    std::exception_ptr startError_;              // guarded by mutex_
    bool running_ = false;                       // guarded by mutex_
    int installTapCount_ = 0;                    // guarded by mutex_
    int prepareCount_ = 0;                       // guarded by mutex_
    int startCount_ = 0;                         // guarded by mutex_
    int stopCount_ = 0;                          // guarded by mutex_
};

} // namespace RuvoModule
