/*
 * Pins down how a calendar event builds its instance ID, decides whether it can be saved, and
 * turns its dates into text. The dictionary text is in UTC, while the date range follows the
 * process's default locale and time zone. Tests of the range therefore hold a guard object that
 * swaps those defaults and restores them when it goes out of scope. The remaining test covers
 * equality and hashing.
 */
#include <RuvoDomain/Turn/CalendarEvent.hpp>

#include <gtest/gtest.h>

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

using namespace RuvoDomain;
using Platform::Foundation::Date;

namespace {

Date at1970(double seconds) {
    return Date::fromTimeIntervalSince1970(seconds);
}

CalendarEvent event(Date start, Date end, std::optional<std::string> calendarID = "work", std::string title = "Sync") {
    return CalendarEvent("abc", "ext", std::move(title), start, end, false, std::move(calendarID), std::nullopt,
                         std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt, false, false);
}

/// Sets the process's default locale and time zone for one test and puts the earlier ones back.
class UserFormatting {
public:
    // The old locale is copied in the initializer and the old zone in the body, both before they
    // are replaced; otherwise the destructor would restore the test's own values. `adoptDefault`
    // takes ownership of the new zone.
    UserFormatting(const char* locale, const char* zone) : locale_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), status);
        previousZone_.reset(icu::TimeZone::createDefault());
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
    }
    // Also runs when a test leaves early on a fatal assertion, so later tests see the earlier
    // defaults.
    ~UserFormatting() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(locale_, status);
        icu::TimeZone::setDefault(*previousZone_);
    }

private:
    icu::Locale locale_;
    std::unique_ptr<icu::TimeZone> previousZone_;
};

TEST(CalendarEvent, InstanceIDCutsFractionsTowardZero) {
    EXPECT_EQ(event(at1970(90.7), at1970(3600)).instanceID(), "abc|90|3600");
    // Rounding down would give -91 and -1; cutting the fraction gives -90 and 0.
    EXPECT_EQ(event(at1970(-90.7), at1970(-0.5)).instanceID(), "abc|-90|0");
    // Beyond the 64-bit range the seconds stop at its ends.
    EXPECT_EQ(event(at1970(1e300), at1970(-1e300)).instanceID(), "abc|9223372036854775807|-9223372036854775808");
}

TEST(CalendarEvent, ReadinessTestsInOrder) {
    const Date now = at1970(1'000'000);
    struct Case {
        std::string name;
        CalendarEvent event;
        bool ready;
    };
    // Each rejected case breaks one condition and keeps the others. The age limit excludes its
    // end: a start 59 s ago passes, one exactly 60 s ago does not.
    const Case cases[] = {
        {"valid", event(now, now.addingTimeInterval(60)), true},
        {"blank title counts as filled", event(now, now.addingTimeInterval(60), "work", "  "), true},
        {"empty title", event(now, now.addingTimeInterval(60), "work", ""), false},
        {"start equals end", event(now, now), false},
        {"start after end", event(now.addingTimeInterval(1), now), false},
        {"no calendar", event(now, now.addingTimeInterval(60), std::nullopt), false},
        {"empty calendar counts as present", event(now, now.addingTimeInterval(60), ""), true},
        {"started 59 s ago", event(now.addingTimeInterval(-59), now.addingTimeInterval(60)), true},
        {"started exactly 60 s ago", event(now.addingTimeInterval(-60), now.addingTimeInterval(60)), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.event.isReadyToBeSaved(now), c.ready) << c.name;
    }
}

TEST(CalendarEvent, DictionaryHasFourEntriesInUTC) {
    // The extra 0.75 s does not show in the text, which has whole seconds.
    auto withCalendar = event(at1970(1710407100.75), at1970(1710412200));
    EXPECT_EQ(withCalendar.toDictionary(), (std::map<std::string, std::string>{
                                               {"event_title", "Sync"},
                                               {"event_start_date", "2024-03-14 09:05:00 +0000"},
                                               {"event_end_date", "2024-03-14 10:30:00 +0000"},
                                               {"event_calendar_id", "work"},
                                           }));
    const auto without = event(at1970(1710407100), at1970(1710412200), std::nullopt).toDictionary();
    // A missing calendar keeps its key with empty text, so the count stays at four.
    EXPECT_EQ(without.size(), 4u);
    EXPECT_EQ(without.at("event_calendar_id"), "");

    // Here a fraction before 1970 rounds down, so -0.5 s reads 23:59:59, unlike in the instance
    // ID. `Date(63113904000)` counts from 2001: 2000 years of 31,556,952 s on average lead to
    // 4001.
    const std::pair<Date, const char*> dates[] = {
        {at1970(-0.5), "1969-12-31 23:59:59 +0000"},
        {Date(63113904000), "4001-01-01 00:00:00 +0000"},
    };
    for (const auto& [date, text] : dates) {
        EXPECT_EQ(event(date, date).toDictionary().at("event_start_date"), text);
    }
}

TEST(CalendarEvent, DateRangeInTheUsersLocaleAndZone) {
    const UserFormatting formatting("en_US", "UTC");
    EXPECT_EQ(event(at1970(1710407100), at1970(1710412200)).formattedDateRange(), "March 14, 9:05 AM - 10:30 AM");
    // The end falls on the next day in UTC, so it carries a date of its own.
    EXPECT_EQ(event(at1970(1710457200), at1970(1710464400)).formattedDateRange(),
              "March 14, 11:00 PM - March 15, 1:00 AM");
    auto allDay = event(at1970(1710407100), at1970(1710412200));
    // The all-day flag leaves the text as it was, times included.
    allDay.isAllDay = true;
    EXPECT_EQ(allDay.formattedDateRange(), "March 14, 9:05 AM - 10:30 AM");
}

TEST(CalendarEvent, SameDayMeansTheUsersCurrentZone) {
    const auto lateEvening = event(at1970(1710457200), at1970(1710464400));
    {
        // 23:00 UTC is 16:00 here, and the end stays on March 14, so the date appears once. The
        // block ends this guard before the next one is made.
        const UserFormatting formatting("en_US", "America/Los_Angeles");
        EXPECT_EQ(lateEvening.formattedDateRange(), "March 14, 4:00 PM - 6:00 PM");
    }
    {
        // One hour ahead of UTC, both ends fall on March 15.
        const UserFormatting formatting("de_DE", "Europe/Berlin");
        EXPECT_EQ(lateEvening.formattedDateRange(), "15. März, 00:00 - 02:00");
    }
}

TEST(CalendarEvent, EqualityCoversEveryField) {
    const auto a = event(at1970(0), at1970(60));
    auto b = a;
    EXPECT_EQ(a, b);
    // Equal events must hash alike, or unordered containers would not find them.
    EXPECT_EQ(std::hash<CalendarEvent>{}(a), std::hash<CalendarEvent>{}(b));
    b.invitees = {"x@example.com"};
    EXPECT_NE(a, b);
    // Built directly because `event` always leaves the colour absent; the other values match those
    // of `a`.
    const auto coloured =
        CalendarEvent("abc", "ext", "Sync", at1970(0), at1970(60), false, "work", std::nullopt, std::nullopt,
                      std::nullopt, {}, std::nullopt, CalendarEvent::Color{1, 0, 0, 1}, false, false);
    EXPECT_NE(a, coloured);
}

} // namespace
