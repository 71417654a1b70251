#include <RuvoUIExtensions/Layout/SizePreferenceKey.hpp>
#include <RuvoUIExtensions/Layout/SizeReading.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Views/Transaction.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::Animation;
using Platform::Views::Binding;
using Platform::Views::Size;
using Platform::Views::Transaction;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

/// A caller's size state that records every write with the animation it was made under.
struct SizeState {
    struct Write {
        Size size;
        std::optional<Animation> animation;
    };
    Size value;
    std::vector<Write> writes{};

    Binding<Size> binding() {
        return {[this] { return value; },
                [this](Size size) {
                    value = size;
                    writes.push_back({size, Transaction::current().animation});
                }};
    }
};

struct DoubleState {
    double value = 0;
    int writes = 0;
    Binding<double> binding() {
        return {[this] { return value; },
                [this](double next) {
                    value = next;
                    ++writes;
                }};
    }
};

class SizeReadingTest : public testing::Test {
protected:
    void TearDown() override { Platform::Concurrency::MainRunLoop::main().runUntilIdle(); }
};

TEST_F(SizeReadingTest, ChangesWithinOnePointOfTheBindingAreIgnored) {
    struct Case {
        Size binding;
        Size measured;
        bool written;
    };
    const Case cases[] = {
        {{100, 50}, {101, 50.5}, false}, {{100, 50}, {101.5, 50}, true},
        {{100, 50}, {99, 49}, false},    {{100, 50}, {100, 48.9}, true},
        {{100, 50}, {98.5, 50}, true},   {{nan, 50}, {100, 50}, true}, // not a number never holds the binding at it
    };
    for (const auto& c : cases) {
        SizeState state{.value = c.binding};
        auto reading = SizeReading::readSize(state.binding());
        reading.appeared({1, 1});
        state.value = c.binding;
        state.writes.clear();
        reading.measured(c.measured);
        EXPECT_EQ(!state.writes.empty(), c.written) << c.measured.width << " x " << c.measured.height;
        if (c.written) {
            EXPECT_EQ(state.value, c.measured);
        }
    }
}

TEST_F(SizeReadingTest, AppearanceWritesTheExactSizeWithoutAnimation) {
    SizeState state{.value = {100, 50}};
    auto reading = SizeReading::readSize(state.binding(), Animation::easeOut(0.2));
    reading.appeared({100.4, 50.2});
    ASSERT_EQ(state.writes.size(), 1u);
    EXPECT_EQ(state.writes[0].size, (Size{100.4, 50.2}));
    EXPECT_FALSE(state.writes[0].animation);
}

TEST_F(SizeReadingTest, AChangeAwayFromTheZeroSizeIsPlainAndTheNextOneAnimated) {
    const auto animation = Animation::easeOut(0.2);
    SizeState state;
    auto reading = SizeReading::readSize(state.binding(), animation);
    reading.appeared({0, 0});
    reading.measured({120, 40});
    reading.measured({160, 40});
    ASSERT_EQ(state.writes.size(), 3u);
    EXPECT_FALSE(state.writes[1].animation) << "away from the zero size";
    EXPECT_EQ(state.writes[2].animation, animation);
    EXPECT_EQ(state.value, (Size{160, 40}));

    // A binding that already holds a size when the view appears: the appearance overwrites it exactly, so the
    // first change starts from a non-zero size and animates.
    SizeState held{.value = {80, 20}};
    auto shown = SizeReading::readSize(held.binding(), animation);
    shown.appeared({90, 20});
    shown.measured({120, 20});
    ASSERT_EQ(held.writes.size(), 2u);
    EXPECT_EQ(held.writes[1].animation, animation);
}

TEST_F(SizeReadingTest, ABindingAtNotANumberIsNotTheZeroSize) {
    const auto animation = Animation::linear(1);
    SizeState state;
    auto reading = SizeReading::readSize(state.binding(), animation);
    reading.appeared({10, 10});
    state.value = {nan, 0};
    reading.measured({50, 50});
    ASSERT_EQ(state.writes.size(), 2u);
    EXPECT_EQ(state.writes[1].animation, animation);

    SizeState plain;
    auto unanimated = SizeReading::readSize(plain.binding());
    unanimated.appeared({10, 10});
    unanimated.measured({50, 50});
    EXPECT_FALSE(plain.writes.back().animation) << "no animation given";
}

TEST_F(SizeReadingTest, OnlyChangesOfTheMeasuredSizeAfterAppearanceReport) {
    std::vector<Size> reported;
    auto reading = SizeReading::readSize([&](Size size) { reported.push_back(size); });
    reading.measured({5, 5});
    EXPECT_TRUE(reported.empty()) << "before appearance";
    reading.appeared({10, 10});
    reading.measured({10, 10});
    reading.measured({10.25, 10});
    reading.measured({10.25, 10});
    reading.disappeared();
    reading.measured({30, 30});
    reading.appeared({40, 40});
    EXPECT_EQ(reported, (std::vector<Size>{{10, 10}, {10.25, 10}, {40, 40}})) << "no tolerance for an action";
}

TEST_F(SizeReadingTest, WidthAndHeightReadersWriteTheirSideAloneBeyondOnePoint) {
    DoubleState width;
    auto widthReading = SizeReading::readWidth(width.binding());
    widthReading.appeared({100, 50});
    EXPECT_EQ(width.value, 100);
    widthReading.measured({100, 300});
    widthReading.measured({101, 10});
    EXPECT_EQ(width.writes, 1) << "height changes and a one-point width change are ignored";
    widthReading.measured({101.5, 10});
    EXPECT_EQ(width.value, 101.5);

    DoubleState height{.value = 50};
    auto heightReading = SizeReading::readHeight(height.binding());
    heightReading.appeared({100, 50.5});
    heightReading.measured({400, 50.5});
    heightReading.measured({400, 52});
    EXPECT_EQ(height.writes, 1);
    EXPECT_EQ(height.value, 52);
}

TEST_F(SizeReadingTest, BiggestSizeReportsGrowthInBothDirectionsOverThePrecedingSize) {
    struct Case {
        Size to;
        bool reported;
    };
    const Case steps[] = {
        {{150, 100}, false}, // from 100 x 100: one side only
        {{152, 102}, true},  // both beyond one point over 150 x 100
        {{50, 50}, false},   // shrinking
        {{52, 52}, true},    // against the preceding 50 x 50, not the largest
        {{53, 53}, false},   // exactly one point
    };
    std::vector<Size> reported;
    auto reading = SizeReading::readBiggestSize([&](Size size) { reported.push_back(size); });
    reading.appeared({100, 100});
    std::vector<Size> expected{{100, 100}};
    for (const auto& step : steps) {
        reading.measured(step.to);
        if (step.reported) {
            expected.push_back(step.to);
        }
    }
    EXPECT_EQ(reported, expected);

    std::vector<Size> direct;
    auto fresh = SizeReading::readBiggestSize([&](Size size) { direct.push_back(size); });
    fresh.appeared({100, 100});
    fresh.measured({102, 102});
    EXPECT_EQ(direct, (std::vector<Size>{{100, 100}, {102, 102}}));
}

TEST_F(SizeReadingTest, PreferenceKeyStartsAtZeroAndTheLastWriterWins) {
    EXPECT_EQ(SizePreferenceKey::defaultValue, (Size{0, 0}));
    Size value{10, 20};
    SizePreferenceKey::reduce(value, [] { return Size{3, 4}; });
    EXPECT_EQ(value, (Size{3, 4}));
}

} // namespace
} // namespace RuvoUIExtensions
