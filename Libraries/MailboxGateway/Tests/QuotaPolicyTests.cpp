/*
 * Pins down how wishes for quota settings become a usable policy. Values pass through two stages:
 * a dictionary of raw doubles is turned into optional overrides, which rounds integers and drops
 * what is not finite, and the policy then fills gaps with defaults and clamps the rest to its
 * bounds. The tests check each stage by itself and then both in sequence. Equality gets its own
 * test because overrides distinguish an absent value from a present one, while policies compare
 * just the resulting numbers.
 */
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace MailboxGateway {
namespace {

using Overrides = QuotaPolicy::Overrides;
// NaN compares unequal even to itself, so a test can check for it only through its effect, such as
// the default taking its place.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// All the ways of asking for nothing must lead to the same policy. The literals below then fix the
// default numbers themselves, so changing a default means changing this test too.
TEST(QuotaPolicy, NoOverridesEmptyOverridesAndAnEmptyDictionaryAllGiveTheDefaults) {
    const QuotaPolicy& defaults = QuotaPolicy::defaultPolicy();
    EXPECT_EQ(QuotaPolicy(), defaults);
    EXPECT_EQ(QuotaPolicy(Overrides()), defaults);
    EXPECT_EQ(QuotaPolicy(Overrides(Overrides::RawValues{})), defaults);
    EXPECT_EQ(Overrides(Overrides::RawValues{}), Overrides());

    EXPECT_EQ(defaults.listPageSize(), 500);
    EXPECT_EQ(defaults.detailChunkSize(), 10);
    EXPECT_EQ(defaults.detailConcurrency(), 2);
    EXPECT_EQ(defaults.minInterChunkDelay(), 0.5);
    EXPECT_EQ(defaults.batchModifyChunkSize(), 250);
    EXPECT_EQ(defaults.writeInterChunkDelay(), 1.0);
    EXPECT_EQ(defaults.backoffBase(), 1.0);
    EXPECT_EQ(defaults.backoffMultiplier(), 2.0);
    EXPECT_EQ(defaults.backoffCap(), 64.0);
    EXPECT_EQ(defaults.backoffMaxRetries(), 5);
    EXPECT_EQ(defaults.connectivityWaitTimeout(), 300.0);
    EXPECT_EQ(defaults.userActionConnectivityWaitTimeout(), 8.0);
    EXPECT_EQ(defaults.networkMaxRetries(), 5);
    EXPECT_EQ(defaults.serverErrorMaxRetries(), 5);
    EXPECT_EQ(defaults.requestTimeout(), 30.0);
    EXPECT_EQ(defaults.resourceTimeout(), 300.0);
    EXPECT_EQ(defaults.unitsPerSecondBudget(), 200);
}

// Each row changes one wish, or two where fields depend on each other, and reads back a single
// getter.
TEST(QuotaPolicy, OverridesAreClampedToTheirBoundsAndNonFiniteOnesTakeTheDefault) {
    struct Case {
        const char* name;
        std::function<void(Overrides&)> wish;
        // A pointer to a member function fits here because std::function calls it on the policy
        // passed in. The result is converted to double, so one table serves both the counts and
        // the durations.
        std::function<double(const QuotaPolicy&)> field;
        double expected;
    };
    // A finite wish outside its range moves to the nearest bound: a listPageSize of 0, 99 or -5
    // becomes 100, 10000 becomes 500 and 250 stays. A non-finite wish takes the default instead,
    // so an infinite requestTimeout gives 30 and an infinite backoffCap gives 64. The resource
    // timeout also never drops below the request timeout: 100 and 40 give 100, whereas with no
    // wish its default of 300 already suffices. Zero retries is a valid wish, not a missing one.
    const Case cases[] = {
        {"listPageSize 0", [](Overrides& o) { o.listPageSize = 0; }, &QuotaPolicy::listPageSize, 100},
        {"listPageSize 99", [](Overrides& o) { o.listPageSize = 99; }, &QuotaPolicy::listPageSize, 100},
        {"listPageSize -5", [](Overrides& o) { o.listPageSize = -5; }, &QuotaPolicy::listPageSize, 100},
        {"listPageSize 10000", [](Overrides& o) { o.listPageSize = 10000; }, &QuotaPolicy::listPageSize, 500},
        {"listPageSize 250", [](Overrides& o) { o.listPageSize = 250; }, &QuotaPolicy::listPageSize, 250},
        {"detailChunkSize 0", [](Overrides& o) { o.detailChunkSize = 0; }, &QuotaPolicy::detailChunkSize, 1},
        {"detailChunkSize 26", [](Overrides& o) { o.detailChunkSize = 26; }, &QuotaPolicy::detailChunkSize, 25},
        {"detailConcurrency 0", [](Overrides& o) { o.detailConcurrency = 0; }, &QuotaPolicy::detailConcurrency, 1},
        {"detailConcurrency 9", [](Overrides& o) { o.detailConcurrency = 9; }, &QuotaPolicy::detailConcurrency, 4},
        {"batchModifyChunkSize 0", [](Overrides& o) { o.batchModifyChunkSize = 0; }, &QuotaPolicy::batchModifyChunkSize,
         1},
        {"batchModifyChunkSize 1000", [](Overrides& o) { o.batchModifyChunkSize = 1000; },
         &QuotaPolicy::batchModifyChunkSize, 500},
        {"backoffMaxRetries -1", [](Overrides& o) { o.backoffMaxRetries = -1; }, &QuotaPolicy::backoffMaxRetries, 0},
        {"backoffMaxRetries 11", [](Overrides& o) { o.backoffMaxRetries = 11; }, &QuotaPolicy::backoffMaxRetries, 10},
        {"backoffMaxRetries 0", [](Overrides& o) { o.backoffMaxRetries = 0; }, &QuotaPolicy::backoffMaxRetries, 0},
        {"networkMaxRetries -1", [](Overrides& o) { o.networkMaxRetries = -1; }, &QuotaPolicy::networkMaxRetries, 0},
        {"networkMaxRetries 11", [](Overrides& o) { o.networkMaxRetries = 11; }, &QuotaPolicy::networkMaxRetries, 10},
        {"networkMaxRetries 0", [](Overrides& o) { o.networkMaxRetries = 0; }, &QuotaPolicy::networkMaxRetries, 0},
        {"serverErrorMaxRetries -1", [](Overrides& o) { o.serverErrorMaxRetries = -1; },
         &QuotaPolicy::serverErrorMaxRetries, 0},
        {"serverErrorMaxRetries 11", [](Overrides& o) { o.serverErrorMaxRetries = 11; },
         &QuotaPolicy::serverErrorMaxRetries, 10},
        {"serverErrorMaxRetries 0", [](Overrides& o) { o.serverErrorMaxRetries = 0; },
         &QuotaPolicy::serverErrorMaxRetries, 0},
        {"unitsPerSecondBudget 10", [](Overrides& o) { o.unitsPerSecondBudget = 10; },
         &QuotaPolicy::unitsPerSecondBudget, 50},
        {"unitsPerSecondBudget 1000", [](Overrides& o) { o.unitsPerSecondBudget = 1000; },
         &QuotaPolicy::unitsPerSecondBudget, 250},
        {"minInterChunkDelay 0", [](Overrides& o) { o.minInterChunkDelay = 0; }, &QuotaPolicy::minInterChunkDelay,
         0.05},
        {"writeInterChunkDelay 0", [](Overrides& o) { o.writeInterChunkDelay = 0; }, &QuotaPolicy::writeInterChunkDelay,
         0.1},
        {"userActionConnectivityWaitTimeout 0", [](Overrides& o) { o.userActionConnectivityWaitTimeout = 0; },
         &QuotaPolicy::userActionConnectivityWaitTimeout, 1.0},
        {"connectivityWaitTimeout 7200", [](Overrides& o) { o.connectivityWaitTimeout = 7200; },
         &QuotaPolicy::connectivityWaitTimeout, 1800},
        {"backoffMultiplier 0.5", [](Overrides& o) { o.backoffMultiplier = 0.5; }, &QuotaPolicy::backoffMultiplier,
         1.0},
        {"requestTimeout NaN", [](Overrides& o) { o.requestTimeout = nan; }, &QuotaPolicy::requestTimeout, 30},
        {"requestTimeout inf", [](Overrides& o) { o.requestTimeout = infinity; }, &QuotaPolicy::requestTimeout, 30},
        {"requestTimeout -inf", [](Overrides& o) { o.requestTimeout = -infinity; }, &QuotaPolicy::requestTimeout, 30},
        {"backoffCap inf", [](Overrides& o) { o.backoffCap = infinity; }, &QuotaPolicy::backoffCap, 64},
        {"request 100, resource 40", [](Overrides& o) { o.requestTimeout = 100, o.resourceTimeout = 40; },
         &QuotaPolicy::resourceTimeout, 100},
        {"request 100, no resource", [](Overrides& o) { o.requestTimeout = 100; }, &QuotaPolicy::resourceTimeout, 300},
        {"resource 10 below its own bound", [](Overrides& o) { o.resourceTimeout = 10; }, &QuotaPolicy::resourceTimeout,
         30},
    };
    for (const auto& c : cases) {
        // Starting from blank overrides for each row keeps one row's wish from reaching the next.
        Overrides overrides;
        c.wish(overrides);
        EXPECT_EQ(c.field(QuotaPolicy(overrides)), c.expected) << c.name;
    }
}

// Follows the same values through both stages: first the rounded overrides, which may still be far
// out of bounds, then the clamped policy.
TEST(QuotaPolicy, RawValuesRoundIntegersAndLeaveNonFiniteOrMisspelledKeysAbsent) {
    // Halves round away from zero, so 150.5 becomes 151 and -2.5 becomes -3. Magnitudes are
    // limited to 1,000,000,000 on either side, which matters because converting a double such as
    // 1e30 straight to an integer type that cannot hold it is undefined behaviour. Durations are
    // kept as given.
    const Overrides rounded(Overrides::RawValues{{"listPageSize", 150.5},
                                                 {"detailChunkSize", 150.4},
                                                 {"backoffMaxRetries", -2.5},
                                                 {"unitsPerSecondBudget", 1e30},
                                                 {"networkMaxRetries", -1e30},
                                                 {"requestTimeout", 2.0},
                                                 {"backoffBase", 0.25}});
    EXPECT_EQ(rounded.listPageSize, 151);
    EXPECT_EQ(rounded.detailChunkSize, 150);
    EXPECT_EQ(rounded.backoffMaxRetries, -3);
    EXPECT_EQ(rounded.unitsPerSecondBudget, 1'000'000'000);
    EXPECT_EQ(rounded.networkMaxRetries, -1'000'000'000);
    EXPECT_EQ(rounded.requestTimeout, 2.0);
    EXPECT_EQ(rounded.backoffBase, 0.25);
    // A key missing from the dictionary stays absent instead of turning into 0, which the policy
    // would clamp to 1 rather than replace with the default of 2.
    EXPECT_EQ(rounded.detailConcurrency, std::nullopt);

    // The second stage applies the bounds: 150 falls to 25, -3 rises to 0, one billion units fall
    // to 250 and a request timeout of 2.0 s rises to 5.0 s. The values 151 and 0.25 already lie
    // within range and pass unchanged.
    const QuotaPolicy policy(rounded);
    EXPECT_EQ(policy.listPageSize(), 151);
    EXPECT_EQ(policy.detailChunkSize(), 25);
    EXPECT_EQ(policy.backoffMaxRetries(), 0);
    EXPECT_EQ(policy.unitsPerSecondBudget(), 250);
    EXPECT_EQ(policy.networkMaxRetries(), 0);
    EXPECT_EQ(policy.requestTimeout(), 5.0);
    EXPECT_EQ(policy.backoffBase(), 0.25);

    // Shows both limits in a row for one value: 1e30 becomes 1,000,000,000 in the overrides and
    // 500 in the policy.
    const Overrides huge(Overrides::RawValues{{"listPageSize", 1e30}});
    EXPECT_EQ(huge.listPageSize, 1'000'000'000);
    EXPECT_EQ(QuotaPolicy(huge).listPageSize(), 500);
    EXPECT_EQ(Overrides(Overrides::RawValues{{"listPageSize", 150.4}}).listPageSize, 150);

    // Non-finite values are dropped at this stage already, and keys match by exact spelling and
    // case. Unknown keys raise no error, so a misspelled setting has no effect at all.
    const Overrides ignored(Overrides::RawValues{{"detailChunkSize", nan},
                                                 {"requestTimeout", infinity},
                                                 {"ListPageSize", 200},
                                                 {"listpagesize", 200},
                                                 {"somethingElse", 1}});
    EXPECT_EQ(ignored, Overrides());
}

// Giving every key its own number exposes two keys wired to each other's field, which equal values
// would hide.
TEST(QuotaPolicy, EveryRawKeyReachesItsOwnField) {
    Overrides::RawValues raw;
    // The position in this list decides the number a key receives, starting at 1 for listPageSize
    // and ending at 17 for unitsPerSecondBudget. A key added or moved here needs the matching
    // change in the expected overrides below.
    const char* keys[] = {"listPageSize",
                          "detailChunkSize",
                          "detailConcurrency",
                          "minInterChunkDelay",
                          "batchModifyChunkSize",
                          "writeInterChunkDelay",
                          "backoffBase",
                          "backoffMultiplier",
                          "connectivityWaitTimeout",
                          "userActionConnectivityWaitTimeout",
                          "networkMaxRetries",
                          "serverErrorMaxRetries",
                          "backoffCap",
                          "backoffMaxRetries",
                          "requestTimeout",
                          "resourceTimeout",
                          "unitsPerSecondBudget"};
    double value = 1;
    for (const char* key : keys) {
        raw[key] = value++;
    }
    const Overrides o(raw);
    // Many of these numbers lie outside the policy's bounds, such as a page size of 1. That does
    // no harm, because overrides are compared before any clamping.
    const Overrides expected = [] {
        Overrides e;
        e.listPageSize = 1, e.detailChunkSize = 2, e.detailConcurrency = 3, e.minInterChunkDelay = 4;
        e.batchModifyChunkSize = 5, e.writeInterChunkDelay = 6, e.backoffBase = 7, e.backoffMultiplier = 8;
        e.connectivityWaitTimeout = 9, e.userActionConnectivityWaitTimeout = 10, e.networkMaxRetries = 11;
        e.serverErrorMaxRetries = 12, e.backoffCap = 13, e.backoffMaxRetries = 14, e.requestTimeout = 15;
        e.resourceTimeout = 16, e.unitsPerSecondBudget = 17;
        return e;
    }();
    EXPECT_EQ(o, expected);
}

TEST(QuotaPolicy, OverridesEqualityTellsAbsentFromPresentAndNaNEqualsNothing) {
    Overrides absent;
    Overrides present;
    // 64.0 is also the default cap, yet asking for it explicitly is still different from not
    // asking.
    present.backoffCap = 64.0;
    Overrides alsoPresent;
    alsoPresent.backoffCap = 64.0;
    Overrides notANumber;
    notANumber.backoffCap = nan;

    EXPECT_EQ(absent, Overrides());
    EXPECT_NE(absent, present);
    EXPECT_EQ(present, alsoPresent);
    // The NaN is compared as a double inside the optional, so overrides that hold one are not even
    // equal to themselves. Code that detects changes by comparing overrides would see a change
    // every time.
    EXPECT_NE(notANumber, notANumber);
    EXPECT_NE(notANumber, absent);

    // The policy compares numerically: an override equal to a default builds the default policy.
    Overrides zeroPointFive;
    zeroPointFive.minInterChunkDelay = 0.5;
    EXPECT_EQ(QuotaPolicy(zeroPointFive), QuotaPolicy::defaultPolicy());
    Overrides changed;
    // 0.6 lies above the lower bound of 0.05, so it survives clamping and the policies really
    // differ.
    changed.minInterChunkDelay = 0.6;
    EXPECT_NE(QuotaPolicy(changed), QuotaPolicy::defaultPolicy());
}

} // namespace
} // namespace MailboxGateway
