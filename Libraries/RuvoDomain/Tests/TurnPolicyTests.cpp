/*
 * Checks the value rules of TurnPolicy: which constructor arguments it changes, what the standard
 * policy holds, which differences equality notices and that the standard policy has one address. A
 * local helper builds policies with both card flags on, so the normalising test varies only the
 * numbers and limits. The tests share no state except the object behind TurnPolicy::standard(),
 * which the last one requests from eight threads.
 */
#include <RuvoDomain/Turn/TurnPolicy.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

using namespace RuvoDomain;
using Platform::Concurrency::Duration;

namespace {

// Only the step count is required. An absent optional goes on to the constructor as nullopt, so a
// test names just the argument it is about.
TurnPolicy policy(std::int64_t maxSteps, std::optional<Duration> modelTimeLimit = std::nullopt,
                  std::optional<std::int64_t> tokenBudget = std::nullopt,
                  std::optional<Duration> readOnlyToolTimeLimit = std::nullopt) {
    return TurnPolicy(maxSteps, modelTimeLimit, tokenBudget, readOnlyToolTimeLimit, true, true);
}

// Steps are raised to at least 1, while a limit or budget of zero or less becomes absent instead
// of being raised: -5 steps give 1, but a budget of -1 gives none.
TEST(TurnPolicy, NormalisesStepsLimitsAndBudget) {
    struct Case {
        std::int64_t steps;
        std::int64_t expectedSteps;
    };
    // INT64_MIN is in the list because negating it or subtracting from it would overflow.
    for (const auto& c : {Case{0, 1}, Case{-5, 1}, Case{INT64_MIN, 1}, Case{1, 1}, Case{33, 33}}) {
        EXPECT_EQ(policy(c.steps).maxSteps(), c.expectedSteps) << c.steps;
    }

    struct LimitCase {
        std::optional<Duration> given;
        std::optional<Duration> expected;
    };
    // One attosecond on either side of zero pins the boundary: -1 is dropped and +1 is kept
    // exactly.
    const LimitCase limits[] = {
        {Duration::zero(), std::nullopt},
        {Duration::seconds(std::int64_t{-1}), std::nullopt},
        {Duration::attoseconds(-1), std::nullopt},
        {Duration::attoseconds(1), Duration::attoseconds(1)},
        {Duration::seconds(std::int64_t{600}), Duration::seconds(std::int64_t{600})},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : limits) {
        // The same limit goes in as model limit and as read-only tool limit, so one table covers
        // both.
        const auto p = policy(1, c.given, std::nullopt, c.given);
        EXPECT_EQ(p.modelTimeLimit(), c.expected);
        EXPECT_EQ(p.readOnlyToolTimeLimit(), c.expected);
    }

    struct BudgetCase {
        std::optional<std::int64_t> given;
        std::optional<std::int64_t> expected;
    };
    for (const auto& c : {BudgetCase{0, std::nullopt}, BudgetCase{-1, std::nullopt}, BudgetCase{1, 1},
                          BudgetCase{std::nullopt, std::nullopt}}) {
        EXPECT_EQ(policy(1, std::nullopt, c.given).tokenBudget(), c.expected);
    }
}

TEST(TurnPolicy, StandardHoldsTheBuiltInValues) {
    const auto& standard = TurnPolicy::standard();
    EXPECT_EQ(standard.maxSteps(), 32);
    EXPECT_EQ(standard.modelTimeLimit(), Duration::seconds(std::int64_t{600}));
    EXPECT_EQ(standard.tokenBudget(), std::nullopt);
    EXPECT_EQ(standard.readOnlyToolTimeLimit(), Duration::seconds(std::int64_t{300}));
    EXPECT_TRUE(standard.holdsCardForText());
    EXPECT_TRUE(standard.holdsCardForSelection());
    // Passing the getters' values back through the constructor gives an equal policy only if
    // normalising leaves the standard values as they are.
    EXPECT_EQ(TurnPolicy(standard.maxSteps(), standard.modelTimeLimit(), standard.tokenBudget(),
                         standard.readOnlyToolTimeLimit(), standard.holdsCardForText(),
                         standard.holdsCardForSelection()),
              standard);
}

// Each unequal case changes one constructor argument of the base, so a field missing from the
// comparison makes its own line fail.
TEST(TurnPolicy, EqualityComparesEveryField) {
    const auto base = TurnPolicy(4, Duration::seconds(std::int64_t{5}), std::nullopt, std::nullopt, true, true);
    EXPECT_EQ(base, TurnPolicy(4, Duration::seconds(std::int64_t{5}), std::nullopt, std::nullopt, true, true));
    EXPECT_NE(base, TurnPolicy(4, Duration::seconds(std::int64_t{5}), std::nullopt, std::nullopt, true, false));
    EXPECT_NE(base, TurnPolicy(4, Duration::seconds(std::int64_t{5}), std::nullopt, std::nullopt, false, true));
    EXPECT_NE(base, TurnPolicy(4, Duration::seconds(std::int64_t{5}), 1, std::nullopt, true, true));
    // A comparison through seconds as a double would miss this: 5 s plus one attosecond rounds
    // back to 5.0.
    EXPECT_NE(base, TurnPolicy(4, Duration::seconds(std::int64_t{5}) + Duration::attoseconds(1), std::nullopt,
                               std::nullopt, true, true));
    EXPECT_NE(base, TurnPolicy(4, Duration::seconds(std::int64_t{5}), std::nullopt, Duration::seconds(std::int64_t{5}),
                               true, true));
    EXPECT_NE(base, TurnPolicy(5, Duration::seconds(std::int64_t{5}), std::nullopt, std::nullopt, true, true));
}

TEST(TurnPolicy, StandardIsOneValueUnderConcurrentFirstUse) {
    // The vector gets its full size before the threads start, so the captured references stay
    // valid and each thread writes its own slot.
    std::vector<const TurnPolicy*> seen(8);
    {
        // A jthread joins when destroyed, so leaving this scope guarantees that the slots are
        // written before the loop below reads them.
        std::vector<std::jthread> threads;
        for (auto& slot : seen) {
            threads.emplace_back([&slot] { slot = &TurnPolicy::standard(); });
        }
    }
    // Compares addresses, not values: two equal copies would fail.
    for (const auto* p : seen) {
        EXPECT_EQ(p, seen.front());
    }
}

} // namespace
