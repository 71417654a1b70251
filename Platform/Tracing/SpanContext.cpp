/*
 * Makes random trace and span identifiers, tests them for being non-zero and writes them as
 * hexadecimal text. Both identifier types share the same templates, which take the byte count from
 * the array, so 16 and 8 bytes follow one path.
 */
#include <Platform/Tracing/SpanContext.hpp>

#include <algorithm>
#include <cstring>
#include <random>

namespace Platform::Tracing {
namespace {

// Each thread seeds its own engine on first use, so drawing numbers needs no lock.
std::uint64_t nextRandom() {
    thread_local std::mt19937_64 engine([] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }());
    return engine();
}

/// Random bytes, never all zero (an all-zero identifier means "none").
template <std::size_t N> void fillRandom(std::array<std::uint8_t, N>& bytes) {
    do {
        // Each draw fills up to 8 bytes: a trace identifier takes two, a span identifier one. The
        // `min` keeps the last copy inside the array if N is not a multiple of 8.
        for (std::size_t offset = 0; offset < N; offset += sizeof(std::uint64_t)) {
            const std::uint64_t value = nextRandom();
            std::memcpy(bytes.data() + offset, &value, std::min(sizeof value, N - offset));
        }
    } while (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == 0; }));
}

template <std::size_t N> std::string hexText(const std::array<std::uint8_t, N>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(2 * N, '0');
    for (std::size_t i = 0; i < N; ++i) {
        // High half first: 0xab gives 'a', then 'b'.
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0x0f];
    }
    return text;
}

template <std::size_t N> bool anyNonZero(const std::array<std::uint8_t, N>& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte != 0; });
}

} // namespace

TraceID TraceID::random() {
    TraceID id;
    fillRandom(id.bytes);
    return id;
}

bool TraceID::isValid() const {
    return anyNonZero(bytes);
}
std::string TraceID::hex() const {
    return hexText(bytes);
}

SpanID SpanID::random() {
    SpanID id;
    fillRandom(id.bytes);
    return id;
}

bool SpanID::isValid() const {
    return anyNonZero(bytes);
}
std::string SpanID::hex() const {
    return hexText(bytes);
}

} // namespace Platform::Tracing
