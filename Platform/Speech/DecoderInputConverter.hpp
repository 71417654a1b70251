#pragma once

#include <Platform/Speech/AudioPCMBuffer.hpp>

#include <cstdint>
#include <vector>

namespace Platform::Speech {

/// Turns buffers of any rate and channel count into the decoder's input: 16 kHz mono 16-bit samples. Channels are
/// averaged; rates are converted by linear interpolation that carries its position from one buffer to the next, so
/// audio cut into small buffers converts as it would in one piece. A buffer at a new rate starts afresh.
class DecoderInputConverter {
public:
    static constexpr double outputRate = 16000;

    /// Appends the converted samples of `buffer` to `output`.
    void convert(const AudioPCMBuffer& buffer, std::vector<std::int16_t>& output);

private:
    double inputRate_ = 0;
    bool hasLast_ = false;
    float last_ = 0;      // the input sample just before the next buffer
    double position_ = 0; // of the next output sample, in input samples after `last_`
    std::vector<float> mono_;
};

} // namespace Platform::Speech
