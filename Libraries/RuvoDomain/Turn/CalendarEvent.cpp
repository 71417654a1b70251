/*
 * Implements the identity, the save test, the texts and the comparison of a calendar event. The
 * display range goes through ICU and follows the user's locale and time zone, while the dictionary
 * export uses plain civil dates in UTC. ICU reports failures through a status code, which check()
 * turns into an exception. Both instanceID() and the export convert times through
 * clampedSeconds(), but they round fractions differently.
 */
#include <RuvoDomain/Turn/CalendarEvent.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <fmt/format.h>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;
using Foundation::Unicode::equivalent;

namespace {

// ICU counts time in milliseconds since 1970, as a double, so fractions of a second survive.
UDate icuDate(Foundation::Date date) {
    return date.timeIntervalSince1970() * 1000.0;
}

// Carries an ICU status out as an exception whose text ends with ICU's own name for the code.
class DateFormattingError : public Platform::Core::Error {
public:
    explicit DateFormattingError(UErrorCode status) : status_(status) {}
    std::string description() const override { return std::string("Date formatting failed: ") + u_errorName(status_); }

private:
    UErrorCode status_;
};

void check(UErrorCode status) {
    // ICU warnings are negative codes and do not count as failures, so a fallback to default
    // locale data passes here.
    if (U_FAILURE(status)) {
        throw DateFormattingError(status);
    }
}

/// Formats with the locale's own pattern for a skeleton, in a given time zone.
class SkeletonFormat {
public:
    SkeletonFormat(icu::DateTimePatternGenerator& generator, const char* skeleton, const icu::Locale& locale,
                   const icu::TimeZone& zone) {
        // ICU calls do nothing when handed a status that already holds a failure, so it must start
        // as U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        const auto pattern = generator.getBestPattern(icu::UnicodeString(skeleton), status);
        check(status);
        format_ = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        check(status);
        // A new formatter uses the default zone until told otherwise. It keeps its own copy of the
        // zone given here.
        format_->setTimeZone(zone);
    }

    std::string operator()(Foundation::Date date) const {
        icu::UnicodeString text;
        format_->format(icuDate(date), text);
        // Recent locale data puts a narrow no-break space before AM/PM; the line uses plain blanks throughout.
        text.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x202F)), icu::UnicodeString(" "));
        std::string result;
        text.toUTF8String(result);
        return result;
    }

private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

/// Whole seconds, already rounded; values beyond the 64-bit range give its ends.
std::int64_t clampedSeconds(double seconds) {
    // 2^63 is exact as a double, but the largest 64-bit integer, 2^63 - 1, is not. Hence the test
    // is >= at the top and < at the bottom, where -2^63 itself still fits.
    constexpr double limit = 9223372036854775808.0; // 2^63
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(seconds)) {
        return 0;
    }
    if (seconds >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (seconds < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(seconds);
}

std::string standardDescription(Foundation::Date date) {
    using namespace std::chrono;
    // Civil dates are kept for years up to about ±32000; farther dates show those ends.
    constexpr std::int64_t limit = std::int64_t{32000} * 366 * 86400;
    // Rounds down, not toward zero, so half a second before 1970 reads 23:59:59 on 1969-12-31.
    const auto clamped = std::clamp(clampedSeconds(std::floor(date.timeIntervalSince1970())), -limit, limit);
    const sys_seconds point{seconds(clamped)};
    // Flooring to the day keeps the remainder between 0 and 86399 before 1970 too: second -1 is
    // day -1 plus 86399 seconds, or 23:59:59.
    const auto day = floor<days>(point);
    const year_month_day civil(day);
    const hh_mm_ss time(point - day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} +0000", static_cast<int>(civil.year()),
                       static_cast<unsigned>(civil.month()), static_cast<unsigned>(civil.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

} // namespace

// Takes the values as given, even an end before the start; isReadyToBeSaved() does the judging.
CalendarEvent::CalendarEvent(std::string id, std::string externalID, std::string title, Foundation::Date startDate,
                             Foundation::Date endDate, bool isAllDay, std::optional<std::string> calendarID,
                             std::optional<std::string> location, std::optional<Foundation::URL> meetingURL,
                             std::optional<std::string> notes, std::vector<std::string> invitees,
                             std::optional<std::string> participant, std::optional<Color> cgColor, bool isDeclined,
                             bool isOrganizer)
    : title(std::move(title)), startDate(startDate), endDate(endDate), isAllDay(isAllDay),
      calendarID(std::move(calendarID)), location(std::move(location)), meetingURL(std::move(meetingURL)),
      notes(std::move(notes)), invitees(std::move(invitees)), id_(std::move(id)), externalID_(std::move(externalID)),
      participant_(std::move(participant)), cgColor_(cgColor), isDeclined_(isDeclined), isOrganizer_(isOrganizer) {}

// Start and end are part of the identity, so moving an event changes it, while a shift within the
// same whole second does not. With id "abc", 90.7 and 3600.2 give "abc|90|3600".
std::string CalendarEvent::instanceID() const {
    return fmt::format("{}|{}|{}", id_, clampedSeconds(std::trunc(startDate.timeIntervalSince1970())),
                       clampedSeconds(std::trunc(endDate.timeIntervalSince1970())));
}

bool CalendarEvent::isReadyToBeSaved(Foundation::Date now) const {
    if (title.empty()) {
        return false;
    }
    // The negated form also rejects an event of zero length.
    if (!(startDate < endDate)) {
        return false;
    }
    if (!calendarID) {
        return false;
    }
    // The comparison is strict: with now at 1000 s, a start at 941 passes and one at 940 does not.
    return startDate > now.addingTimeInterval(-60);
}

std::string CalendarEvent::formattedDateRange() const {
    // Made afresh on every call, so a change of the user's locale or time zone shows at once.
    const icu::Locale locale = icu::Locale::getDefault();
    // createDefault() hands over ownership, so the zone is held here until the formatters and the
    // calendar are done.
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    check(status);
    // "MMMMd" asks for the full month name and the day; the "j" in "jmm" lets the locale choose a
    // 12-hour or 24-hour clock.
    const SkeletonFormat day(*generator, "MMMMd", locale, *zone);
    const SkeletonFormat time(*generator, "jmm", locale, *zone);

    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(*zone, locale, status));
    check(status);
    // Reduces a date to era, year, month and day in the user's zone. The era matters because year
    // numbers repeat between eras. One check after the four reads is enough, since a failure stays
    // in the status.
    const auto dayOf = [&](Foundation::Date date) {
        calendar->setTime(icuDate(date), status);
        const auto fields = std::array{calendar->get(UCAL_ERA, status), calendar->get(UCAL_YEAR, status),
                                       calendar->get(UCAL_MONTH, status), calendar->get(UCAL_DATE, status)};
        check(status);
        return fields;
    };
    // Compares calendar days, not elapsed time: 11 PM to 1 AM lasts two hours but prints both
    // days.
    if (dayOf(startDate) == dayOf(endDate)) {
        return day(startDate) + ", " + time(startDate) + " - " + time(endDate);
    }
    return day(startDate) + ", " + time(startDate) + " - " + day(endDate) + ", " + time(endDate);
}

// A missing calendar is exported as an empty text, so the four keys are present in every result.
// Times are in UTC, whatever the user's zone.
std::map<std::string, std::string> CalendarEvent::toDictionary() const {
    return {
        {"event_title", title},
        {"event_start_date", standardDescription(startDate)},
        {"event_end_date", standardDescription(endDate)},
        {"event_calendar_id", calendarID.value_or("")},
    };
}

// Texts match by Unicode equivalence, not by bytes; dates, flags and colours use their own
// equality.
bool operator==(const CalendarEvent& a, const CalendarEvent& b) {
    return equivalent(a.id_, b.id_) && equivalent(a.externalID_, b.externalID_) &&
           equivalent(a.participant_, b.participant_) && a.cgColor_ == b.cgColor_ && a.isDeclined_ == b.isDeclined_ &&
           a.isOrganizer_ == b.isOrganizer_ && equivalent(a.title, b.title) && a.startDate == b.startDate &&
           a.endDate == b.endDate && a.isAllDay == b.isAllDay && equivalent(a.calendarID, b.calendarID) &&
           equivalent(a.location, b.location) && a.meetingURL == b.meetingURL && equivalent(a.notes, b.notes) &&
           equivalent(a.invitees, b.invitees);
}

} // namespace RuvoDomain

std::size_t
std::hash<RuvoDomain::CalendarEvent::Color>::operator()(const RuvoDomain::CalendarEvent::Color& color) const {
    return Platform::Foundation::hashValues(color.red, color.green, color.blue, color.alpha);
}

// Covers the same fifteen fields as operator==. A field hashed here but ignored there could give
// equal events different hashes.
std::size_t std::hash<RuvoDomain::CalendarEvent>::operator()(const RuvoDomain::CalendarEvent& event) const {
    return Platform::Foundation::hashValues(event.id(), event.externalID(), event.participant(), event.cgColor(),
                                            event.isDeclined(), event.isOrganizer(), event.title, event.startDate,
                                            event.endDate, event.isAllDay, event.calendarID, event.location,
                                            event.meetingURL, event.notes, event.invitees);
}
