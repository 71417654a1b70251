#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <ratio>
#include <string>
#include <type_traits>

namespace Platform::Concurrency {

/// A signed span of time with attosecond resolution (10⁻¹⁸ s), wide enough for any span a clock can measure.
/// Values are exact: one attosecond stays one attosecond through sums, differences and comparisons.
class Duration {
public:
    __extension__ using Attoseconds = __int128;

    constexpr Duration() = default;

    [[nodiscard]] static constexpr Duration zero() { return Duration(); }
    [[nodiscard]] static constexpr Duration attoseconds(std::int64_t count) { return Duration(Attoseconds(count)); }
    [[nodiscard]] static constexpr Duration nanoseconds(std::int64_t count) { return scaled(count, 1'000'000'000); }
    [[nodiscard]] static constexpr Duration microseconds(std::int64_t count) {
        return scaled(count, perSecond / 1'000'000);
    }
    [[nodiscard]] static constexpr Duration milliseconds(std::int64_t count) {
        return scaled(count, perSecond / 1'000);
    }
    [[nodiscard]] static constexpr Duration seconds(std::int64_t count) { return scaled(count, perSecond); }
    /// Fractional seconds, rounded to the nearest attosecond; infinities saturate, NaN gives zero.
    [[nodiscard]] static Duration seconds(double count);
    /// The largest and smallest representable spans; sums saturate at neither, so keep them for "never".
    [[nodiscard]] static constexpr Duration max() { return Duration(maxAttoseconds); }
    [[nodiscard]] static constexpr Duration min() { return Duration(-maxAttoseconds); }

    /// Any std::chrono duration with an integral count converts exactly.
    template <typename Rep, typename Period>
    requires std::is_integral_v<Rep>
    constexpr Duration(std::chrono::duration<Rep, Period> span) // NOLINT(google-explicit-constructor)
        : attoseconds_(Attoseconds(span.count()) * unitOf<Period>()) {}

    /// Whole seconds (rounded toward negative infinity) and the attoseconds past them, in [0, 10¹⁸).
    struct Components {
        std::int64_t seconds;
        std::int64_t attoseconds;
        friend bool operator==(const Components&, const Components&) = default;
    };
    [[nodiscard]] constexpr Components components() const {
        auto whole = attoseconds_ / perSecond;
        auto rest = attoseconds_ % perSecond;
        if (rest < 0) {
            whole -= 1;
            rest += perSecond;
        }
        return {std::int64_t(whole), std::int64_t(rest)};
    }
    [[nodiscard]] constexpr Attoseconds totalAttoseconds() const { return attoseconds_; }
    /// The span in seconds as a double (the nearest double, not exact for long or very fine spans).
    [[nodiscard]] double toSeconds() const;
    /// The span as a std::chrono duration, truncated toward zero like `duration_cast`.
    template <typename ChronoDuration> [[nodiscard]] constexpr ChronoDuration to() const {
        return ChronoDuration(typename ChronoDuration::rep(attoseconds_ / unitOf<typename ChronoDuration::period>()));
    }
    /// Whole nanoseconds, rounded up, so that a wait never ends before the span has passed.
    [[nodiscard]] constexpr std::chrono::nanoseconds ceilNanoseconds() const {
        auto nanos = attoseconds_ / 1'000'000'000;
        if (attoseconds_ % 1'000'000'000 > 0) {
            nanos += 1;
        }
        constexpr Attoseconds limit = std::chrono::nanoseconds::max().count();
        return std::chrono::nanoseconds(std::int64_t(nanos > limit ? limit : nanos < -limit ? -limit : nanos));
    }
    /// Readable form for logs and test output, e.g. "1.5 seconds".
    [[nodiscard]] std::string description() const;

    friend constexpr Duration operator+(Duration a, Duration b) { return Duration(a.attoseconds_ + b.attoseconds_); }
    friend constexpr Duration operator-(Duration a, Duration b) { return Duration(a.attoseconds_ - b.attoseconds_); }
    friend constexpr Duration operator-(Duration a) { return Duration(-a.attoseconds_); }
    friend constexpr Duration operator*(Duration a, std::int64_t factor) { return Duration(a.attoseconds_ * factor); }
    friend constexpr Duration operator*(std::int64_t factor, Duration a) { return a * factor; }
    /// Truncates toward zero.
    friend constexpr Duration operator/(Duration a, std::int64_t divisor) { return Duration(a.attoseconds_ / divisor); }
    constexpr Duration& operator+=(Duration other) { return *this = *this + other; }
    constexpr Duration& operator-=(Duration other) { return *this = *this - other; }
    friend constexpr auto operator<=>(Duration, Duration) = default;
    friend constexpr bool operator==(Duration, Duration) = default;

private:
    static constexpr Attoseconds perSecond = 1'000'000'000'000'000'000;
    // About 5.4e18 seconds: far beyond any clock, and still no overflow when a few are added.
    static constexpr Attoseconds maxAttoseconds = Attoseconds(INT64_MAX) * perSecond / 2;

    template <typename Period> static constexpr Attoseconds unitOf() {
        static_assert(perSecond * Period::num % Period::den == 0, "periods finer than an attosecond do not convert");
        return perSecond * Period::num / Period::den;
    }

    explicit constexpr Duration(Attoseconds attoseconds) : attoseconds_(attoseconds) {}
    static constexpr Duration scaled(std::int64_t count, Attoseconds unit) { return Duration(count * unit); }

    Attoseconds attoseconds_ = 0;
};

} // namespace Platform::Concurrency

template <> struct std::hash<Platform::Concurrency::Duration> {
    std::size_t operator()(Platform::Concurrency::Duration d) const noexcept {
        auto c = d.components();
        return std::hash<std::int64_t>{}(c.seconds) * 31 + std::hash<std::int64_t>{}(c.attoseconds);
    }
};
