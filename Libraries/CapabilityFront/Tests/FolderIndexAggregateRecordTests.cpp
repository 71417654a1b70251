/*
 * Pins down the small rules that the folder aggregates rest on: which band an age falls in, how
 * many six-hour buckets a history covers, how day windows become ranges of bucket times, and when
 * two summaries or feature inputs are equal. The cases sit on both sides of each limit, since an
 * error of one second would move a bucket into another band. The tests are independent of each
 * other and need no database.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/ActivityBand.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/ActivityTotals.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/AnchorFeatureInput.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/AnchorSummary.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/BucketsObserved.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Date;

TEST(FolderAggregateRules, BandOfAge) {
    using B = ActivityBand;
    // Ages are in seconds. A limit belongs to the older band: 21599 is still last6h, 21600 is
    // already sixHoursToOneDay. A negative age, which is a time in the future, has no band.
    const std::pair<std::int64_t, std::optional<ActivityBand>> cases[] = {{0, B::last6h},
                                                                          {21599, B::last6h},
                                                                          {21600, B::sixHoursToOneDay},
                                                                          {86399, B::sixHoursToOneDay},
                                                                          {86400, B::oneToThreeDays},
                                                                          {259199, B::oneToThreeDays},
                                                                          {259200, B::threeToSevenDays},
                                                                          {604799, B::threeToSevenDays},
                                                                          {604800, B::older},
                                                                          {-1, std::nullopt}};
    for (const auto& [age, band] : cases) {
        EXPECT_EQ(activityBand(age), band) << age;
    }
    // Days are whole multiples of 86400 s since 1970, so the number changes exactly at midnight
    // UTC.
    EXPECT_EQ(calendarDay(86399), 0);
    EXPECT_EQ(calendarDay(86400), 1);
}

TEST(FolderAggregateRules, BucketsObserved) {
    const Date now = Date::fromTimeIntervalSince1970(1'700'000'000.5);
    // Each pair is the age of the first event in seconds and the expected older buckets. Eight
    // days lie 86400 s beyond the seven, and 86400 / 21600 = 4. A missing origin, or one in the
    // future, gives 0 and never a negative count.
    const std::pair<std::optional<double>, std::int64_t> cases[] = {{std::nullopt, 0},        {7 * 86400.0, 0},
                                                                    {8 * 86400.0, 4},         {7 * 86400.0 + 21600, 1},
                                                                    {7 * 86400.0 + 21599, 0}, {-86400.0, 0}};
    for (const auto& [ago, older] : cases) {
        const auto origin = ago ? std::optional(now.addingTimeInterval(-*ago)) : std::nullopt;
        // The -1 only labels the case without an origin in a failure message.
        EXPECT_EQ(BucketsObserved(now, origin), BucketsObserved(1, 3, 8, 16, older)) << ago.value_or(-1);
    }
}

TEST(FolderAggregateRules, ActivityWindows) {
    const auto& windows = ActivityTotals::standardWindows();
    EXPECT_EQ(windows[0], (DayWindow{0, 7}));
    EXPECT_EQ(windows[2].closed(), (DayRange{30, 90}));
    // Small enough that the lower limit of a 30-day window falls before 1970, so bucket ranges may
    // be negative.
    const std::int64_t now = 1'000'000;
    // A window starting today has no upper limit: a bucket one second after now counts.
    EXPECT_EQ(ActivityTotals::bucketRange(windows[0], now),
              (BucketEpochRange{now - 7 * 86400, std::numeric_limits<std::int64_t>::max()}));
    // 1000000 - 30 * 86400 = -1592000 up to 1000000 - 7 * 86400 = 395200, the same value at which
    // the first window starts.
    EXPECT_EQ(ActivityTotals::bucketRange(windows[1], now), (BucketEpochRange{now - 30 * 86400, now - 7 * 86400}));
}

TEST(FolderAggregateRules, SummaryEquality) {
    // Only the three arguments vary; the rest is fixed, so a difference can come from nowhere
    // else.
    const auto summary = [](std::optional<std::vector<ChildFolderSummary>> children,
                            std::optional<std::map<ExtensionBucket, std::int64_t>> bytes,
                            std::vector<AnchorPart> parts) {
        return AnchorSummary("/a", 1, "/a", 1, 0, 10, 1, 10, ExtensionHistogram(), std::move(bytes), std::nullopt,
                             std::nullopt, 1, 10, std::nullopt, std::nullopt, std::move(parts), std::move(children));
    };
    // Both parts have the same size, so only their order tells the two lists apart.
    const std::vector<AnchorPart> parts{AnchorPart(2, "/a/x", 5), AnchorPart(3, "/a/y", 5)};
    const std::vector<AnchorPart> swapped{parts[1], parts[0]};
    EXPECT_NE(summary(std::nullopt, std::nullopt, parts),
              summary(std::vector<ChildFolderSummary>{}, std::nullopt, parts))
        << "children absent against empty";
    // The byte map follows the same rule: not known differs from known to be empty.
    EXPECT_NE(summary(std::nullopt, std::nullopt, parts),
              summary(std::nullopt, std::map<ExtensionBucket, std::int64_t>{}, parts));
    EXPECT_NE(summary(std::nullopt, std::nullopt, parts), summary(std::nullopt, std::nullopt, swapped));
    // The first text has one code point for the accented letter, the second a plain e followed by
    // a combining accent. The bytes differ, yet the paths compare equal.
    EXPECT_EQ(AnchorPart(1, "/caf\xC3\xA9", 1), AnchorPart(1, "/cafe\xCC\x81", 1)) << "canonically equivalent";

    const FolderBandedAggregateRecord folder(1, "/a", "/a", 1, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0, 0,
                                             ExtensionHistogram(), std::nullopt);
    // The folder is the same in both, so this checks that the accompanying text is compared in the
    // same way.
    EXPECT_EQ((LineageFeatureInput{folder, "~/caf\xC3\xA9"}), (LineageFeatureInput{folder, "~/cafe\xCC\x81"}));
    const AnchorAggregateRecord anchor("/a", AnchorCategory::unknown, 1, 1, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0, 0,
                                       std::nullopt, AnchorEventMix(0, 0, 0, 0, 0));
    // The anchor is identical; the observed buckets alone must make the inputs unequal.
    EXPECT_NE((AnchorFeatureInput{anchor, BucketsObserved(), std::nullopt}),
              (AnchorFeatureInput{anchor, BucketsObserved(1, 3, 8, 16, 1), std::nullopt}));
}

} // namespace
