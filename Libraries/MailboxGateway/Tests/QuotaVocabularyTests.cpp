/*
 * Fixes the names and numbers that the quota code shares: the operation names and their order, the
 * priority names used as wait counter keys, and the backoff delays. Operations must convert to
 * their text and back without loss, because the text is what counters are keyed by. The schedule
 * tests cover ordinary growth up to the cap as well as inputs whose arithmetic overflows or yields
 * NaN.
 */
#include <MailboxGateway/Transport/BackoffSchedule.hpp>
#include <MailboxGateway/Transport/GmailQuotaOperation.hpp>
#include <MailboxGateway/Transport/GmailQuotaPriority.hpp>
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace MailboxGateway {
namespace {

TEST(GmailQuotaOperation, RawValuesRoundTripExactlyAndAllNamesFollowCaseOrder) {
    // The order matters as much as the spelling: each name's index must equal the numeric value of
    // its operation, so inserting one in the middle shifts all that follow.
    const std::string_view expected[] = {"messages.list",        "messages.get batch", "messages.trash",
                                         "messages.batchModify", "drafts.delete",      "drafts.list",
                                         "users.getProfile",     "history.list",       "history.list listing",
                                         "messages.get",         "messages.modify",    "messages.attachments.get"};
    const auto names = GmailQuotaOperation::allNames();
    // An assertion that stops the test, since the loop would otherwise read past the end of the
    // expected names.
    ASSERT_EQ(names.size(), std::size(expected));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], expected[i]);
        const GmailQuotaOperation operation = GmailQuotaOperation::allCases()[i];
        EXPECT_EQ(static_cast<std::size_t>(operation), i);
        EXPECT_EQ(operation.rawValue(), expected[i]);
        EXPECT_EQ(GmailQuotaOperation::fromRawValue(expected[i]), operation);
    }

    EXPECT_EQ(GmailQuotaOperation::fromRawValue("history.list listing"), GmailQuotaOperation::historyListForListing);
    // Lookup is exact: different case, a doubled space, a dot for the space, empty text and a
    // trailing space all give no operation.
    for (const char* none : {"Messages.list", "messages.get  batch", "messages.get.batch", "", "messages.list "}) {
        EXPECT_EQ(GmailQuotaOperation::fromRawValue(none), std::nullopt) << '"' << none << '"';
    }

    const std::unordered_set<GmailQuotaOperation> distinct(GmailQuotaOperation::allCases().begin(),
                                                           GmailQuotaOperation::allCases().end());
    EXPECT_EQ(distinct.size(), 12u);
    // The hash of an operation equals that of its raw text.
    EXPECT_EQ(std::hash<GmailQuotaOperation>{}(GmailQuotaOperation::historyList),
              std::hash<std::string_view>{}("history.list"));
}

TEST(GmailQuotaPriority, NamesOfTheWaitCounters) {
    EXPECT_EQ(GmailQuotaPriorityName::userAction, "user_action");
    EXPECT_EQ(GmailQuotaPriorityName::background, "background");
    EXPECT_NE(GmailQuotaPriority::userAction, GmailQuotaPriority::background);
}

TEST(BackoffSchedule, DelaysGrowFromBaseUpToTheCapWithoutJitter) {
    const BackoffSchedule defaults(QuotaPolicy::defaultPolicy());
    EXPECT_EQ(defaults, BackoffSchedule(1.0, 2.0, 64.0, 5));
    // Retry n waits 2^n seconds: n = 6 reaches the cap of 64 exactly, and n = 7 would be 128 but
    // is held at 64.
    const double expected[] = {1, 2, 4, 8, 16, 32, 64, 64};
    for (std::int64_t n = 0; n < 8; ++n) {
        EXPECT_EQ(defaults.delay(n), expected[n]) << n;
    }
    EXPECT_EQ(defaults.delay(100), 64.0);
    EXPECT_EQ(defaults.delay(std::numeric_limits<std::int64_t>::max()), 64.0);

    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        BackoffSchedule schedule;
        std::int64_t retriesMade;
        double expected;
    };
    // The schedule literals give base, multiplier, cap and retry limit. The NaN row comes from 0
    // times infinity, for which a plain minimum could let the NaN through. In the negative row -1
    // * 2^2 = -4 is raised to 0.
    const Case cases[] = {
        {"a negative count counts as 0", defaults, -3, 1.0},
        {"the most negative count", defaults, std::numeric_limits<std::int64_t>::min(), 1.0},
        {"multiplier 1 keeps the base", {3.0, 1.0, 64.0, 5}, 9, 3.0},
        {"a base above the cap gives the cap at once", {100.0, 2.0, 10.0, 5}, 0, 10.0},
        {"a power that overflows gives the cap", {1.0, 4.0, 300.0, 5}, 100000, 300.0},
        {"an infinite base gives the cap", {infinity, 2.0, 7.0, 5}, 1, 7.0},
        {"NaN gives the cap", {0.0, infinity, 7.0, 5}, 1, 7.0},
        {"a negative raw delay gives 0", {-1.0, 2.0, 64.0, 5}, 2, 0.0},
        {"no truncation to whole seconds", {0.3, 1.5, 64.0, 5}, 2, 0.3 * 1.5 * 1.5},
    };
    for (const auto& c : cases) {
        // Allows a few units in the last place, as a power and a repeated product of 1.5 may round
        // differently.
        EXPECT_DOUBLE_EQ(c.schedule.delay(c.retriesMade), c.expected) << c.name;
    }
}

TEST(BackoffSchedule, SchedulesOfOnePolicyAreEqualAndEachFieldCounts) {
    QuotaPolicy::Overrides overrides;
    overrides.backoffBase = 0.5;
    overrides.backoffMultiplier = 3.0;
    overrides.backoffCap = 120.0;
    overrides.backoffMaxRetries = 7;
    const QuotaPolicy policy(overrides);
    const BackoffSchedule schedule(policy);
    EXPECT_EQ(schedule, BackoffSchedule(policy));
    EXPECT_EQ(schedule, BackoffSchedule(0.5, 3.0, 120.0, 7));
    // Each of these four differs from the schedule in one field, so an equality that forgot a
    // field would fail here.
    EXPECT_NE(schedule, BackoffSchedule(0.6, 3.0, 120.0, 7));
    EXPECT_NE(schedule, BackoffSchedule(0.5, 3.5, 120.0, 7));
    EXPECT_NE(schedule, BackoffSchedule(0.5, 3.0, 121.0, 7));
    EXPECT_NE(schedule, BackoffSchedule(0.5, 3.0, 120.0, 6));
}

} // namespace
} // namespace MailboxGateway
