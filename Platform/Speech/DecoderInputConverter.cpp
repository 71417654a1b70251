/*
 * Averages the channels into `mono_`, then steps through the input at the ratio of the two rates,
 * interpolating between neighbouring samples; the last sample and the remaining offset are kept
 * for the next call.
 */
#include <Platform/Speech/DecoderInputConverter.hpp>

#include <algorithm>
#include <cmath>

namespace Platform::Speech {

namespace {

std::int16_t toSample(float value) {
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

} // namespace

void DecoderInputConverter::convert(const AudioPCMBuffer& buffer, std::vector<std::int16_t>& output) {
    const unsigned channels = buffer.channelCount();
    const std::size_t frames = buffer.frameLength();
    // Written as a negation so that a NaN rate is turned away too.
    if (frames == 0 || !(buffer.sampleRate() > 0)) {
        return;
    }
    if (buffer.sampleRate() != inputRate_) {
        inputRate_ = buffer.sampleRate();
        hasLast_ = false;
    }
    mono_.resize(frames);
    const float* samples = buffer.samples().data();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float sum = 0;
        for (unsigned channel = 0; channel < channels; ++channel) {
            sum += samples[frame * channels + channel];
        }
        mono_[frame] = sum / static_cast<float>(channels);
    }

    std::size_t first = 0;
    if (!hasLast_) {
        last_ = mono_[0];
        hasLast_ = true;
        position_ = 0;
        first = 1;
    }
    // Input positions: `last_` at 0, mono_[first + k] at k + 1.
    const double step = inputRate_ / outputRate;
    const double count = static_cast<double>(frames - first);
    output.reserve(output.size() + static_cast<std::size_t>(count / step) + 2);
    const auto sample = [&](std::size_t at) { return at == 0 ? last_ : mono_[first + at - 1]; };
    while (position_ <= count) {
        const auto index = static_cast<std::size_t>(position_);
        const double fraction = position_ - static_cast<double>(index);
        float value = sample(index);
        // At a whole position equal to `count` there is no next sample, so none may be read.
        if (fraction > 0) {
            value += static_cast<float>(fraction) * (sample(index + 1) - value);
        }
        output.push_back(toSample(value));
        position_ += step;
    }
    if (count > 0) {
        last_ = mono_[frames - 1];
        // At 48 kHz the step is 3: a first buffer of 4 frames has count 3 and gives the samples at
        // 0 and 3, leaving position 6 - 3 = 3 after frame 3, which is frame 6 of the whole stream.
        position_ -= count;
    }
}

} // namespace Platform::Speech
