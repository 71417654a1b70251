#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

/// A property every input must keep; a broken one aborts, which libFuzzer and the replay test both report with the
/// input that broke it.
#define RUVO_FUZZ_CHECK(condition)                                                                                     \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace RuvoFuzz {

[[nodiscard]] inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The input cut at its first line break into two texts (the second empty when there is none), for targets that
/// take two arguments.
struct TwoParts {
    std::string_view first;
    std::string_view second;

    explicit TwoParts(std::string_view input) {
        const auto newline = input.find('\n');
        first = input.substr(0, newline);
        second = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    }
};

} // namespace RuvoFuzz
