#include <Platform/SQLite/DatabaseValueConvertible.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Platform::SQLite {

namespace {

/// Milliseconds since 1970, cut toward the past. A value a few steps of the double below a whole millisecond is
/// taken as that millisecond: it is binary rounding of a decimal time (which grows with the distance from 2001), and
/// cutting it would lose a millisecond on every round trip.
std::int64_t millisecondsSince1970(Foundation::Date date) {
    // Counted from 2001, where the date's own seconds start, so that no addition rounds before the cut.
    const double milliseconds = date.timeIntervalSinceReferenceDate() * 1000.0;
    const double nearest = std::round(milliseconds);
    const double magnitude = std::fabs(milliseconds);
    const double step = std::nextafter(magnitude, HUGE_VAL) - magnitude;
    const double whole =
        std::fabs(milliseconds - nearest) <= std::max(1e-3, 4 * step) ? nearest : std::floor(milliseconds);
    return static_cast<std::int64_t>(whole) +
           static_cast<std::int64_t>(Foundation::Date::timeIntervalBetween1970AndReferenceDate) * 1000;
}

// 0000-01-01 and 10000-01-01 in seconds since 1970: the text holds four-digit years only.
constexpr double firstTextSecond = -62167219200.0;
constexpr double endTextSecond = 253402300800.0;

/// The date a stored number of seconds since 1970 stands for, when its text can be written: a number outside the
/// four-digit years would give a date that writes no readable text (and overflows the calendar on the way).
std::optional<Foundation::Date> dateFromSeconds(double seconds) {
    if (!(seconds >= firstTextSecond && seconds < endTextSecond)) {
        return std::nullopt;
    }
    return Foundation::Date::fromTimeIntervalSince1970(seconds);
}

bool readDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

std::string databaseDateText(Foundation::Date date) {
    using namespace std::chrono;
    const std::int64_t total = millisecondsSince1970(date);
    const sys_time<milliseconds> point{milliseconds(total)};
    const auto day = floor<days>(point);
    const year_month_day civil{day};
    const hh_mm_ss<milliseconds> time{point - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", static_cast<int>(civil.year()),
                       static_cast<unsigned>(civil.month()), static_cast<unsigned>(civil.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

std::optional<Foundation::Date> dateFromDatabaseText(std::string_view text) noexcept {
    using namespace std::chrono;
    // yyyy-MM-dd HH:mm:ss.SSS
    if (text.size() != 23 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.') {
        return std::nullopt;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!readDigits(text, 0, 4, y) || !readDigits(text, 5, 2, mo) || !readDigits(text, 8, 2, d) ||
        !readDigits(text, 11, 2, h) || !readDigits(text, 14, 2, mi) || !readDigits(text, 17, 2, s) ||
        !readDigits(text, 20, 3, ms)) {
        return std::nullopt;
    }
    const year_month_day civil{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!civil.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    const auto daysSince1970 = sys_days(civil).time_since_epoch().count();
    const std::int64_t total =
        ((static_cast<std::int64_t>(daysSince1970) * 24 + h) * 60 + mi) * 60 * 1000 + std::int64_t(s) * 1000 + ms;
    // Seconds since 2001 from whole milliseconds, so that the text reads back as the value it was written from.
    const std::int64_t sinceReference =
        total - static_cast<std::int64_t>(Foundation::Date::timeIntervalBetween1970AndReferenceDate) * 1000;
    return Foundation::Date(static_cast<double>(sinceReference) / 1000.0);
}

DatabaseValue DatabaseValueConvertible<Foundation::Date>::databaseValue(Foundation::Date value) {
    return DatabaseValue(databaseDateText(value));
}

std::optional<Foundation::Date>
DatabaseValueConvertible<Foundation::Date>::fromDatabaseValue(const DatabaseValue& value) {
    if (const auto* bytes = value.textOrBlobBytes()) {
        return dateFromDatabaseText(*bytes);
    }
    if (const auto* integer = value.integer()) {
        return dateFromSeconds(static_cast<double>(*integer));
    }
    if (const auto* real = value.real()) {
        return dateFromSeconds(*real);
    }
    return std::nullopt;
}

} // namespace Platform::SQLite
