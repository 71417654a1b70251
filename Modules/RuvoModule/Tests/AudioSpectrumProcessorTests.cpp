#include <RuvoModule/Voice/AudioSpectrumProcessor.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace RuvoModule {
namespace {

using Bin = AudioSpectrumProcessor::Bin;
using Platform::Speech::AudioPCMBuffer;

/// A full-scale sine of `frequency` sampled at `rate`, repeated on every channel.
AudioPCMBuffer tone(double frequency, double rate, std::size_t frames = 1024, unsigned channels = 1) {
    std::vector<float> samples;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const auto value =
            static_cast<float>(std::sin(2 * std::numbers::pi * frequency * static_cast<double>(frame) / rate));
        samples.insert(samples.end(), channels, value);
    }
    return AudioPCMBuffer(rate, channels, std::move(samples));
}

TEST(AudioSpectrumProcessor, SplitsThirtyHertzToEightKilohertzIntoSixLogarithmicBins) {
    const AudioSpectrumProcessor processor;
    EXPECT_EQ(processor.frequencyBins(), (std::vector<Bin>{{0, 1}, {1, 4}, {4, 10}, {10, 26}, {26, 67}, {67, 170}}));
    EXPECT_EQ(processor.numberOfSpectra(), 6);
    EXPECT_EQ(processor.bufferSize(), 1024);
}

TEST(AudioSpectrumProcessor, SilenceShortBuffersAndBuffersWithoutSamplesGiveSixZeros) {
    const AudioSpectrumProcessor processor;
    const std::vector<float> zeros(6, 0.0F);
    struct Case {
        const char* name;
        AudioPCMBuffer buffer;
    };
    const Case cases[] = {
        {"silence", AudioPCMBuffer(48000, 1, std::vector<float>(1024, 0.0F))},
        {"512 frames of a loud tone", tone(300, 48000, 512)},
        {"1023 frames of a loud tone", tone(300, 48000, 1023)},
        {"no channels", AudioPCMBuffer(48000, 0, {})},
        {"no samples", AudioPCMBuffer(48000, 1, {})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(processor.levels(c.buffer), zeros) << c.name;
    }
}

TEST(AudioSpectrumProcessor, AFullScaleToneDrivesItsOwnBandToOneAndLeavesBandsTwoAwayNearZero) {
    const AudioSpectrumProcessor processor;
    struct Case {
        double frequency;
        std::size_t band;
        std::vector<std::size_t> farBands;
    };
    // A full-scale peak reads about +25 dB, so the window's leakage 58 dB down still clears the -50 dB floor: the
    // single DC entry of band 0 reads about 0.56 for the 300 Hz tone, 6.4 entries away. Bands two away with more
    // than one entry stay near zero.
    const Case cases[] = {{50, 1, {3, 4, 5}}, {300, 2, {4, 5}}, {3000, 4, {0, 1, 2}}};
    for (const auto& c : cases) {
        const auto levels = processor.levels(tone(c.frequency, 48000));
        ASSERT_EQ(levels.size(), 6U);
        EXPECT_FLOAT_EQ(levels[c.band], 1.0F) << c.frequency << " Hz";
        for (float level : levels) {
            EXPECT_GE(level, 0.0F);
            EXPECT_LE(level, 1.0F);
        }
        for (std::size_t band : c.farBands) {
            EXPECT_LT(levels[band], 0.1F) << c.frequency << " Hz, band " << band;
        }
    }
}

TEST(AudioSpectrumProcessor, AQuietToneLandsBetweenTheBoundsAndOnlyChannelZeroCounts) {
    const AudioSpectrumProcessor processor;
    // About -30 dB in its band: neither clamped at -10 dB nor cut at -50 dB.
    AudioPCMBuffer loud = tone(300, 48000);
    std::vector<float> quiet = loud.samples();
    for (float& sample : quiet) {
        sample *= 0.003F;
    }
    const auto level = processor.levels(AudioPCMBuffer(48000, 1, quiet))[2];
    EXPECT_GT(level, 0.1F);
    EXPECT_LT(level, 0.9F);

    // Channel 1 carries the tone, channel 0 silence: silence it is.
    std::vector<float> stereo;
    for (float sample : loud.samples()) {
        stereo.push_back(0.0F);
        stereo.push_back(sample);
    }
    EXPECT_EQ(processor.levels(AudioPCMBuffer(48000, 2, stereo)), std::vector<float>(6, 0.0F));
    EXPECT_EQ(processor.levels(tone(300, 48000, 1024, 2)), processor.levels(loud));
}

TEST(AudioSpectrumProcessor, ABufferAtFortyFourPointOneKilohertzIsBinnedAsFortyEight) {
    const AudioSpectrumProcessor processor;
    // 3 kHz sampled at 44.1 kHz sits at 3 × 48 / 44.1 ≈ 3.27 kHz on the processor's scale: FFT index 69.7, band 5.
    const AudioPCMBuffer at44 = tone(3000, 44100);
    const auto levels = processor.levels(at44);
    EXPECT_FLOAT_EQ(levels[5], 1.0F);
    EXPECT_LT(levels[2], 0.1F);
    EXPECT_EQ(levels, processor.levels(AudioPCMBuffer(48000, 1, at44.samples())));
}

} // namespace
} // namespace RuvoModule
