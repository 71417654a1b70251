/*
 * Turns a byte count into a short decimal size text. Counts below 1000 are written exactly,
 * kilobytes as whole numbers, and larger units from an integer number of tenths. Each unit's upper
 * limit is set where rounding would print 1000.
 */
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace AgentAbilitiesCore::SizeText {

namespace {

/// Half away from zero; the constant, the double just below 0.5, keeps 0.49999999999999994 itself from rounding up.
std::int64_t rounded(double value) {
    return static_cast<std::int64_t>(std::trunc(value + std::copysign(0.49999999999999994, value)));
}

} // namespace

std::string bytes(std::int64_t count) {
    if (count < 1000) {
        if (count == 1) {
            return "1 byte";
        }
        return std::to_string(count < 0 ? 0 : count) + " bytes";
    }
    static constexpr std::array<std::string_view, 6> units{"KB", "MB", "GB", "TB", "PB", "EB"};
    double x = static_cast<double>(count) / 1000;
    // 999,499 gives "999 KB"; 999,500 would round to 1000, so it moves on and becomes "1.0 MB".
    if (x < 999.5) {
        char buffer[32];
        auto* end = std::to_chars(buffer, buffer + sizeof buffer, rounded(x)).ptr;
        *end++ = ' ';
        *end++ = 'K';
        *end++ = 'B';
        return std::string(buffer, end);
    }
    x /= 1000;
    std::size_t unit = 1;
    // From 999.95 the tenths would round to 1000.0; unit 5, the last in the table, ends the climb.
    while (x >= 999.95 && unit < 5) {
        x /= 1000;
        ++unit;
    }
    // 1,250,000 gives 12.5, rounded to 13 tenths and written as "1.3 MB".
    const auto tenths = rounded(x * 10);
    char buffer[32];
    auto* end = std::to_chars(buffer, buffer + sizeof buffer, tenths / 10).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + tenths % 10);
    *end++ = ' ';
    *end++ = units[unit][0];
    *end++ = units[unit][1];
    return std::string(buffer, end);
}

} // namespace AgentAbilitiesCore::SizeText
