#include <RuvoDesignKit/Tokens/DateFormats.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::Locale;

// 2024-12-05 09:05 and 15:07 UTC.
constexpr Date morning = Date::fromTimeIntervalSince1970(1733389500);
constexpr Date afternoon = Date::fromTimeIntervalSince1970(1733411220);

// ICU 72 puts a narrow no-break space before the marker.
const std::string narrowSpace = "\u202F";

TEST(DateFormats, FieldsOrderAndHourCycleFollowTheLocale) {
    struct Case {
        const DateFormatStyle& style;
        const char* locale;
        Date date;
        std::string expected;
    };
    const Case cases[] = {
        {dayOfYearFormat(), "en_US", morning, "12/05/2024"},
        {dayOfYearFormat(), "de_DE", morning, "05.12.2024"},
        {hourAndMinuteFormat(), "en_US", morning, "09:05" + narrowSpace + "AM"},
        {hourAndMinuteFormat(), "en_US", afternoon, "03:07" + narrowSpace + "PM"},
        {hourAndMinuteFormat(), "de_DE", morning, "09:05"},
        {hourAndMinuteFormat(), "de_DE", afternoon, "15:07"},
    };
    for (const auto& [style, locale, date, expected] : cases) {
        EXPECT_EQ(style.format(date, Locale(locale), "UTC"), expected) << style.skeleton() << " " << locale;
    }
}

TEST(DateFormats, TheTimeZoneMovesTheFields) {
    EXPECT_EQ(hourAndMinuteFormat().format(morning, Locale("de_DE"), "America/New_York"), "04:05");
    EXPECT_EQ(dayOfYearFormat().format(Date::fromTimeIntervalSince1970(1733356800), Locale("en_US"), "UTC"),
              "12/05/2024");
    EXPECT_EQ(
        dayOfYearFormat().format(Date::fromTimeIntervalSince1970(1733356800), Locale("en_US"), "America/New_York"),
        "12/04/2024");
}

TEST(DateFormats, TheFormatsAreMadeOnceAndReadTheUsersLocaleAtEachCall) {
    EXPECT_EQ(&dayOfYearFormat(), &dayOfYearFormat());
    EXPECT_EQ(&hourAndMinuteFormat(), &hourAndMinuteFormat());
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(dayOfYearFormat().format(morning), "12/05/2024");
    EXPECT_EQ(hourAndMinuteFormat().format(morning), "09:05" + narrowSpace + "AM");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(dayOfYearFormat().format(morning), "05.12.2024");
    EXPECT_EQ(hourAndMinuteFormat().format(morning), "09:05");
    unsetenv("LC_ALL");
    unsetenv("TZ");
}

} // namespace
} // namespace RuvoDesignKit
