#include <ScreenWipeMode/Common/Sources/Sweep/SweepStageTimeline.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace {

using namespace ScreenWipeMode;
using Platform::Views::Point;
using Layer = SweepStageLayer;
using Property = SweepStageProperty;
using Fill = SweepFillMode;

const SweepAnimationSpec& timelineSpec() {
    return SweepAnimationSpec::defaultValue();
}

void expectNearPoint(Point actual, Point expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(SweepStageTimeline, AddsTheTableOfAnimationsInOrder) {
    const auto& s = timelineSpec();
    enum Easing { standard, travel };
    const struct Row {
        Layer layer;
        Property property;
        SweepPhase phase;
        Easing easing;
        Fill fill;
        bool removed;
    } table[] = {
        {Layer::root, Property::backgroundColor, s.groundDarkening, standard, Fill::backwards, true},
        {Layer::bottomWiperAnchor, Property::position, s.wiperOutbound, travel, Fill::both, false},
        {Layer::bottomWiperAnchor, Property::position, s.wiperReturn, travel, Fill::forwards, false},
        {Layer::reveal, Property::position, s.wiperOutbound, travel, Fill::backwards, true},
        {Layer::reveal, Property::rotationZ, s.wiperOutbound, standard, Fill::backwards, true},
        {Layer::bottomWiperImage, Property::rotationZ, s.wiperOutbound, standard, Fill::both, false},
        {Layer::bottomWiperImage, Property::rotationZ, s.wiperReturn, standard, Fill::forwards, false},
        {Layer::bottomWiperAnchor, Property::opacity, s.wiperAppear, standard, Fill::both, false},
        {Layer::bottomWiperAnchor, Property::opacity, s.wiperFadeOut, standard, Fill::forwards, false},
        {Layer::topWiperImage, Property::rotationZ, s.wiperOutbound, standard, Fill::both, false},
        {Layer::topWiperImage, Property::rotationZ, s.wiperReturn, standard, Fill::forwards, false},
        {Layer::topWiperAnchor, Property::opacity, s.wiperAppear, standard, Fill::both, false},
        {Layer::topWiperAnchor, Property::opacity, s.wiperFadeOut, standard, Fill::forwards, false},
        {Layer::textMask, Property::position, s.wiperReturn, travel, Fill::backwards, true},
        {Layer::textMask, Property::rotationZ, s.wiperReturn, standard, Fill::backwards, true},
    };
    const SweepStageGeometry geometry(s, 1440, 900);
    const SweepStageTimeline without(s, geometry, 100, std::nullopt);
    const SweepStageTimeline with(s, geometry, 100, Point{400, 300});
    ASSERT_EQ(without.animations().size(), 13u);
    ASSERT_EQ(with.animations().size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const auto& row = table[i];
        const auto& animation = with.animations()[i];
        EXPECT_EQ(animation.layer, row.layer);
        EXPECT_EQ(animation.property, row.property);
        EXPECT_EQ(animation.phase, row.phase);
        EXPECT_EQ(animation.easing, row.easing == standard ? s.standardEasing : s.wiperTravelEasing);
        EXPECT_EQ(animation.fill, row.fill);
        EXPECT_EQ(animation.removedOnCompletion, row.removed);
        EXPECT_DOUBLE_EQ(animation.begin, 100 + row.phase.start);
        EXPECT_EQ(animation.duration, row.phase.duration);
        if (i < 13) {
            EXPECT_EQ(without.animations()[i], animation);
        }
    }
    EXPECT_FALSE(without.modelState().textMaskPosition);
}

TEST(SweepStageTimeline, ValuesComeFromTheSpecMappedAndNegated) {
    const auto& s = timelineSpec();
    const SweepStageGeometry geometry(s, 2560, 1440);
    const Point textOrigin{1000, 600};
    const SweepStageTimeline timeline(s, geometry, 0, textOrigin);
    const auto& a = timeline.animations();
    EXPECT_EQ(std::get<SweepColorValues>(a[0].values), (SweepColorValues{s.groundStartColor, s.groundEndColor}));

    const auto& outbound = std::get<SweepKeyframeValues>(a[1].values);
    ASSERT_EQ(outbound.values.size(), 201u);
    EXPECT_EQ(outbound.keyTimes, SweepStageGeometry::keyTimes(201));
    expectNearPoint(outbound.values.front(), geometry.map(s.bottomWiperTravel.start));
    expectNearPoint(outbound.values.back(), geometry.map({237.026, 342.5}), 1e-6);
    const auto& back = std::get<SweepKeyframeValues>(a[2].values);
    expectNearPoint(back.values.front(), geometry.map({237.026, 342.5}));
    expectNearPoint(back.values.back(), geometry.map(s.bottomWiperTravel.start), 1e-6);

    const auto& reveal = std::get<SweepKeyframeValues>(a[3].values);
    expectNearPoint(reveal.values.front(), geometry.map(s.reveal.travelStart));
    expectNearPoint(reveal.values.back(), geometry.map(s.reveal.travelEnd), 1e-6);

    const double rad = std::numbers::pi / 180;
    const SweepScalarValues scalars[] = {{17.73 * rad, -19.87 * rad},
                                         {0, -35 * rad},
                                         {-35 * rad, 0},
                                         {0, 1},
                                         {1, 0},
                                         {0, -120 * rad},
                                         {-120 * rad, 0},
                                         {0, 1},
                                         {1, 0}};
    for (std::size_t i = 4; i < 13; ++i) {
        const auto& values = std::get<SweepScalarValues>(a[i].values);
        EXPECT_NEAR(values.from, scalars[i - 4].from, 1e-12) << i;
        EXPECT_NEAR(values.to, scalars[i - 4].to, 1e-12) << i;
    }

    const auto& mask = std::get<SweepKeyframeValues>(a[13].values);
    const auto end = geometry.map(s.reveal.travelEnd);
    const auto start = geometry.map(s.reveal.travelStart);
    expectNearPoint(mask.values.front(), {end.x - 1000, end.y - 600});
    expectNearPoint(mask.values.back(), {start.x - 1000, start.y - 600}, 1e-6);
    const auto& maskTurn = std::get<SweepScalarValues>(a[14].values);
    EXPECT_NEAR(maskTurn.from, -19.87 * rad, 1e-12);
    EXPECT_NEAR(maskTurn.to, 17.73 * rad, 1e-12);
    expectNearPoint(*timeline.modelState().textMaskPosition, {start.x - 1000, start.y - 600});
}

TEST(SweepStageTimeline, ZeroLengthPhasesLastTheSmallestPositiveSpan) {
    SweepAnimationSpec still;
    for (const auto member : SweepAnimationSpec::phaseMembers()) {
        still.*member = {0, 0};
    }
    const SweepStageTimeline timeline(still, SweepStageGeometry(still, 1440, 900), 5, Point{});
    for (const auto& animation : timeline.animations()) {
        EXPECT_EQ(animation.duration, std::numeric_limits<double>::denorm_min());
        EXPECT_EQ(animation.begin, 5);
    }
    // Everything has run at once: the wipers have faded in and out.
    const auto state = timeline.stateAt(5);
    EXPECT_EQ(state.bottomWiperOpacity, 0);
    EXPECT_EQ(state.ground, still.groundEndColor);
}

TEST(SweepStageTimeline, StateFollowsFillModesAndTheLaterAnimation) {
    const auto& s = timelineSpec();
    const SweepStageGeometry geometry(s, 1440, 900);
    const SweepStageTimeline timeline(s, geometry, 10, Point{0, 0});
    const auto start = geometry.map(s.bottomWiperTravel.start);
    const auto end = geometry.map({237.026, 342.5});
    const double rad = std::numbers::pi / 180;
    const struct Case {
        double at;
        double opacity;
        Point bottomPosition;
        double bottomTurn;
        double topTurn;
        Platform::ViewKit::Color ground;
    } cases[] = {
        // Before anything: backwards fills show the first values.
        {0, 0, start, 0, 0, s.groundStartColor},
        {10.425, 0.5, start, 0, 0, s.groundStartColor},
        {10.5, 1, start, 0, 0, s.groundStartColor},
        // Between the outbound and the return run, the outbound fill holds its last values.
        {11.7, 1, end, -35 * rad, -120 * rad, s.groundStartColor},
        {13, 1, start, 0, 0, s.groundStartColor},
        {14.55, 0, start, 0, 0, s.groundEndColor},
        {20, 0, start, 0, 0, s.groundEndColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const auto state = timeline.stateAt(c.at);
        EXPECT_NEAR(state.bottomWiperOpacity, c.opacity, 1e-6);
        EXPECT_NEAR(state.topWiperOpacity, c.opacity, 1e-6);
        expectNearPoint(state.bottomWiperPosition, c.bottomPosition, 1e-6);
        EXPECT_NEAR(state.bottomWiperRotation, c.bottomTurn, 1e-9);
        EXPECT_NEAR(state.topWiperRotation, c.topTurn, 1e-9);
        EXPECT_EQ(state.ground, c.ground);
        expectNearPoint(state.topWiperPosition, geometry.map(s.topWiperPivot));
    }
    // Halfway through the darkening the ground is halfway between its colours (the standard easing is symmetric).
    const auto half = timeline.stateAt(10 + 4.216 + 0.167).ground;
    EXPECT_EQ(half.red, 8);
    EXPECT_NEAR(half.blue, 10.5, 0.5);
    // Removed on completion, the reveal and the text mask rest on their layers' own values.
    const auto after = timeline.stateAt(20);
    expectNearPoint(after.revealPosition, geometry.map(s.reveal.travelEnd));
    EXPECT_NEAR(after.revealRotation, -19.87 * rad, 1e-12);
    expectNearPoint(*after.textMaskPosition, geometry.map(s.reveal.travelStart));
    EXPECT_NEAR(*after.textMaskRotation, 17.73 * rad, 1e-12);
    const auto before = timeline.stateAt(0);
    expectNearPoint(before.revealPosition, geometry.map(s.reveal.travelStart));
    expectNearPoint(*before.textMaskPosition, geometry.map(s.reveal.travelEnd));
}

TEST(SweepStageTimeline, KeyframesAreReachedByEasedProgressAtEvenSpeed) {
    const auto& s = timelineSpec();
    const SweepStageGeometry geometry(s, 1440, 900);
    const SweepStageTimeline timeline(s, geometry, 0, std::nullopt);
    const auto& path = std::get<SweepKeyframeValues>(timeline.animations()[1].values).values;
    // Where the travel easing gives 0.5 the wiper is at the middle sample; the curve is near-symmetric.
    const double middle = s.wiperOutbound.start + 0.5 * s.wiperOutbound.duration;
    const auto eased = s.wiperTravelEasing.value(0.5);
    const auto at = timeline.stateAt(middle).bottomWiperPosition;
    const double index = eased * 200;
    const auto below = path[static_cast<std::size_t>(index)];
    const auto above = path[static_cast<std::size_t>(index) + 1];
    const double f = index - static_cast<double>(static_cast<std::size_t>(index));
    expectNearPoint(at, {below.x + f * (above.x - below.x), below.y + f * (above.y - below.y)}, 1e-9);
    EXPECT_NEAR(timeline.end(), 4.55, 1e-12);
}

} // namespace
