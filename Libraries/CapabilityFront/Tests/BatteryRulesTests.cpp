/*
 * Checks the share arithmetic of BatteryShares and the decision order of BatteryOfferRule
 * directly, with no handler or port involved. The two large tests are tables: a case holds its
 * inputs and the full expected result, and its description is printed on failure while the loop
 * goes on. compute turns energies into whole percents, and classify takes such a percent with one
 * app's signals, a fixed now and an optional window in minutes. Neighbouring cases sit on either
 * side of the limits, so a limit that moves breaks a named case.
 */
#include <CapabilityFront/System/BatteryOfferRule.hpp>
#include <CapabilityFront/System/BatteryShares.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Date;
using Action = AgentAbilitiesCore::ResultSchemaV2::Battery::App::Action;
using Reason = AgentAbilitiesCore::ResultSchemaV2::Battery::App::Reason;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double dayLength = 86'400;
const Date now(800'000'000);

EnergyConsumerSignals app(std::string name, double energy) {
    // The braces are evaluated left to right, so bundleID is built from name before name is moved
    // out. The other fields keep their defaults until a case sets them.
    return {.bundleID = "com.example." + name, .name = std::move(name), .energy = energy};
}

std::vector<EnergyConsumerSignals> apps(std::vector<std::pair<std::string, double>> energies) {
    std::vector<EnergyConsumerSignals> list;
    for (auto& [name, energy] : energies) {
        list.push_back(app(std::move(name), energy));
    }
    return list;
}

/// The listed apps as (name, percent), in order.
std::vector<std::pair<std::string, std::int64_t>> listed(const BatteryShares::Shares& shares) {
    std::vector<std::pair<std::string, std::int64_t>> names;
    for (const auto& entry : shares.listed) {
        names.emplace_back(entry.consumer.name, entry.percent);
    }
    return names;
}

// App percents are taken of the apps' energy alone, the system percent of apps plus system. With a
// at 50, b at 25 and system 25, the apps get 50/75 = 67 and 25/75 = 33, but the system gets 25/100
// = 25.
TEST(BatterySharesTests, NamesSortsAndRoundsTheShares) {
    struct Case {
        const char* description;
        std::vector<EnergyConsumerSignals> apps;
        std::optional<double> systemEnergy;
        std::vector<std::pair<std::string, std::int64_t>> listed;
        // Percent of the app energy left to apps that are not listed. Figures are rounded one by
        // one and can pass 100 together: of 200, small with 1 is 0.5 % and becomes 1 here, while
        // large with 199 is 99.5 % and becomes 100.
        std::int64_t otherPercent;
        // Empty when no system energy was given, but 0 when one was given that is negative or not
        // finite. The optional comparison keeps the two apart.
        std::optional<std::int64_t> systemPercent;
    };
    // Eleven apps at 9 and one at 1 add up to 100, so energy equals percent. Ten names fit the
    // list; the 9 of k and the 1 of l make 10 for the others.
    std::vector<EnergyConsumerSignals> elevenAndOne;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}) {
        elevenAndOne.push_back(app(name, 9));
    }
    elevenAndOne.push_back(app("l", 1));
    const std::vector<std::pair<std::string, std::int64_t>> firstTen{{"a", 9}, {"b", 9}, {"c", 9}, {"d", 9}, {"e", 9},
                                                                     {"f", 9}, {"g", 9}, {"h", 9}, {"i", 9}, {"j", 9}};
    // In the name case e plus U+0301 composes to U+00E9, which sorts after f (U+0066), whereas the
    // bare e (U+0065) would come before it. In the overflow cases two apps at 1.7e308 add up to
    // infinity and count as no app energy, yet 1.5e308 for one app and the same for the system
    // still give 50, although their plain sum overflows too.
    const Case cases[] = {
        {"no apps, no system energy", {}, std::nullopt, {}, 0, std::nullopt},
        {"no apps, positive system energy", {}, 5.0, {}, 0, 100},
        {"zero energy only, zero system energy", apps({{"a", 0}, {"b", 0}}), 0.0, {}, 0, 0},
        {"zero energy only, negative system energy", apps({{"a", 0}}), -3.0, {}, 0, 0},
        {"half a percent is unnamed but rounds up the rest",
         apps({{"small", 1}, {"large", 199}}),
         std::nullopt,
         {{"large", 100}},
         1,
         std::nullopt},
        {"2.5 rounds to 3 and 97.5 to 98",
         apps({{"b", 5}, {"a", 195}}),
         std::nullopt,
         {{"a", 98}, {"b", 3}},
         0,
         std::nullopt},
        {"ten listed, the eleventh and the small one are other", elevenAndOne, std::nullopt, firstTen, 10,
         std::nullopt},
        {"equal energy by name: scalars after composition, case-sensitive",
         apps({{"f", 1}, {"e\u0301", 1}, {"a", 1}, {"B", 1}}),
         std::nullopt,
         {{"B", 25}, {"a", 25}, {"f", 25}, {"e\u0301", 25}},
         0,
         std::nullopt},
        {"system share of all energy", apps({{"a", 50}, {"b", 25}}), 25.0, {{"a", 67}, {"b", 33}}, 0, 25},
        {"negative system energy counts as none", apps({{"a", 50}}), -10.0, {{"a", 100}}, 0, 0},
        {"zero and negative energy are left out",
         apps({{"a", 3}, {"b", 0}, {"c", -4}}),
         std::nullopt,
         {{"a", 100}},
         0,
         std::nullopt},
        {"non-finite energies are dropped",
         apps({{"a", notANumber}, {"b", infinity}, {"c", -infinity}, {"d", 2}}),
         std::nullopt,
         {{"d", 100}},
         0,
         std::nullopt},
        {"a non-finite system energy counts as 0", apps({{"a", 2}}), notANumber, {{"a", 100}}, 0, 0},
        {"an infinite system energy counts as 0", apps({{"a", 2}}), infinity, {{"a", 100}}, 0, 0},
        {"an app total that overflows counts as no app energy",
         apps({{"a", 1.7e308}, {"b", 1.7e308}}),
         1.0,
         {},
         0,
         100},
        {"finite figures whose sum overflows still share", apps({{"a", 1.5e308}}), 1.5e308, {{"a", 100}}, 0, 50},
    };
    for (const auto& c : cases) {
        const auto shares = BatteryShares::compute(c.apps, c.systemEnergy);
        EXPECT_EQ(listed(shares), c.listed) << c.description;
        EXPECT_EQ(shares.otherPercent, c.otherPercent) << c.description;
        EXPECT_EQ(shares.systemPercent, c.systemPercent) << c.description;
    }
}

// The twins tie on energy and name and are expected in input order. Each has 4 of 8, hence 50, and
// comparing whole Listed values also covers the changed bundleID and foregroundMinutes.
TEST(BatterySharesTests, KeepsTheAppAsReadAndEqualAppsInTheirOrder) {
    auto first = app("Twin", 4);
    first.bundleID = "com.example.first";
    first.foregroundMinutes = 12;
    auto second = app("Twin", 4);
    second.bundleID = "com.example.second";
    const auto shares = BatteryShares::compute({first, second}, std::nullopt);
    ASSERT_EQ(shares.listed.size(), 2u);
    EXPECT_EQ(shares.listed[0], (BatteryShares::Listed{first, 50}));
    EXPECT_EQ(shares.listed[1], (BatteryShares::Listed{second, 50}));
}

TEST(BatterySharesTests, RoundsHalvesAwayFromZero) {
    // 2.5 tells this rounding from half-to-even, which would give 2, and 0.5 would likewise give
    // 0.
    for (const auto& [value, rounded] :
         std::vector<std::pair<double, std::int64_t>>{{0.5, 1}, {2.5, 3}, {99.5, 100}, {0.49, 0}, {1.5, 2}}) {
        EXPECT_EQ(BatteryShares::roundedPercent(value), rounded) << value;
    }
}

// An earlier rule hides the later ones: an Apple app gets no offer even at 80 % with a 90-minute
// hold, and unused beats a 60-minute hold. A low share is looked at before background work, so 4 %
// while running is minor, but a long hold with unknown use beats the low share.
TEST(BatteryOfferRuleTests, TheFirstRuleThatAppliesDecides) {
    struct Case {
        const char* description;
        EnergyConsumerSignals app;
        std::int64_t share;
        // The window behind the foreground minutes. Below 30, negative values included, the
        // minutes are ignored and use is unknown; left empty, they are taken as given.
        std::optional<std::int64_t> windowMinutes;
        BatteryOfferRule::Classification expected;
    };
    const auto base = app("Worker", 10);
    // Copies base for each case, so a change made in one does not reach the next. base has no
    // foregroundMinutes, which is why an app left as it is counts as unknown use.
    auto with = [&](auto change) {
        auto signals = base;
        change(signals);
        return signals;
    };
    const Case cases[] = {
        {"Apple's app, largest share, frontmost",
         with([](auto& a) {
             a.isApple = true;
             a.isFrontmost = true;
             a.wakeHoldMinutes = 90;
         }),
         80,
         std::nullopt,
         {Action::none, Reason::notTheUsers}},
        {"the host's own app",
         with([](auto& a) { a.isOwn = true; }),
         40,
         std::nullopt,
         {Action::none, Reason::notTheUsers}},
        {"no bundle identifier",
         with([](auto& a) { a.bundleID.clear(); }),
         40,
         std::nullopt,
         {Action::none, Reason::notTheUsers}},
        {"frontmost with no foreground minutes",
         with([](auto& a) { a.isFrontmost = true; }),
         40,
         std::nullopt,
         {Action::none, Reason::inUse}},
        {"ten minutes in front",
         with([](auto& a) { a.foregroundMinutes = 10; }),
         40,
         std::nullopt,
         {Action::none, Reason::inUse}},
        {"a 20-minute window distrusts 50 foreground minutes",
         with([](auto& a) { a.foregroundMinutes = 50; }),
         40,
         20,
         {Action::none, Reason::unknownUse}},
        {"a 30-minute window trusts them",
         with([](auto& a) { a.foregroundMinutes = 50; }),
         40,
         30,
         {Action::none, Reason::inUse}},
        {"a negative window distrusts them",
         with([](auto& a) { a.foregroundMinutes = 50; }),
         40,
         -5,
         {Action::none, Reason::unknownUse}},
        {"a short window with a long hold, not running",
         with([](auto& a) {
             // In a window of 20 these 3 minutes do not count, and with unknown use a long hold is
             // enough for quit even if the app is not running. With known use the hold needs a
             // running app, as the two cases with 7 minutes show.
             a.foregroundMinutes = 3;
             a.wakeHoldMinutes = 45;
         }),
         12,
         20,
         {Action::quit, Reason::keepsMacAwake}},
        {"4 % with a 45-minute hold and unknown use, not running",
         with([](auto& a) { a.wakeHoldMinutes = 45; }),
         4,
         std::nullopt,
         {Action::quit, Reason::keepsMacAwake}},
        {"4 % with a 29-minute hold",
         with([](auto& a) { a.wakeHoldMinutes = 29; }),
         4,
         std::nullopt,
         {Action::none, Reason::minor}},
        {"4 % and running in the background",
         with([](auto& a) {
             a.foregroundMinutes = 0;
             a.isRunning = true;
         }),
         4,
         std::nullopt,
         {Action::none, Reason::minor}},
        {"unknown use without a long hold, running",
         with([](auto& a) { a.isRunning = true; }),
         12,
         std::nullopt,
         {Action::none, Reason::unknownUse}},
        {"barely used, opened 200 days ago, running",
         with([](auto& a) {
             a.foregroundMinutes = 4;
             a.lastOpened = now.addingTimeInterval(-200 * dayLength);
             a.isRunning = true;
         }),
         12,
         std::nullopt,
         {Action::uninstall, Reason::unused}},
        {"barely used, opened 200 days ago, not running",
         with([](auto& a) {
             a.foregroundMinutes = 4;
             a.lastOpened = now.addingTimeInterval(-200 * dayLength);
         }),
         12,
         std::nullopt,
         {Action::uninstall, Reason::unused}},
        {"opened exactly 182 days ago",
         with([](auto& a) {
             a.foregroundMinutes = 4;
             // The limit is inclusive: exactly 182 days is unused, while one second less, two
             // cases below, falls through to the background check.
             a.lastOpened = now.addingTimeInterval(-182 * dayLength);
         }),
         12,
         std::nullopt,
         {Action::uninstall, Reason::unused}},
        {"unused outranks a long hold",
         with([](auto& a) {
             a.foregroundMinutes = 0;
             a.lastOpened = now.addingTimeInterval(-300 * dayLength);
             a.wakeHoldMinutes = 60;
             a.isRunning = true;
         }),
         12,
         std::nullopt,
         {Action::uninstall, Reason::unused}},
        {"opened a second short of 182 days ago, running",
         with([](auto& a) {
             a.foregroundMinutes = 4;
             a.lastOpened = now.addingTimeInterval(-182 * dayLength + 1);
             a.isRunning = true;
         }),
         12,
         std::nullopt,
         {Action::quit, Reason::worksInBackground}},
        {"barely used, opened recently, running",
         with([](auto& a) {
             a.foregroundMinutes = 4;
             a.lastOpened = now.addingTimeInterval(-2 * dayLength);
             a.isRunning = true;
         }),
         12,
         std::nullopt,
         {Action::quit, Reason::worksInBackground}},
        {"barely used, opened recently, not running",
         with([](auto& a) {
             a.foregroundMinutes = 4;
             a.lastOpened = now.addingTimeInterval(-2 * dayLength);
         }),
         12,
         std::nullopt,
         {Action::none, Reason::noSignal}},
        {"barely used, never known opened, running",
         with([](auto& a) {
             a.foregroundMinutes = 4;
             // lastOpened stays empty, and an unknown date is not read as a long time ago: the
             // offer is quit, not uninstall.
             a.isRunning = true;
         }),
         12,
         std::nullopt,
         {Action::quit, Reason::worksInBackground}},
        {"a long hold while running",
         with([](auto& a) {
             a.foregroundMinutes = 7;
             a.wakeHoldMinutes = 30;
             a.isRunning = true;
         }),
         12,
         std::nullopt,
         {Action::quit, Reason::keepsMacAwake}},
        {"a long hold, not running",
         with([](auto& a) {
             a.foregroundMinutes = 7;
             a.wakeHoldMinutes = 30;
         }),
         12,
         std::nullopt,
         {Action::none, Reason::noSignal}},
        {"5 minutes in front, running",
         with([](auto& a) {
             // Barely used ends at 5 minutes, so this running app gets no offer although one with
             // 4 minutes does. From 10 minutes on an app counts as in use.
             a.foregroundMinutes = 5;
             a.isRunning = true;
         }),
         5,
         std::nullopt,
         {Action::none, Reason::noSignal}},
        {"9 minutes in front, running",
         with([](auto& a) {
             a.foregroundMinutes = 9;
             a.isRunning = true;
         }),
         30,
         std::nullopt,
         {Action::none, Reason::noSignal}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BatteryOfferRule::classify(c.app, c.share, now, c.windowMinutes), c.expected) << c.description;
    }
}

} // namespace
