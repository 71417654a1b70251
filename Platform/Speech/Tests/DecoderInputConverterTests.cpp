/*
 * Checks that the converter turns float PCM of several rates and channel counts into 16-bit mono
 * at 16 kHz, and that cutting the input into buffers leaves the output unchanged. The helper feeds
 * one converter piece by piece, so whatever it must carry from call to call is tested too.
 */
#include <Platform/Speech/DecoderInputConverter.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace Platform::Speech {
namespace {

std::vector<std::int16_t> convertedInPieces(const std::vector<float>& mono, double rate, std::size_t piece) {
    DecoderInputConverter converter;
    std::vector<std::int16_t> out;
    // The step must be above zero, or the loop would not advance.
    for (std::size_t at = 0; at < mono.size(); at += piece) {
        const auto end = std::min(mono.size(), at + piece);
        converter.convert(
            AudioPCMBuffer(rate, 1, std::vector<float>(mono.begin() + long(at), mono.begin() + long(end))), out);
    }
    return out;
}

TEST(DecoderInputConverter, KeepsSixteenKilohertzMonoAndInterpolatesOtherRates) {
    struct Case {
        const char* name;
        AudioPCMBuffer input;
        std::vector<std::int16_t> output;
    };
    // Full scale is 32767 and values are rounded: the midpoint of 0 and 0.5 is 0.25, or 8191.75,
    // hence 8192. The stereo frames average to 0, 1, 1 and 0.5, of which the first and fourth
    // remain.
    const Case cases[] = {
        {"16 kHz mono", AudioPCMBuffer(16000, 1, {0, 0.5f, -0.5f, 1}), {0, 16384, -16384, 32767}},
        {"8 kHz doubles with midpoints", AudioPCMBuffer(8000, 1, {0, 0.5f, 1}), {0, 8192, 16384, 24575, 32767}},
        {"48 kHz stereo averages and takes every third",
         AudioPCMBuffer(48000, 2, {0.5f, -0.5f, 1, 1, 1, 1, 0.25f, 0.75f}),
         {0, 16384}},
        {"over full scale clamps", AudioPCMBuffer(16000, 1, {2, -3}), {32767, -32767}},
        {"no channels", AudioPCMBuffer(16000, 0, {1}), {}},
    };
    for (const Case& c : cases) {
        DecoderInputConverter converter;
        std::vector<std::int16_t> out;
        converter.convert(c.input, out);
        EXPECT_EQ(out, c.output) << c.name;
    }
}

TEST(DecoderInputConverter, SmallBuffersConvertAsOnePiece) {
    std::vector<float> tone(22050);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.8f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    }
    const auto whole = convertedInPieces(tone, 22050, tone.size());
    // One second of input must give one second of output.
    EXPECT_EQ(whole.size(), 16000u);
    // With pieces of one sample, both neighbours of an interpolated value arrive in different
    // calls.
    for (std::size_t piece : {1u, 7u, 441u}) {
        EXPECT_EQ(convertedInPieces(tone, 22050, piece), whole) << piece;
    }
    const auto fromHigh = convertedInPieces(std::vector<float>(48000, 0.25f), 48000, 960);
    EXPECT_EQ(fromHigh.size(), 16000u);
}

} // namespace
} // namespace Platform::Speech
