/*
 * Checks Calendar's years, eras, day bounds, month steps and unit differences against instants
 * written in UTC. The zones are chosen for their offsets and clock changes, so that local days and
 * years begin away from midnight UTC. One test compares a calendar that has already answered many
 * questions with fresh ones, and another uses a calendar that has no answers. The last test
 * changes TZ for the whole process and puts it back.
 */
#include <Platform/Foundation/Calendar.hpp>
#include <Platform/Foundation/Testing/FailingCalendar.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace Platform::Foundation {
namespace {

// The text must be a valid instant, since the result is dereferenced without a check.
Date utc(const char* text) {
    return *Date::fromISO8601(text);
}

TEST(Calendar, YearAndEraInTheCalendarsZone) {
    const Calendar utcCalendar("UTC");
    const Calendar newYork("America/New_York");
    const Calendar lordHowe("Australia/Lord_Howe");
    // Each pair lies one second apart across the local new year: 05:00Z for New York at -05:00,
    // and 13:00Z the day before for Lord Howe at +11:00.
    const struct {
        const Calendar& calendar;
        const char* instant;
        std::int64_t year;
    } cases[] = {
        {utcCalendar, "2024-01-01T00:00:00Z", 2024}, {utcCalendar, "2023-12-31T23:59:59Z", 2023},
        {newYork, "2024-01-01T04:59:59Z", 2023},     {newYork, "2024-01-01T05:00:00Z", 2024},
        {lordHowe, "2023-12-31T12:59:59Z", 2023},    {lordHowe, "2023-12-31T13:00:00Z", 2024},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.calendar.year(utc(c.instant)), c.year) << c.calendar.timeZoneIdentifier() << " " << c.instant;
        EXPECT_EQ(c.calendar.era(utc(c.instant)), 1);
    }
    // Going back two more years of 366 days crosses into the era before, numbered 0.
    EXPECT_EQ(utcCalendar.era(Date::distantPast().addingTimeInterval(-2 * 366 * 86400.0)), 0);
}

TEST(Calendar, YearsAskedInAnyOrderMatchWhatAFreshCalendarSays) {
    // Years are answered from spans the calendar remembers; a fresh calendar of the zone has remembered nothing.
    // The zones move their new year around: Apia skipped a day at the end of 2011, Lord Howe shifts by half an
    // hour, Kiritimati sits at +14.
    std::vector<Date> dates;
    for (int year = 1890; year <= 2110; year += 11) {
        // The mean Gregorian year puts this within a day or two of the real new year, and the
        // hours below reach across it on both sides.
        const double newYear = (year - 1970) * 365.2425 * 86'400.0;
        for (const double hours : {-80.0, -49.0, -26.0, -14.5, -13.0, -11.0, -1.0, 0.0, 0.5, 11.0, 14.0, 49.0}) {
            dates.push_back(Date::fromTimeIntervalSince1970(newYear + hours * 3600.0));
        }
    }
    // The remainder keeps the dates between about 1900 and 2106, while the large step makes
    // neighbours in the list lie far apart.
    for (int step = 0; step < 200; ++step) {
        // Scattered over two centuries, out of order.
        dates.push_back(Date::fromTimeIntervalSince1970(-2.2e9 + std::fmod(step * 7'919'113.7 * 97.0, 6.5e9)));
    }
    dates.push_back(utc("2011-12-29T10:59:59Z"));
    // This is midnight on 1 January 2012 in Apia, by then at +14:00.
    dates.push_back(utc("2011-12-31T10:00:00Z"));
    for (const char* zone : {"UTC", "America/New_York", "Pacific/Apia", "Australia/Lord_Howe", "Pacific/Kiritimati"}) {
        const Calendar shared(zone);
        // The second pass repeats each question after all the dates have been asked, so an early
        // answer spoilt by a later one would show.
        for (int pass = 0; pass < 2; ++pass) {
            for (const Date date : dates) {
                ASSERT_EQ(shared.year(date), Calendar(zone).year(date))
                    << zone << " " << date.timeIntervalSince1970() << " pass " << pass;
            }
        }
    }
}

TEST(Calendar, YearStarts) {
    EXPECT_EQ(Calendar("UTC").startOfYear(1, 2024), utc("2024-01-01T00:00:00Z"));
    EXPECT_EQ(Calendar("America/New_York").startOfYear(1, 2024), utc("2024-01-01T05:00:00Z"));
    // Lord Howe keeps +11:00 in summer.
    EXPECT_EQ(Calendar("Australia/Lord_Howe").startOfYear(1, 2024), utc("2023-12-31T13:00:00Z"));
    // A year of about 1.1 trillion gives none, not some other year that fits.
    EXPECT_EQ(Calendar("UTC").startOfYear(1, std::int64_t(1) << 40), std::nullopt);
}

TEST(Calendar, AddingMonthsClampsTheDayAndKeepsTheTime) {
    const Calendar calendar("UTC");
    // The day falls back to the last one of the target month: 31 January 2024 plus 13 months is 28
    // February 2025, while one month back from 31 March 2024 meets a leap year's 29th.
    const struct {
        const char* from;
        std::int64_t months;
        const char* expected;
    } cases[] = {
        {"2024-03-31T10:15:00Z", -1, "2024-02-29T10:15:00Z"},
        {"2023-03-31T10:15:00Z", -1, "2023-02-28T10:15:00Z"},
        {"2023-05-31T08:00:00Z", -3, "2023-02-28T08:00:00Z"},
        {"2024-01-31T00:00:00Z", 13, "2025-02-28T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendar.dateByAddingMonths(c.months, utc(c.from)), utc(c.expected)) << c.from;
    }
    // The wall time stays across a daylight-saving change: noon EDT to noon EST.
    EXPECT_EQ(Calendar("America/New_York").dateByAddingMonths(-1, utc("2024-04-09T16:00:00Z")),
              utc("2024-03-09T17:00:00Z"));
}

TEST(Calendar, DaysInTheCalendarsZone) {
    const Calendar newYork("America/New_York");
    // 23:30 and 00:30 local on either side of midnight.
    EXPECT_FALSE(newYork.isDateInSameDay(utc("2024-05-02T03:30:00Z"), utc("2024-05-02T04:30:00Z")));
    // These are 00:30 and 23:30 on 2 May in New York, one local day although the UTC dates differ.
    EXPECT_TRUE(newYork.isDateInSameDay(utc("2024-05-02T04:30:00Z"), utc("2024-05-03T03:30:00Z")));
    EXPECT_TRUE(newYork.isDateInYesterday(utc("2024-05-02T03:30:00Z"), utc("2024-05-02T04:30:00Z")));
    EXPECT_TRUE(newYork.isDateInToday(utc("2024-05-02T04:30:00Z"), utc("2024-05-02T20:00:00Z")));
    // 10 March 2024 has 23 hours in New York: its start, the next day's start, and yesterday across it.
    EXPECT_EQ(newYork.startOfDay(utc("2024-03-10T20:00:00Z")), utc("2024-03-10T05:00:00Z"));
    // Midnight moves from 05:00Z to 04:00Z, so adding 86,400 seconds to the day's start would
    // overshoot by an hour.
    EXPECT_EQ(newYork.startOfNextDay(utc("2024-03-10T20:00:00Z")), utc("2024-03-11T04:00:00Z"));
    EXPECT_TRUE(newYork.isDateInYesterday(utc("2024-03-10T05:30:00Z"), utc("2024-03-11T04:30:00Z")));
    // The two are exactly 24 hours apart, yet 23:30 on 9 March is two calendar days before 00:30
    // on the 11th.
    EXPECT_FALSE(newYork.isDateInYesterday(utc("2024-03-10T04:30:00Z"), utc("2024-03-11T04:30:00Z")));
    // Lord Howe turns its clocks back half an hour on 7 April 2024, from +11:00 to +10:30.
    const Calendar lordHowe("Australia/Lord_Howe");
    EXPECT_EQ(lordHowe.startOfDay(utc("2024-04-07T12:00:00Z")), utc("2024-04-06T13:00:00Z"));
    // This day lasts 24 and a half hours, from 13:00Z to 13:30Z.
    EXPECT_EQ(lordHowe.startOfNextDay(utc("2024-04-07T12:00:00Z")), utc("2024-04-07T13:30:00Z"));
}

TEST(Calendar, WholeUnitsBetweenDates) {
    const Calendar calendar("UTC");
    const auto from = utc("2024-01-31T00:00:00Z");
    const auto to = utc("2024-03-01T00:00:00Z");
    EXPECT_EQ(calendar.wholeUnits(Calendar::Unit::days, from, to), 30);
    // One month from 31 January is clamped to 29 February, which is before 1 March; two months
    // would be 31 March, past the end.
    EXPECT_EQ(calendar.wholeUnits(Calendar::Unit::months, from, to), 1);
    EXPECT_EQ(calendar.wholeUnits(Calendar::Unit::years, from, to), 0);
    EXPECT_EQ(calendar.wholeUnits(Calendar::Unit::days, to, from), -30);
    // A date that is not a number gives none instead of a count.
    EXPECT_EQ(calendar.wholeUnits(Calendar::Unit::days, from, Date(std::nan(""))), std::nullopt);
}

TEST(Calendar, FailingCalendarAnswersNone) {
    const Calendar calendar = Testing::FailingCalendar::make();
    EXPECT_EQ(calendar.year(Date(0)), std::nullopt);
    EXPECT_EQ(calendar.startOfNextDay(Date(0)), std::nullopt);
    // Even a date compared with itself gives false: two missing answers must not count as equal.
    EXPECT_FALSE(calendar.isDateInSameDay(Date(0), Date(0)));
    EXPECT_FALSE(calendar.isDateInYesterday(Date(0), Date(86400)));
    EXPECT_NE(calendar, Calendar("UTC"));
}

TEST(Calendar, EqualityIsZoneAndKind) {
    EXPECT_EQ(Calendar("Europe/Paris"), Calendar("Europe/Paris"));
    EXPECT_NE(Calendar("Europe/Paris"), Calendar("Europe/Berlin"));
    // An unknown zone name does not throw; it shows in the identifier instead.
    EXPECT_EQ(Calendar("No/Such_Zone").timeZoneIdentifier(), "Etc/Unknown");
}

TEST(Calendar, CurrentFollowsTZ) {
    const char* previous = std::getenv("TZ");
    // The text is copied because a later setenv may invalidate getenv's pointer, which is
    // afterwards only tested for null.
    const std::string saved = previous ? previous : "";
    ::setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(Calendar::current().timeZoneIdentifier(), "Asia/Tokyo");
    ::setenv("TZ", ":Europe/Paris", 1);
    // The leading colon that POSIX allows in TZ is not part of the identifier.
    EXPECT_EQ(Calendar::current().timeZoneIdentifier(), "Europe/Paris");
    // Back to a zone asked for before: the calendar made for Paris is not handed out again.
    ::setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(Calendar::current().timeZoneIdentifier(), "Asia/Tokyo");
    if (previous) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
}

} // namespace
} // namespace Platform::Foundation
