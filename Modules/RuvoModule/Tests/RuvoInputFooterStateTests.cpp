#include <RuvoModule/Input/RuvoInputFooterState.hpp>
#include <RuvoModule/Input/RuvoInputMotion.hpp>

#include <gtest/gtest.h>

namespace RuvoModule {
namespace {

using State = RuvoInputFooterState;
using Value = State::Value;
using Curve = State::Timing::Curve;

TEST(RuvoInputFooterState, StartsSettledForEitherSideWithoutAnySwitch) {
    struct Case {
        bool showsDisclaimer;
        double tipsOpacity;
        double tipsOffset;
        double disclaimerOpacity;
    };
    for (const auto& c : {Case{false, 1, 0, 0}, Case{true, 0, 8, 1}}) {
        const State state(c.showsDisclaimer);
        EXPECT_EQ(state.tipsOpacity(), c.tipsOpacity);
        EXPECT_EQ(state.tipsOffset(), c.tipsOffset);
        EXPECT_EQ(state.disclaimerOpacity(), c.disclaimerOpacity);
        EXPECT_EQ(state.disclaimerSwitches(), 0);
    }
}

TEST(RuvoInputFooterState, TheSwitchesAnimateAsDrawnAndTheTipsDropOnlyAfterTheLatestFadeOut) {
    State state(false);
    const auto toDisclaimer = state.setShowsDisclaimer(true, false);
    ASSERT_EQ(toDisclaimer.number, 1);
    EXPECT_EQ(toDisclaimer.changes,
              (std::vector<State::Change>{{Value::tipsOpacity, 0, State::Timing{Curve::easeOut, 0.12}},
                                          {Value::tipsOffset, -4, State::Timing{Curve::easeOut, 0.12}},
                                          {Value::disclaimerOpacity, 1, State::Timing{Curve::easeOut, 0.12, 0.04}}}));
    EXPECT_TRUE(state.setShowsDisclaimer(true, false).changes.empty());

    const auto jump = state.tipsFadeOutCompleted(1);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->target, 8);
    EXPECT_EQ(jump->timing, std::nullopt);

    const auto toTips = state.setShowsDisclaimer(false, false);
    EXPECT_EQ(toTips.number, std::nullopt);
    EXPECT_EQ(toTips.changes,
              (std::vector<State::Change>{{Value::disclaimerOpacity, 0, State::Timing{Curve::easeOut, 0.12}},
                                          {Value::tipsOpacity, 1, State::Timing{Curve::easeOut, 0.14, 0.06}},
                                          {Value::tipsOffset, 0, State::Timing{Curve::settle, 0.2, 0.06}}}));
    EXPECT_EQ(state.disclaimerSwitches(), 1);
}

TEST(RuvoInputFooterState, ASwitchBackBeforeTheFadeOutEndsKeepsTheTipsFromJumping) {
    State state(false);
    const auto first = state.setShowsDisclaimer(true, false);
    (void)state.setShowsDisclaimer(false, false);
    EXPECT_EQ(state.tipsFadeOutCompleted(*first.number), std::nullopt);
    EXPECT_EQ(state.tipsOffset(), 0);

    // Two switches to the disclaimer: only the latest one's completion moves the tips.
    const auto second = state.setShowsDisclaimer(true, false);
    EXPECT_EQ(state.tipsFadeOutCompleted(*first.number), std::nullopt);
    EXPECT_EQ(state.tipsOffset(), -4);
    EXPECT_TRUE(state.tipsFadeOutCompleted(*second.number));
    EXPECT_EQ(state.tipsOffset(), 8);
}

TEST(RuvoInputFooterState, ReduceMotionChangesEverythingAtOnceAndNeverMovesTheTips) {
    State state(false);
    for (const bool shows : {true, false, true}) {
        for (const auto& change : state.setShowsDisclaimer(shows, true).changes) {
            EXPECT_EQ(change.timing, std::nullopt);
        }
        EXPECT_EQ(state.drawnTipsOffset(true), 0);
    }
    EXPECT_EQ(state.tipsOffset(), -4);
    EXPECT_EQ(RuvoInputMotion::fade(), Platform::Views::Animation::easeOut(0.12));
}

} // namespace
} // namespace RuvoModule
