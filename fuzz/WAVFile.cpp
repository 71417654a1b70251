// WAV files: any bytes either decode to whole frames of samples in [-1, 1] or fail with the format error alone.
#include "FuzzCheck.hpp"

#include <Platform/Speech/WAVFile.hpp>

#include <cmath>

using namespace Platform::Speech;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const AudioPCMBuffer audio = decodeWAV(std::span<const std::uint8_t>(data, size));
        RUVO_FUZZ_CHECK(audio.channelCount() > 0 && audio.sampleRate() > 0);
        RUVO_FUZZ_CHECK(audio.samples().size() % audio.channelCount() == 0);
        RUVO_FUZZ_CHECK(audio.samples().size() * 2 <= size);
        for (float sample : audio.samples()) {
            RUVO_FUZZ_CHECK(sample >= -1.0f && sample < 1.0f);
        }
    } catch (const WAVFormatError&) {
    }
    return 0;
}
