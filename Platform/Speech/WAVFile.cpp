/*
 * Decodes 16-bit PCM from WAVE bytes into floats from -1 to just below 1. decodeWAV walks the
 * chunks in order: the format chunk supplies channels and rate, and the first data chunk after it
 * ends the walk with the result. Running out of chunks throws. The small readers check no bounds,
 * so their caller must establish the length first.
 */
#include <Platform/Speech/WAVFile.hpp>

#include <fstream>
#include <iterator>
#include <vector>

namespace Platform::Speech {

namespace {

std::uint32_t readUInt32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened to unsigned first, so the shift by 24 cannot reach the sign bit of an
    // int.
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t readUInt16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The array type admits only literals of four characters plus the terminator, so a tag of another
// length does not compile.
bool hasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5]) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (bytes[at + i] != static_cast<std::uint8_t>(tag[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

AudioPCMBuffer decodeWAV(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || !hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE")) {
        throw WAVFormatError("not a RIFF WAVE file");
    }
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // The subtraction cannot wrap: at starts at 12 after the length check, and the end of the loop
    // leaves before it could pass the size.
    while (bytes.size() - at >= 8) {
        const std::uint32_t size = readUInt32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (hasTag(bytes, at, "fmt ")) {
            if (size < 16 || available < 16) {
                throw WAVFormatError("short format chunk");
            }
            const std::uint16_t format = readUInt16(bytes, body);
            channels = readUInt16(bytes, body + 2);
            rate = readUInt32(bytes, body + 4);
            const std::uint16_t bits = readUInt16(bytes, body + 14);
            // 0xFFFE (extensible) carries the same PCM layout for 16-bit samples.
            if ((format != 1 && format != 0xFFFE) || bits != 16) {
                throw WAVFormatError("not 16-bit PCM");
            }
            if (channels == 0 || rate == 0) {
                throw WAVFormatError("no channels or no sample rate");
            }
            haveFormat = true;
        } else if (hasTag(bytes, at, "data")) {
            if (!haveFormat) {
                throw WAVFormatError("data before the format chunk");
            }
            const std::size_t length = std::min<std::size_t>(size, available);
            // Whole frames only: 7 bytes of stereo give 7 / 2 / 2 = 1 frame, and the rest is
            // ignored. The format check has ruled out zero channels.
            const std::size_t frames = length / 2 / channels;
            std::vector<float> samples(frames * channels);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                // The cast to a signed type restores negative samples: 0x8000 becomes -32768 and
                // then -1.
                samples[i] = static_cast<float>(static_cast<std::int16_t>(readUInt16(bytes, body + 2 * i))) / 32768.0f;
            }
            return AudioPCMBuffer(rate, channels, std::move(samples));
        }
        if (size > available) {
            break;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
        // Happens when an odd-sized last chunk lacks its padding byte, which puts at one past the
        // end.
        if (at > bytes.size()) {
            break;
        }
    }
    throw WAVFormatError(haveFormat ? "no data chunk" : "no format chunk");
}

AudioPCMBuffer readWAVFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw WAVFormatError("cannot read " + path.string());
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decodeWAV(bytes);
}

} // namespace Platform::Speech
