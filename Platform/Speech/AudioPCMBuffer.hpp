#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Platform::Speech {

/// Audio as float samples in [-1, 1], frames interleaved channel by channel.
class AudioPCMBuffer {
public:
    AudioPCMBuffer(double sampleRate, unsigned channelCount, std::vector<float> samples)
        : sampleRate_(sampleRate), channelCount_(channelCount), samples_(std::move(samples)) {}

    [[nodiscard]] double sampleRate() const { return sampleRate_; }
    [[nodiscard]] unsigned channelCount() const { return channelCount_; }
    /// Interleaved samples: frame 0 channel 0, frame 0 channel 1, ...
    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    [[nodiscard]] std::size_t frameLength() const { return channelCount_ == 0 ? 0 : samples_.size() / channelCount_; }

private:
    double sampleRate_;
    unsigned channelCount_;
    std::vector<float> samples_;
};

} // namespace Platform::Speech
