#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Foundation {

/// An exact base-ten number of up to 38 significant digits: an integer significand times a power of ten. Kept in
/// lowest terms, so numerically equal values (1.5 and 1.50, 0 and -0.0) compare and hash alike.
class Decimal {
public:
    __extension__ using Significand = unsigned __int128;

    static constexpr int maximumDigits = 38;

    constexpr Decimal() noexcept = default;
    explicit Decimal(std::int64_t integer) noexcept;

    /// Reads "-12.50", "+3", ".5", "7.", "1e-3": an optional sign, digits with at most one point as decimal
    /// separator, an optional exponent; no grouping, no spaces. Gives nothing for other text and for more than
    /// `maximumDigits` significant digits, which could not be kept exactly.
    [[nodiscard]] static std::optional<Decimal> parse(std::string_view text);

    [[nodiscard]] bool isZero() const noexcept { return significand_ == 0; }
    [[nodiscard]] bool isNegative() const noexcept { return negative_; }
    /// Plain positional text without exponent: "-12.5", "0.001", "1200".
    [[nodiscard]] std::string description() const;

    friend bool operator==(const Decimal&, const Decimal&) = default;

private:
    friend struct std::hash<Decimal>;
    void normalize() noexcept;

    Significand significand_ = 0;
    std::int32_t exponent_ = 0;
    bool negative_ = false;
};

} // namespace Platform::Foundation

template <> struct std::hash<Platform::Foundation::Decimal> {
    std::size_t operator()(const Platform::Foundation::Decimal& value) const noexcept {
        const auto low = static_cast<std::uint64_t>(value.significand_);
        const auto high = static_cast<std::uint64_t>(value.significand_ >> 64);
        std::size_t seed = std::hash<std::uint64_t>{}(low);
        seed ^= std::hash<std::uint64_t>{}(high) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        seed ^= std::hash<std::int64_t>{}(value.exponent_ * 2 + (value.negative_ ? 1 : 0)) + 0x9e3779b97f4a7c15ULL +
                (seed << 6) + (seed >> 2);
        return seed;
    }
};
