/*
 * Converts a date, held as seconds from a reference date in a double, to and from system clock
 * time, ISO 8601 text and coded values. Writing text splits the value into whole days and seconds
 * of the day and turns the days into a civil date; reading scans the text from left to right,
 * checks the ranges and turns the civil date back into days. Encoding and decoding pick the form
 * from the coder's date strategy, so both sides must use the same one.
 */
#include <Platform/Foundation/Date.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace Platform::Foundation {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil calendar algorithms).
constexpr std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) noexcept {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last in its year.
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too: -1 gives era -1 and year 399 of it. Plain division would
    // give era 0 and a negative remainder that wraps when cast to unsigned.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // March is month 0 here. The -3 is added in unsigned arithmetic, which wraps to the right
    // result: 1 April gives (153 * 1 + 2) / 5 = 31.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01.
    // For 1970-01-01 the era is 4 and the day of the era 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr Civil civilFromDays(std::int64_t days) noexcept {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399 and not 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula above: day 30 gives 152 / 153 = 0, March, and day 31 gives 157 /
    // 153 = 1, April.
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return Civil{static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// `month` must be 1 to 12, since it indexes the table unchecked.
constexpr unsigned daysInMonth(std::int64_t year, unsigned month) noexcept {
    constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

// The seconds since 1970 of 0000-01-01T00:00:00Z and of 10000-01-01T00:00:00Z: ISO 8601 text holds four-digit
// years only, so dates outside cannot be written or read.
constexpr std::int64_t firstISO8601Second = daysFromCivil(0, 1, 1) * 86400;
constexpr std::int64_t endISO8601Second = daysFromCivil(10000, 1, 1) * 86400;

// A cursor over text that must outlive it. `digits` and `literal` move only on success, while
// `advance` checks nothing, so call it only after `peek` has shown a character; past the end, the
// subtraction in `digits` would wrap.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool digits(std::size_t count, unsigned& value) {
        if (text_.size() - position_ < count) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[position_ + i];
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        position_ += count;
        return true;
    }
    bool literal(char c) {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }
    [[nodiscard]] char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
    [[nodiscard]] bool atEnd() const { return position_ == text_.size(); }
    void advance() { ++position_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

Date Date::now() {
    return fromTimePoint(std::chrono::system_clock::now());
}

Date Date::fromTimePoint(std::chrono::system_clock::time_point timePoint) noexcept {
    // Whole seconds and the fraction apart, so that the sum keeps the sub-second digits a double can hold.
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(timePoint.time_since_epoch());
    // Rounding down keeps the nanoseconds non-negative before 1970: -0.25 s becomes second -1 plus
    // 750000000 ns.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto nanoseconds = (sinceEpoch - seconds).count();
    const auto referenceSeconds = static_cast<std::int64_t>(timeIntervalBetween1970AndReferenceDate);
    return Date(static_cast<double>(seconds.count() - referenceSeconds) + static_cast<double>(nanoseconds) * 1e-9);
}

std::chrono::system_clock::time_point Date::timePoint() const noexcept {
    const double whole = std::floor(sinceReferenceDate_);
    // Rounding may give a full 1000000000, which needs no special case because the sum below
    // carries it into the seconds.
    const auto nanoseconds = std::llround((sinceReferenceDate_ - whole) * 1e9);
    const auto seconds =
        static_cast<std::int64_t>(whole) + static_cast<std::int64_t>(timeIntervalBetween1970AndReferenceDate);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
}

std::string Date::iso8601String(bool withFractionalSeconds) const {
    // Split from the reference date, whose offset to 1970 is whole seconds, so the fraction keeps every digit.
    const double wholeSinceReference = std::floor(sinceReferenceDate_);
    double whole = wholeSinceReference + timeIntervalBetween1970AndReferenceDate;
    // Rounded, not cut: a fraction read from ".123" is a hair below 0.123 as a double.
    auto milliseconds =
        withFractionalSeconds ? static_cast<int>(std::lround((sinceReferenceDate_ - wholeSinceReference) * 1000.0)) : 0;
    // A fraction such as 0.9996 rounds to 1000, which three digits cannot hold, so it carries into
    // the next second.
    if (milliseconds >= 1000) {
        whole += 1;
        milliseconds = 0;
    }
    const auto seconds = static_cast<std::int64_t>(whole);
    std::int64_t days = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    // Division truncates towards zero, so times before 1970 need a borrow: second -1 becomes day
    // -1 and second 86399, 23:59:59 on 1969-12-31.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        days -= 1;
    }
    const Civil civil = civilFromDays(days);
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", civil.year, civil.month, civil.day,
                                   secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    if (withFractionalSeconds) {
        text += fmt::format(".{:03}", milliseconds);
    }
    return text + "Z";
}

std::optional<Date> Date::fromISO8601(std::string_view text, bool allowsFractionalSeconds) noexcept {
    Scanner scanner(text);
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    if (!scanner.digits(4, year) || !scanner.literal('-') || !scanner.digits(2, month) || !scanner.literal('-') ||
        !scanner.digits(2, day) || !scanner.literal('T') || !scanner.digits(2, hour) || !scanner.literal(':') ||
        !scanner.digits(2, minute) || !scanner.literal(':') || !scanner.digits(2, second)) {
        return std::nullopt;
    }
    // The month is checked before `daysInMonth` uses it as an index. A leap second written as 60
    // is refused.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    double fraction = 0;
    if (scanner.peek() == '.') {
        if (!allowsFractionalSeconds) {
            return std::nullopt;
        }
        scanner.advance();
        double scale = 0.1;
        std::size_t count = 0;
        while (scanner.peek() >= '0' && scanner.peek() <= '9') {
            // Each digit adds its place value, so ".25" gives 2 * 0.1 + 5 * 0.01; the number of
            // digits is not limited.
            fraction += (scanner.peek() - '0') * scale;
            scale /= 10;
            scanner.advance();
            ++count;
        }
        if (count == 0) {
            return std::nullopt;
        }
    }
    std::int64_t offset = 0;
    if (!scanner.literal('Z')) {
        const char sign = scanner.peek();
        unsigned offsetHours = 0;
        unsigned offsetMinutes = 0;
        if (sign != '+' && sign != '-') {
            return std::nullopt;
        }
        scanner.advance();
        if (!scanner.digits(2, offsetHours) || !scanner.literal(':') || !scanner.digits(2, offsetMinutes) ||
            offsetHours > 23 || offsetMinutes > 59) {
            return std::nullopt;
        }
        // The offset is local time minus UTC, so it is subtracted below: 12:00:00+02:00 becomes
        // 10:00:00Z.
        offset = (sign == '+' ? 1 : -1) * static_cast<std::int64_t>(offsetHours * 3600 + offsetMinutes * 60);
    }
    if (!scanner.atEnd()) {
        return std::nullopt;
    }
    const std::int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    // Checked after the offset is applied, which can move a four-digit year out of range:
    // 0000-01-01T00:00:00+01:00 falls before the first second and is refused.
    if (seconds < firstISO8601Second || seconds >= endISO8601Second) {
        return std::nullopt;
    }
    return fromTimeIntervalSince1970(static_cast<double>(seconds) + fraction);
}

void Date::encode(Encoder& encoder) const {
    switch (encoder.options().dateCodingStrategy) {
    case DateCodingStrategy::secondsSinceReferenceDate:
        encoder.encode(sinceReferenceDate_);
        return;
    case DateCodingStrategy::millisecondsSince1970:
        encoder.encode(timeIntervalSince1970() * 1000.0);
        return;
    case DateCodingStrategy::iso8601:
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused as well. This must come before formatting, which casts the seconds to an
        // integer.
        if (const double since1970 = std::floor(timeIntervalSince1970());
            !(since1970 >= static_cast<double>(firstISO8601Second) &&
              since1970 < static_cast<double>(endISO8601Second))) {
            throw encoder.invalidValueError("Unable to encode a date outside the range of ISO 8601 text.");
        }
        encoder.encode(iso8601String());
        return;
    }
}

Date Date::decode(const Decoder& decoder) {
    switch (decoder.options().dateCodingStrategy) {
    case DateCodingStrategy::secondsSinceReferenceDate:
        return Date(decoder.decode<double>());
    case DateCodingStrategy::millisecondsSince1970:
        return fromTimeIntervalSince1970(decoder.decode<double>() / 1000.0);
    case DateCodingStrategy::iso8601:
        break;
    }
    // Only the text strategy gets here; the numeric ones have returned above.
    if (auto date = fromISO8601(decoder.decode<std::string>())) {
        return *date;
    }
    throw decoder.dataCorruptedError("Expected date string to be ISO8601-formatted.");
}

} // namespace Platform::Foundation
