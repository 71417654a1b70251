#include <RuvoFoundationExtensions/OperatingSystemVersionExtensions.hpp>
#include <RuvoFoundationExtensions/TimeIntervalUnits.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using RuvoFoundationExtensions::TimeInterval;

namespace {

TEST(TimeIntervalUnits, ConvertsWholeUnitsToSeconds) {
    EXPECT_EQ(TimeInterval::seconds(5), 5.0);
    EXPECT_EQ(TimeInterval::minutes(2), 120.0);
    EXPECT_EQ(TimeInterval::hours(-3), -10800.0);
    EXPECT_EQ(TimeInterval::days(2), 172800.0);
    // The integer product is formed first: a count above 2^53 would round before a floating-point multiplication.
    EXPECT_EQ(TimeInterval::minutes(9007199254740993), static_cast<double>(540431955284459580LL));
    EXPECT_NE(TimeInterval::minutes(9007199254740993), static_cast<double>(9007199254740993LL) * 60.0);
    EXPECT_EQ(TimeInterval::days(std::numeric_limits<std::int64_t>::max()),
              static_cast<double>(std::numeric_limits<std::int64_t>::max()) * 86400.0);
}

TEST(TimeIntervalUnits, WholeDaysTruncateTowardZero) {
    struct Case {
        double seconds;
        std::int64_t days;
    };
    const Case cases[] = {
        {172799.0, 1},
        {172800.0, 2},
        {86399.999, 0},
        {-86401.0, -1},
        {-0.5, 0},
        {0.0, 0},
        {1e300, std::numeric_limits<std::int64_t>::max()},
        {-INFINITY, std::numeric_limits<std::int64_t>::min()},
        {NAN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(RuvoFoundationExtensions::days(c.seconds), c.days);
    }
}

TEST(OperatingSystemVersionExtensions, DisplayVersionAndMajorMinorTest) {
    const Platform::Foundation::OperatingSystemVersion version{14, 4, 1};
    EXPECT_EQ(RuvoFoundationExtensions::displayVersion(version), "14.4.1");
    EXPECT_EQ(RuvoFoundationExtensions::displayVersion({3, 0, 0}), "3.0.0");
    EXPECT_TRUE(RuvoFoundationExtensions::is(version, 14, 4));
    EXPECT_FALSE(RuvoFoundationExtensions::is(version, 14, 5));
    EXPECT_FALSE(RuvoFoundationExtensions::is(version, 4, 4));
}

} // namespace
