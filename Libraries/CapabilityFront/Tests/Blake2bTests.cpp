/*
 * Checks Blake2b digests and the LineageHashing identifiers built on them. Expected values come
 * from fixed hex strings, the b2sum command run through a pipe, and libsodium called in process.
 * Longer inputs come from a formula, so a failing length can be reproduced without stored data.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/Blake2b.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageHashing.hpp>

#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;

std::string generated(std::size_t length) {
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        // Byte i is (i * 31 + 7) mod 256: 7, 38, 69 and so on. As 31 is odd, all 256 values come
        // up before the pattern repeats, and neighbouring 128-byte blocks differ.
        text[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    }
    return text;
}

std::string toHex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (auto byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

/// The digest coreutils computes for `text`, `bits` long.
std::string b2sum(const std::string& text, int bits) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("blake2b-input-" + std::to_string(::getpid()) + "-" + std::to_string(text.size()));
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // b2sum opens the file.
    std::ofstream(path, std::ios::binary) << text;
    const std::string command = "b2sum -l " + std::to_string(bits) + " '" + path.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run b2sum");
    }
    char buffer[256] = {};
    std::string output = std::fgets(buffer, sizeof buffer, pipe) != nullptr ? buffer : "";
    ::pclose(pipe);
    std::filesystem::remove(path);
    // b2sum prints the digest, then spaces and the file name, so the cut falls at the first space.
    // If nothing was read, the result is empty and the caller's comparison fails.
    return output.substr(0, output.find(' '));
}

TEST(Blake2b, KnownVectors) {
    EXPECT_EQ(Blake2b::hexDigest("abc", 64), "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
                                             "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
    EXPECT_EQ(Blake2b::hexDigest("", 8), "e4a6a0577479b2b4");
    EXPECT_EQ(LineageHashing::bundleHash(""), "b_e4a6a0577479b2b4");
    EXPECT_EQ(LineageHashing::anchorHash(""), "a_e4a6a0577479b2b4");
}

TEST(Blake2b, MatchesCoreutilsAcrossBlockBoundaries) {
    // BLAKE2b works on 128-byte blocks and marks the last one: 128 bytes are a single final block,
    // while 129 are a full block plus a final one holding one byte.
    for (std::size_t length : {0, 1, 127, 128, 129, 255, 256, 257, 4096}) {
        const auto text = generated(length);
        EXPECT_EQ(Blake2b::hexDigest(text, 8), b2sum(text, 64)) << length;
        EXPECT_EQ(Blake2b::hexDigest(text, 64), b2sum(text, 512)) << length;
    }
}

TEST(Blake2b, MatchesLibsodiumForEveryDigestLengthItAccepts) {
    // sodium_init returns 1 when the library is already initialised and -1 on failure.
    ASSERT_GE(sodium_init(), 0);
    for (std::size_t length : {0, 3, 128, 129, 300}) {
        const auto input = bytesOf(generated(length));
        for (std::size_t n = crypto_generichash_BYTES_MIN; n <= crypto_generichash_BYTES_MAX; ++n) {
            std::vector<std::uint8_t> expected(n);
            crypto_generichash(expected.data(), n, input.data(), input.size(), nullptr, 0);
            EXPECT_EQ(Blake2b::hash(input, n), expected) << length << " bytes, n = " << n;
        }
    }
}

TEST(Blake2b, ShortDigestIsNotAPrefixOfTheFullOne) {
    const auto full = Blake2b::hash(bytesOf("abc"), 64);
    const auto shortDigest = Blake2b::hash(bytesOf("abc"), 8);
    ASSERT_EQ(full.size(), 64u);
    ASSERT_EQ(shortDigest.size(), 8u);
    // The digest length is part of BLAKE2b's initial state, so asking for 8 bytes changes the
    // whole hash instead of cutting the 64-byte one short.
    EXPECT_NE(shortDigest, std::vector<std::uint8_t>(full.begin(), full.begin() + 8));
    EXPECT_EQ(toHex(Blake2b::hash(bytesOf("abc"), 1)).size(), 2u);
}

TEST(Blake2b, RejectsDigestLengthsOutsideOneToSixtyFour) {
    EXPECT_THROW((void)Blake2b::hash({}, 0), std::invalid_argument);
    EXPECT_THROW((void)Blake2b::hexDigest("x", 65), std::invalid_argument);
}

TEST(LineageHashing, HashesTextExactlyAsGiven) {
    const auto hash = LineageHashing::bundleHash("com.example.Notes");
    // Two characters of prefix plus 16 hex digits for 8 bytes.
    EXPECT_EQ(hash.size(), 18u);
    EXPECT_EQ(hash, "b_" + Blake2b::hexDigest("com.example.Notes", 8));
    EXPECT_NE(hash, LineageHashing::bundleHash("com.example.notes"));
    // Nothing is normalised: a trailing slash or a leading space gives another identifier.
    EXPECT_NE(LineageHashing::anchorHash("~/Library"), LineageHashing::anchorHash("~/Library/"));
    EXPECT_NE(LineageHashing::anchorHash("x"), LineageHashing::anchorHash(" x"));
    EXPECT_EQ(LineageHashing::anchorHash("~/Library").substr(2), LineageHashing::bundleHash("~/Library").substr(2));
}

} // namespace
