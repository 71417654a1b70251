/*
 * Computes unkeyed BLAKE2b digests in one pass over a complete input. digestInto sets up the
 * state, feeds blocks to compress and hands the digest bytes one at a time to a callback. hash and
 * hexDigest differ only in what that callback stores.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/Blake2b.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace CapabilityFront::Blake2b {
namespace {

constexpr std::size_t blockSize = 128;

constexpr std::array<std::uint64_t, 8> iv{0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                          0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                          0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};

// Row r gives the order in which round r reads the message words. There are twelve rounds but ten
// distinct orders, so the last two rows repeat the first two.
constexpr std::uint8_t sigma[12][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
};

// Reads eight bytes with the lowest first, whatever the machine's byte order: 2, 1 and six zeros
// give 258. It also needs no alignment.
std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// Additions wrap modulo 2^64 by design. Each line uses the result of the one before, so the order
// is fixed.
inline void mix(std::array<std::uint64_t, 16>& v, int a, int b, int c, int d, std::uint64_t x, std::uint64_t y) {
    v[a] = v[a] + v[b] + x;
    v[d] = std::rotr(v[d] ^ v[a], 32);
    v[c] = v[c] + v[d];
    v[b] = std::rotr(v[b] ^ v[c], 24);
    v[a] = v[a] + v[b] + y;
    v[d] = std::rotr(v[d] ^ v[a], 16);
    v[c] = v[c] + v[d];
    v[b] = std::rotr(v[b] ^ v[c], 63);
}

// The counter is the number of message bytes up to and including this block, without padding. Its
// upper 64 bits are taken as zero, so v[13] stays as loaded.
void compress(std::array<std::uint64_t, 8>& h, const std::uint8_t* block, std::uint64_t counter, bool last) {
    std::array<std::uint64_t, 16> m{};
    for (std::size_t i = 0; i < 16; ++i) {
        m[i] = load64(block + 8 * i);
    }
    std::array<std::uint64_t, 16> v{};
    std::copy(h.begin(), h.end(), v.begin());
    std::copy(iv.begin(), iv.end(), v.begin() + 8);
    v[12] ^= counter;
    if (last) {
        v[14] = ~v[14];
    }
    for (const auto& s : sigma) {
        // The first four calls mix the columns of the 4 by 4 state, the next four its diagonals.
        mix(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
        mix(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
        mix(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
        mix(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
        mix(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
        mix(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
        mix(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
        mix(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
    }
    for (std::size_t i = 0; i < 8; ++i) {
        h[i] ^= v[i] ^ v[i + 8];
    }
}

template <typename Out> void digestInto(std::span<const std::uint8_t> bytes, std::size_t n, Out out) {
    if (n < 1 || n > 64) {
        throw std::invalid_argument("BLAKE2b digest length must be 1 to 64, not " + std::to_string(n));
    }
    std::array<std::uint64_t, 8> h = iv;
    // Folds in the digest length, no key, and fanout and depth of 1. For n = 32 the constant
    // becomes 0x01010020.
    h[0] ^= 0x01010000ULL ^ static_cast<std::uint64_t>(n);
    std::size_t offset = 0;
    // The strict comparison holds back a full final block, which must be compressed with the last
    // flag. With 256 bytes, the loop takes 128 and the final call takes the other 128 with counter
    // 256. Empty input compresses one zero block with counter 0.
    while (bytes.size() - offset > blockSize) {
        offset += blockSize;
        compress(h, bytes.data() + offset - blockSize, offset, false);
    }
    std::array<std::uint8_t, blockSize> last{};
    if (bytes.size() > offset) {
        std::memcpy(last.data(), bytes.data() + offset, bytes.size() - offset);
    }
    compress(h, last.data(), bytes.size(), true);
    for (std::size_t i = 0; i < n; ++i) {
        // Emits each state word lowest byte first: byte 9 is bits 8 to 15 of h[1].
        out(static_cast<std::uint8_t>(h[i / 8] >> (8 * (i % 8))));
    }
}

} // namespace

std::vector<std::uint8_t> hash(std::span<const std::uint8_t> bytes, std::size_t digestLength) {
    std::vector<std::uint8_t> result;
    // Capped so that an oversized length reaches digestInto's exception instead of a huge
    // allocation.
    result.reserve(std::min<std::size_t>(digestLength, 64));
    digestInto(bytes, digestLength, [&](std::uint8_t byte) { result.push_back(byte); });
    return result;
}

std::string hexDigest(std::string_view text, std::size_t digestLength) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string result;
    result.reserve(2 * std::min<std::size_t>(digestLength, 64));
    digestInto({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, digestLength, [&](std::uint8_t byte) {
        result.push_back(digits[byte >> 4]);
        result.push_back(digits[byte & 0xF]);
    });
    return result;
}

} // namespace CapabilityFront::Blake2b
