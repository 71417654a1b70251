#include <Platform/Foundation/ByteCountFormatter.hpp>

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace Platform::Foundation {

namespace {

struct Unit {
    std::string_view name;
    /// Decimal places shown.
    int decimals;
};

constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

constexpr std::uint64_t power(std::uint64_t base, int exponent) {
    std::uint64_t result = 1;
    for (int step = 0; step < exponent; ++step) {
        result *= base;
    }
    return result;
}

} // namespace

std::string ByteCountFormatter::fileString(std::int64_t byteCount) {
    const bool negative = byteCount < 0;
    // Negated in unsigned arithmetic, so the smallest count keeps its magnitude.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(byteCount) + 1 : static_cast<std::uint64_t>(byteCount);
    const std::string_view sign = negative ? "-" : "";
    if (magnitude < 1000) {
        return fmt::format("{}{} {}", sign, magnitude, magnitude == 1 ? "byte" : "bytes");
    }
    // Integer arithmetic, rounded half up: a figure such as 999.95 MB must not turn on a binary fraction.
    for (std::size_t index = 0; index < units.size(); ++index) {
        const auto& unit = units[index];
        const auto scale = power(10, unit.decimals);
        // One step of the last shown decimal, in bytes; adding half of one stays inside 64 bits for any count.
        const auto step = power(1000, static_cast<int>(index) + 1) / scale;
        const auto scaled = (magnitude + step / 2) / step;
        if (scaled >= 1000 * scale && index + 1 < units.size()) {
            continue;
        }
        const auto whole = static_cast<std::uint64_t>(scaled / scale);
        auto fraction = static_cast<std::uint64_t>(scaled % scale);
        int digits = unit.decimals;
        while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        if (digits == 0) {
            return fmt::format("{}{} {}", sign, whole, unit.name);
        }
        return fmt::format("{}{}.{:0{}} {}", sign, whole, fraction, digits, unit.name);
    }
    return {}; // not reached: the largest unit always takes the figure
}

} // namespace Platform::Foundation
