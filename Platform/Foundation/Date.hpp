#pragma once

#include <chrono>
#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Foundation {

class Encoder;
class Decoder;

/// A point in time with sub-second precision, held as seconds since 2001-01-01T00:00:00Z.
class Date {
public:
    /// Seconds from 1970-01-01T00:00:00Z to 2001-01-01T00:00:00Z.
    static constexpr double timeIntervalBetween1970AndReferenceDate = 978307200.0;

    /// 2001-01-01T00:00:00Z.
    constexpr Date() noexcept = default;
    explicit constexpr Date(double timeIntervalSinceReferenceDate) noexcept
        : sinceReferenceDate_(timeIntervalSinceReferenceDate) {}

    /// The current time of the system clock.
    [[nodiscard]] static Date now();
    [[nodiscard]] static constexpr Date fromTimeIntervalSince1970(double seconds) noexcept {
        return Date(seconds - timeIntervalBetween1970AndReferenceDate);
    }
    [[nodiscard]] static Date fromTimePoint(std::chrono::system_clock::time_point timePoint) noexcept;
    /// 0001-01-01T00:00:00Z, the date that stands for "long ago" where a date is needed and none is known.
    [[nodiscard]] static constexpr Date distantPast() noexcept { return Date(-63113904000.0); }

    [[nodiscard]] constexpr double timeIntervalSinceReferenceDate() const noexcept { return sinceReferenceDate_; }
    [[nodiscard]] constexpr double timeIntervalSince1970() const noexcept {
        return sinceReferenceDate_ + timeIntervalBetween1970AndReferenceDate;
    }
    [[nodiscard]] constexpr double timeIntervalSince(Date other) const noexcept {
        return sinceReferenceDate_ - other.sinceReferenceDate_;
    }
    [[nodiscard]] constexpr Date addingTimeInterval(double seconds) const noexcept {
        return Date(sinceReferenceDate_ + seconds);
    }
    [[nodiscard]] std::chrono::system_clock::time_point timePoint() const noexcept;

    /// ISO 8601 in UTC, "2024-05-01T12:30:00Z"; the fraction is cut off, or written rounded to milliseconds
    /// ("2024-05-01T12:30:00.250Z") when asked for, so that a date read from such text writes the same text.
    [[nodiscard]] std::string iso8601String(bool withFractionalSeconds = false) const;
    /// Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or an offset "+HH:MM"/"-HH:MM". A fraction of a second
    /// (".250") is accepted only when asked for; anything else, and a date that an offset moves outside the years
    /// 0000 to 9999, gives nothing.
    [[nodiscard]] static std::optional<Date> fromISO8601(std::string_view text,
                                                         bool allowsFractionalSeconds = false) noexcept;

    friend constexpr bool operator==(const Date&, const Date&) noexcept = default;
    friend constexpr auto operator<=>(const Date&, const Date&) noexcept = default;

    /// Written in the coder's date form (its `DateCodingStrategy`); as ISO 8601 text, a date outside the years 0000
    /// to 9999 fails with the encoder's invalid-value error.
    void encode(Encoder& encoder) const;
    static Date decode(const Decoder& decoder);

private:
    double sinceReferenceDate_ = 0;
};

} // namespace Platform::Foundation

template <> struct std::hash<Platform::Foundation::Date> {
    std::size_t operator()(const Platform::Foundation::Date& date) const noexcept {
        // Adding 0.0 turns -0.0 into 0.0, so the two dates that compare equal hash alike.
        return std::hash<double>{}(date.timeIntervalSinceReferenceDate() + 0.0);
    }
};
