#include <Platform/Concurrency/Duration.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <unordered_set>

namespace Platform::Concurrency {
namespace {

using namespace std::chrono_literals;

TEST(DurationTests, ComponentsOfConstructedSpans) {
    struct Case {
        Duration duration;
        Duration::Components components;
    };
    const Case cases[] = {
        {Duration::zero(), {0, 0}},
        {Duration::seconds(std::int64_t(3)), {3, 0}},
        {Duration::milliseconds(1500), {1, 500'000'000'000'000'000}},
        {Duration::microseconds(-1), {-1, 999'999'000'000'000'000}},
        {Duration::nanoseconds(7), {0, 7'000'000'000}},
        {Duration::attoseconds(1), {0, 1}},
        {Duration::seconds(1.25), {1, 250'000'000'000'000'000}},
        {Duration::seconds(-0.5), {-1, 500'000'000'000'000'000}},
        {Duration(250ms), {0, 250'000'000'000'000'000}},
        {Duration(std::chrono::hours(2)), {7200, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.duration.components(), c.components) << c.duration.description();
    }
}

TEST(DurationTests, OneAttosecondIsNeverLost) {
    auto one = Duration::attoseconds(1);
    EXPECT_GT(one, Duration::zero());
    EXPECT_LT(-one, Duration::zero());
    auto big = Duration::seconds(std::int64_t(1'000'000'000));
    EXPECT_EQ((big + one) - big, one);
    EXPECT_NE(big + one, big);
    EXPECT_EQ(Duration::seconds(std::int64_t(1)) / 1'000'000'000'000'000'000, one);
}

TEST(DurationTests, ConvertsToChronoTruncatingTowardZero) {
    EXPECT_EQ(Duration::seconds(1.9999).to<std::chrono::seconds>(), 1s);
    EXPECT_EQ(Duration::seconds(-1.5).to<std::chrono::seconds>(), -1s);
    EXPECT_EQ(Duration::milliseconds(1234).to<std::chrono::microseconds>(), 1'234'000us);
    EXPECT_EQ(Duration::attoseconds(1).to<std::chrono::nanoseconds>(), 0ns);
    EXPECT_EQ(Duration::attoseconds(1).ceilNanoseconds(), 1ns);
    EXPECT_EQ(Duration::max().ceilNanoseconds(), std::chrono::nanoseconds::max());
}

TEST(DurationTests, DoubleSecondsRoundTripAndSaturate) {
    EXPECT_DOUBLE_EQ(Duration::seconds(0.1).toSeconds(), 0.1);
    EXPECT_DOUBLE_EQ(Duration::seconds(-12.75).toSeconds(), -12.75);
    EXPECT_EQ(Duration::seconds(1e300), Duration::max());
    EXPECT_EQ(Duration::seconds(-HUGE_VAL), Duration::min());
    EXPECT_EQ(Duration::seconds(std::nan("")), Duration::zero());
    EXPECT_GT(Duration::max() + Duration::max(), Duration::max()); // head-room: sums of two limits do not wrap
}

TEST(DurationTests, DescriptionAndHashing) {
    EXPECT_EQ(Duration::milliseconds(1500).description(), "1.5 seconds");
    EXPECT_EQ(Duration::milliseconds(-1250).description(), "-1.25 seconds");
    EXPECT_EQ(Duration::seconds(std::int64_t(2)).description(), "2 seconds");
    std::unordered_set<Duration> set{Duration::seconds(1.0), Duration(1000ms), Duration::attoseconds(1)};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace Platform::Concurrency
