/*
 * Builds WAVE files in memory and checks what decodeWAV makes of them, so no sample files are
 * needed. The helpers nest: the smallest write numbers and tags, the next build chunks and sample
 * bodies, and riff wraps the chunks in the outer header. One test covers layouts that decode, the
 * other the reason given for each refusal.
 */
#include <Platform/Speech/WAVFile.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform::Speech {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts the least significant byte first, as RIFF stores numbers, whatever the byte order of the
// host: 16 becomes the bytes 16, 0, 0, 0.
void put32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}
void put16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// Copies exactly four characters without the terminator, so a shorter name needs padding, like the
// space in "fmt ".
void tag(Bytes& out, const char* name) {
    out.insert(out.end(), name, name + 4);
}

Bytes formatChunk(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes out;
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, format);
    put16(out, channels);
    put32(out, rate);
    // Bytes per second, followed by bytes per frame: 48000 Hz stereo at 16 bits gives 192000 and
    // 4. decodeWAV reads neither.
    put32(out, rate * channels * bits / 8);
    put16(out, static_cast<std::uint16_t>(channels * bits / 8));
    put16(out, bits);
    return out;
}

// The declared size is written as given, even if it differs from the body, which lets a case claim
// 1000 bytes and hold 6. No padding is added either: an odd-sized chunk must bring its own, as the
// LIST case does with four bytes declared as 3.
Bytes chunk(const char* name, const Bytes& body, std::uint32_t declared) {
    Bytes out;
    tag(out, name);
    put32(out, declared);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes samples(std::initializer_list<std::int16_t> values) {
    Bytes out;
    for (std::int16_t v : values) {
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

Bytes riff(std::initializer_list<Bytes> chunks) {
    Bytes body;
    tag(body, "WAVE");
    for (const Bytes& c : chunks) {
        body.insert(body.end(), c.begin(), c.end());
    }
    Bytes out;
    tag(out, "RIFF");
    // Counts the WAVE tag and the chunks, but not the eight bytes of tag and size before them.
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(WAVFile, ReadsSixteenBitPCMAtAnyRateAndChannelCount) {
    const Bytes data = samples({0, 16384, -32768, 32767});
    struct Case {
        const char* name;
        Bytes file;
        double rate;
        unsigned channels;
        std::vector<float> samples;
    };
    // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 becomes -1, while 32767 stays
    // just below 1. In the last case three stereo samples hold one whole frame, and the third
    // sample is dropped.
    const Case cases[] = {
        {"mono",
         riff({formatChunk(1, 1, 22050, 16), chunk("data", data, 8)}),
         22050,
         1,
         {0, 0.5f, -1, 32767 / 32768.0f}},
        {"stereo after an odd-sized chunk",
         riff({formatChunk(1, 2, 48000, 16), chunk("LIST", {1, 2, 3, 0}, 3), chunk("data", data, 8)}),
         48000,
         2,
         {0, 0.5f, -1, 32767 / 32768.0f}},
        {"extensible format",
         riff({formatChunk(0xFFFE, 1, 16000, 16), chunk("data", data, 8)}),
         16000,
         1,
         {0, 0.5f, -1, 32767 / 32768.0f}},
        {"data longer than the file",
         riff({formatChunk(1, 1, 8000, 16), chunk("data", samples({100, 200, 300}), 1000)}),
         8000,
         1,
         {100 / 32768.0f, 200 / 32768.0f, 300 / 32768.0f}},
        {"half a frame at the end",
         riff({formatChunk(1, 2, 8000, 16), chunk("data", samples({1, 2, 3}), 6)}),
         8000,
         2,
         {1 / 32768.0f, 2 / 32768.0f}},
    };
    for (const Case& c : cases) {
        const AudioPCMBuffer audio = decodeWAV(c.file);
        EXPECT_EQ(audio.sampleRate(), c.rate) << c.name;
        EXPECT_EQ(audio.channelCount(), c.channels) << c.name;
        EXPECT_EQ(audio.samples(), c.samples) << c.name;
    }
}

TEST(WAVFile, RefusesWhatIsNotSixteenBitPCM) {
    const Bytes data = chunk("data", samples({1, 2}), 4);
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    Bytes notWave = riff({formatChunk(1, 1, 8000, 16), data});
    // Byte 8 is the first letter of the WAVE tag, after RIFF and the four size bytes.
    notWave[8] = 'X';
    const Case cases[] = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"not WAVE", notWave, "not a RIFF WAVE file"},
        {"8-bit", riff({formatChunk(1, 1, 8000, 8), data}), "not 16-bit PCM"},
        {"float", riff({formatChunk(3, 1, 8000, 16), data}), "not 16-bit PCM"},
        {"no channels", riff({formatChunk(1, 0, 8000, 16), data}), "no channels or no sample rate"},
        {"data first", riff({data, formatChunk(1, 1, 8000, 16)}), "data before the format chunk"},
        {"no data", riff({formatChunk(1, 1, 8000, 16)}), "no data chunk"},
        {"no format", riff({chunk("LIST", {}, 0)}), "no format chunk"},
        {"short format", riff({chunk("fmt ", {1, 0, 1, 0}, 4)}), "short format chunk"},
        {"chunk past the end", riff({chunk("LIST", {}, 100)}), "no format chunk"},
    };
    for (const Case& c : cases) {
        try {
            (void)decodeWAV(c.file);
            // Reached when decodeWAV accepts the file; without it, a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << c.name;
        } catch (const WAVFormatError& error) {
            EXPECT_EQ(error.description(), c.reason) << c.name;
        }
    }
    EXPECT_THROW((void)readWAVFile("/nonexistent/audio.wav"), WAVFormatError);
}

} // namespace
} // namespace Platform::Speech
