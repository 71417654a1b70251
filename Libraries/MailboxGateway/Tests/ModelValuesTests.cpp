/*
 * Pins the behaviour of small value types: date ranges with their search text and millisecond
 * bounds, inline image limits, scan progress, checkpoint slots and the storage error. Most checks
 * build a value and compare its derived results with literal expectations. For the slot and the
 * error, equality and hashing are checked together, since hashed containers need equal values to
 * hash alike.
 */
#include <MailboxGateway/Model/GmailCheckpointSlot.hpp>
#include <MailboxGateway/Model/GmailDateRange.hpp>
#include <MailboxGateway/Model/GmailMessagesStorageError.hpp>
#include <MailboxGateway/Model/GmailScanProgress.hpp>

#include <gtest/gtest.h>

#include <unordered_set>

namespace MailboxGateway {
namespace {

using Platform::Foundation::Date;

Date at(double secondsSince1970) {
    return Date::fromTimeIntervalSince1970(secondsSince1970);
}

TEST(GmailDateRange, AnyTimeIsTheDefaultAndContainsEverything) {
    EXPECT_EQ(GmailDateRange::anyTime, GmailDateRange{});
    EXPECT_TRUE(GmailDateRange::anyTime.isUnbounded());
    EXPECT_EQ(GmailDateRange::anyTime.gmailQuery(), std::nullopt);
    EXPECT_EQ(GmailDateRange::anyTime.afterMillis(), std::nullopt);
    EXPECT_EQ(GmailDateRange::anyTime.beforeMillis(), std::nullopt);
    for (const std::optional<std::int64_t> stamp :
         {std::optional<std::int64_t>(), std::optional<std::int64_t>(0), std::optional<std::int64_t>(INT64_MIN)}) {
        // Only a range without bounds accepts a missing stamp; the membership test below shows a
        // bounded range refusing one.
        EXPECT_TRUE(GmailDateRange::anyTime.contains(stamp));
    }
    // A bound at second 0 is still a bound: its presence counts, not its value.
    EXPECT_NE(GmailDateRange{.after = at(0)}, GmailDateRange{});
    EXPECT_EQ(GmailDateRange{.after = at(5)}, GmailDateRange{.after = at(5)});
}

// The search text drops the fraction of a second towards zero, so 0.9 becomes 0 and -1.5 becomes
// -1, while the millisecond bounds keep it as 900 and -1500. The two forms of one range can
// therefore disagree by less than a second.
TEST(GmailDateRange, SearchTextAndMillisecondBounds) {
    struct Case {
        GmailDateRange range;
        std::optional<std::string> query;
        std::optional<std::int64_t> afterMillis;
        std::optional<std::int64_t> beforeMillis;
    };
    const Case cases[] = {
        {{.after = at(100)}, "after:100", 100000, std::nullopt},
        {{.before = at(100)}, "before:100", std::nullopt, 100000},
        {{.after = at(100), .before = at(250)}, "after:100 before:250", 100000, 250000},
        {{.after = at(0.9)}, "after:0", 900, std::nullopt},
        {{.after = at(-1.5)}, "after:-1", -1500, std::nullopt},
        {{.before = at(1709635200.999)}, "before:1709635200", std::nullopt, 1709635200999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.range.gmailQuery(), c.query) << c.query.value_or("");
        EXPECT_EQ(c.range.afterMillis(), c.afterMillis) << c.query.value_or("");
        EXPECT_EQ(c.range.beforeMillis(), c.beforeMillis) << c.query.value_or("");
        EXPECT_FALSE(c.range.isUnbounded());
    }
}

// The lower bound belongs to the range and the upper one does not, so seconds 1 to 2 cover stamps
// 1000 to 1999. Two ranges that share a boundary never both claim the stamp on it.
TEST(GmailDateRange, MembershipIsHalfOpen) {
    const GmailDateRange range{.after = at(1), .before = at(2)};
    const std::pair<std::optional<std::int64_t>, bool> rows[] = {
        {999, false}, {1000, true}, {1999, true}, {2000, false}, {std::nullopt, false},
    };
    for (const auto& [stamp, inside] : rows) {
        EXPECT_EQ(range.contains(stamp), inside) << stamp.value_or(-1);
    }
    EXPECT_TRUE(GmailDateRange{.after = at(1)}.contains(INT64_MAX));
    // With a single bound, a missing stamp is still outside the range.
    EXPECT_FALSE(GmailDateRange{.after = at(1)}.contains(std::nullopt));
    EXPECT_TRUE(GmailDateRange{.before = at(2)}.contains(INT64_MIN));
}

TEST(GmailInlineImageLimits, PartLimitAndMessageBudget) {
    // The part limit is 4 MiB and the message budget 32 MiB, so eight parts of the largest size
    // use up the budget exactly.
    EXPECT_EQ(GmailInlineImageLimits::partByteLimit, 4194304);
    EXPECT_EQ(GmailInlineImageLimits::messageByteBudget, 33554432);
    EXPECT_TRUE(std::int64_t{4194304} <= GmailInlineImageLimits::partByteLimit);
    EXPECT_FALSE(std::int64_t{4194305} <= GmailInlineImageLimits::partByteLimit);
}

// The fraction is processed divided by total, capped at 1.0 but not at zero: 30 of 20 gives 1.0,
// while -5 of 20 gives -0.25. A missing, zero or negative total gives no fraction, which also
// rules out a division by zero.
TEST(GmailScanProgress, FractionRule) {
    struct Case {
        std::int64_t processed;
        std::optional<std::int64_t> total;
        std::optional<double> fraction;
    };
    const Case cases[] = {
        {5, std::nullopt, std::nullopt},
        {5, 0, std::nullopt},
        {5, -3, std::nullopt},
        {5, 20, 0.25},
        {30, 20, 1.0},
        {-5, 20, -0.25},
    };
    for (const auto& c : cases) {
        const GmailScanProgress progress("Fetching", c.processed, 1, 2, c.total);
        EXPECT_EQ(progress.fraction(), c.fraction) << c.processed << " of " << c.total.value_or(-99);
        EXPECT_EQ(progress.message(), "Fetching");
        EXPECT_EQ(progress.processed(), c.processed);
        EXPECT_EQ(progress.fetched(), 1);
        EXPECT_EQ(progress.skipped(), 2);
        EXPECT_EQ(progress.total(), c.total);
    }
    // The shorter constructor counts everything processed as fetched and nothing as skipped.
    const GmailScanProgress completed("Listing", 7, 10);
    EXPECT_EQ(completed.processed(), 7);
    EXPECT_EQ(completed.fetched(), 7);
    EXPECT_EQ(completed.skipped(), 0);
    EXPECT_EQ(completed.total(), 10);
    // Exact comparison works because dividing 7 by 10 in double arithmetic rounds to the same
    // value as the literal 0.7.
    EXPECT_EQ(completed.fraction(), 0.7);
    EXPECT_EQ(GmailScanProgress("Listing", 7, std::nullopt).fraction(), std::nullopt);
}

TEST(GmailCheckpointSlot, AnyTextIsASlotAndEqualityFollowsTheText) {
    EXPECT_EQ(GmailCheckpointSlot::batchExecution.rawValue(), "batch_execution");
    EXPECT_EQ(GmailCheckpointSlot("batch_execution"), GmailCheckpointSlot::batchExecution);
    EXPECT_EQ(std::hash<GmailCheckpointSlot>{}(GmailCheckpointSlot("batch_execution")),
              std::hash<GmailCheckpointSlot>{}(GmailCheckpointSlot::batchExecution));
    const GmailCheckpointSlot empty("");
    EXPECT_EQ(empty.rawValue(), "");
    EXPECT_NE(empty, GmailCheckpointSlot::batchExecution);
    // Four entries leave three slots, because the last one equals the named constant. Empty text
    // is a slot of its own.
    const std::unordered_set<GmailCheckpointSlot> slots = {GmailCheckpointSlot::batchExecution, empty,
                                                           GmailCheckpointSlot("unsubscribe"),
                                                           GmailCheckpointSlot("batch_execution")};
    EXPECT_EQ(slots.size(), 3u);
}

TEST(GmailMessagesStorageError, AllValuesAreEqualAndHashAlike) {
    // The default constructor must agree with the explicit unavailable case.
    const GmailMessagesStorageError a;
    const GmailMessagesStorageError b(GmailMessagesStorageError::Case::unavailable);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<GmailMessagesStorageError>{}(a), std::hash<GmailMessagesStorageError>{}(b));
    EXPECT_FALSE(a.description().empty());
    // The error can be caught through the platform's common error type, so a general handler sees
    // it too.
    EXPECT_THROW(throw a, Platform::Core::Error);
}

} // namespace
} // namespace MailboxGateway
