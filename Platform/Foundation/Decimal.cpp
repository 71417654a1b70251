/*
 * Builds exact decimals from integers or text and writes them back as plain positional text. The
 * integer constructor and parse() both end with normalize(), which moves trailing zeros into the
 * exponent and gives zero a single form. Equality and hashing work directly on the stored fields,
 * so code that sets them must normalize too. description() then needs only the digits, the
 * exponent and the sign.
 */
#include <Platform/Foundation/Decimal.hpp>

#include <algorithm>
#include <limits>

namespace Platform::Foundation {

Decimal::Decimal(std::int64_t integer) noexcept : negative_(integer < 0) {
    // Through the unsigned type, so the most negative value does not overflow.
    const auto magnitude = static_cast<std::uint64_t>(integer);
    significand_ = negative_ ? (~magnitude + 1) : magnitude;
    // 1200 becomes 12 with exponent 2, the same fields that parsing "1.2e3" gives.
    normalize();
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    std::size_t at = 0;
    Decimal result;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        result.negative_ = text[at] == '-';
        ++at;
    }
    int digitsSeen = 0;
    int significantDigits = 0;
    std::int64_t exponent = 0;
    bool sawPoint = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.') {
            if (sawPoint) {
                return std::nullopt;
            }
            sawPoint = true;
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        ++digitsSeen;
        if (sawPoint) {
            --exponent;
        }
        if (significantDigits == 0 && c == '0') {
            continue; // a leading zero adds no digit
        }
        // Any 38 digits fit in the 128-bit significand. Zeros after the first nonzero digit count
        // too, even trailing ones that normalize() would remove.
        if (++significantDigits > maximumDigits) {
            return std::nullopt;
        }
        result.significand_ = result.significand_ * 10 + static_cast<unsigned>(c - '0');
    }
    if (digitsSeen == 0) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negativeExponent = text[at] == '-';
            ++at;
        }
        const std::size_t start = at;
        std::int64_t written = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            // Capped so that a long run of exponent digits cannot overflow; the cap lies far
            // beyond the 100,000 allowed below.
            written = std::min<std::int64_t>(written * 10 + (text[at] - '0'), 1'000'000'000);
        }
        if (at == start) {
            return std::nullopt;
        }
        exponent += negativeExponent ? -written : written;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    // "1.50" arrives as 150 with exponent -2; this leaves 15 and exponent_ 1, which sum to -1
    // below.
    result.normalize();
    // Zero returns before the range check, so "0e999999999" is accepted, and "-0" loses its sign.
    if (result.significand_ == 0) {
        return Decimal();
    }
    // Trailing zeros were folded into the exponent by normalize; keep the range far from overflow.
    const std::int64_t total = exponent + result.exponent_;
    if (total > 100'000 || total < -100'000) {
        return std::nullopt;
    }
    result.exponent_ = static_cast<std::int32_t>(total);
    return result;
}

void Decimal::normalize() noexcept {
    // Zero must leave here: it is divisible by ten forever, so the loop below would not end.
    if (significand_ == 0) {
        exponent_ = 0;
        negative_ = false;
        return;
    }
    while (significand_ % 10 == 0) {
        significand_ /= 10;
        ++exponent_;
    }
}

std::string Decimal::description() const {
    std::string digits;
    Significand rest = significand_;
    // Runs at least once, so zero still gives one digit.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(rest % 10)));
        rest /= 10;
    } while (rest != 0);
    std::reverse(digits.begin(), digits.end());
    std::string text = negative_ ? "-" : "";
    if (exponent_ >= 0) {
        text += digits;
        text.append(static_cast<std::size_t>(exponent_), '0');
        return text;
    }
    const auto fraction = static_cast<std::size_t>(-static_cast<std::int64_t>(exponent_));
    // 125 with exponent -1 splits into "12.5"; 1 with exponent -3 has too few digits and is padded
    // to "0.001".
    if (digits.size() > fraction) {
        text += digits.substr(0, digits.size() - fraction);
        text += '.';
        text += digits.substr(digits.size() - fraction);
    } else {
        text += "0.";
        text.append(fraction - digits.size(), '0');
        text += digits;
    }
    return text;
}

} // namespace Platform::Foundation
