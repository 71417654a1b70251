#include <PowerUseService/History/ChargeHistory.hpp>
#include <PowerUseService/History/EnergyHistory.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace PowerUseService {
namespace {

using Platform::Foundation::Date;
using UnavailableReason = EnergyHistory::UnavailableReason;

const Date noon = Date::fromTimeIntervalSince1970(1'700'000'000);

TEST(EnergyWindowTests, KeepsItsStartAtOrBeforeItsEnd) {
    struct Case {
        const char* name;
        EnergyWindow window;
        Date start;
        double duration;
    };
    const Case cases[] = {
        {"in order", EnergyWindow(noon.addingTimeInterval(-60), noon), noon.addingTimeInterval(-60), 60},
        {"end before start", EnergyWindow(noon, noon.addingTimeInterval(-60)), noon.addingTimeInterval(-60), 0},
        {"24 hours", EnergyWindow(24, noon), noon.addingTimeInterval(-24 * 3600.0), 24 * 3600.0},
        {"0 hours", EnergyWindow(0, noon), noon, 0},
        {"-5 hours", EnergyWindow(-5, noon), noon, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.window.start(), c.start) << c.name;
        EXPECT_EQ(c.window.duration(), c.duration) << c.name;
    }
    EXPECT_EQ(EnergyWindow(noon, noon.addingTimeInterval(-60)).end(), noon.addingTimeInterval(-60));
}

TEST(UnavailableReasonTests, RawValuesAreExactAndListedInOrder) {
    using Platform::Foundation::fromRawValue;
    using Platform::Foundation::rawValue;
    constexpr auto all = EnergyHistory::allUnavailableReasons();
    const std::string_view raws[] = {"sandbox",       "file_missing",   "access_denied", "unreadable",
                                     "table_missing", "column_missing", "timed_out"};
    ASSERT_EQ(all.size(), std::size(raws));
    for (std::size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(rawValue(all[index]), raws[index]);
        EXPECT_EQ(fromRawValue<UnavailableReason>(raws[index]), all[index]);
    }
    EXPECT_EQ(all.front(), UnavailableReason::sandbox);
    EXPECT_EQ(all.back(), UnavailableReason::timedOut);
    EXPECT_EQ(fromRawValue<UnavailableReason>("Timed_Out"), std::nullopt);
    EXPECT_EQ(fromRawValue<UnavailableReason>("timedOut"), std::nullopt);
}

TEST(EnergyRecordsTests, EqualityTellsAbsentFromZeroAndOngoingFollowsTheEnd) {
    EXPECT_NE((EnergyConsumer{"com.a", 5, std::nullopt}), (EnergyConsumer{"com.a", 5, 0.0}));
    EXPECT_EQ((EnergyConsumer{"com.a", 5, 0.0}), (EnergyConsumer{"com.a", 5, 0.0}));

    EXPECT_TRUE((OnBatteryStretch{noon, std::nullopt, 80, 20, false}).isOngoing());
    EXPECT_FALSE((OnBatteryStretch{noon, noon, std::nullopt, std::nullopt, true}).isOngoing());

    EXPECT_NE(EnergyHistory::unavailable(UnavailableReason::timedOut),
              EnergyHistory::unavailable(UnavailableReason::unreadable));
    EXPECT_NE(ChargeHistory::notFound(), ChargeHistory::unavailable(UnavailableReason::unreadable));
    EXPECT_EQ(ChargeHistory::notFound(), ChargeHistory::notFound());
}

} // namespace
} // namespace PowerUseService
