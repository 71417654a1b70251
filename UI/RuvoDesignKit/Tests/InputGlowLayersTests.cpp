/*
 * Pins the constants of the glow and checks how a frame places them on a field's outline. Each
 * spot or tail circle has an offset along the outline from the head; the frame finds the outline
 * point at the travelled distance plus that offset and moves it along the inward normal. The
 * frame's arrays match the tables index by index, so the order of the table entries matters.
 */
#include <RuvoDesignKit/Input/InputGlowLayers.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace RuvoDesignKit {
namespace {

TEST(InputGlowLayers, TheSpotTableHoldsLayersOneThreeFourAndFive) {
    using Platform::RichText::Color;
    // The last two numbers of each row are `along`, the offset from the head, and `across`, the
    // distance inward from the outline.
    const std::array<InputGlowSpot, 4> expected{{
        {1, Color::asset("Colors/DynamicInput/gradient1"), 1, 48, 18.2, -40.1, 13.4},
        {3, Color::asset("Colors/DynamicInput/gradient4"), 1, 52, 9.93, 0, -1.9},
        {4, Color::asset("Colors/DynamicInput/gradient3"), 1, 29, 18.2, 74.5, 6.3},
        {5, Color::asset("Colors/DynamicInput/gradient2"), 0.6, 29, 9.93, 24.8, 0.5},
    }};
    EXPECT_EQ(InputGlowLayers::spots(), expected);
    // Equal addresses mean that the table is stored once and not rebuilt per call.
    EXPECT_EQ(&InputGlowLayers::spots(), &InputGlowLayers::spots());
    EXPECT_EQ(InputGlowLayers::tailColor(), Color::asset("Colors/DynamicInput/gradient5"));
}

TEST(InputGlowLayers, TheTailProfileRunsFromBehindTheHeadInStepsOf28) {
    const auto& profile = InputGlowLayers::tailProfile();
    EXPECT_NEAR(profile.front().offset, -263.6, 1e-9);
    EXPECT_NEAR(profile.back().offset, 44.4, 1e-9);
    // Twelve circles span eleven steps: -263.6 + 11 * 28 = 44.4. The radii mirror each other about
    // the middle, so entries 5 and 6 are the widest pair.
    for (std::size_t j = 1; j < profile.size(); ++j) {
        EXPECT_NEAR(profile[j].offset - profile[j - 1].offset, 28, 1e-9) << j;
        EXPECT_NEAR(profile[j].radius, profile[11 - j].radius, 1e-9) << j; // symmetric
    }
    EXPECT_NEAR(profile.front().radius, 11.23, 0.005);
    EXPECT_NEAR(profile.back().radius, 11.23, 0.005);
    EXPECT_NEAR(profile[5].radius, 26.79, 0.005);
    EXPECT_NEAR(profile[6].radius, 26.79, 0.005);
}

TEST(InputGlowFrame, EverySpotAndTailCircleSitsItsOffsetInsideTheOutline) {
    const BorderPath border({600, 48}, 16);
    const auto frame = InputGlowFrame::make(border, {300, 0.75});
    EXPECT_DOUBLE_EQ(frame.opacity, 0.75);

    const auto& spots = InputGlowLayers::spots();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // Recomputes the centre independently of make(): the first spot, for example, is looked up
        // at 300 - 40.1 = 259.9.
        const auto position = border.point(300 + spots[i].along);
        const auto n = position.inwardNormal();
        EXPECT_NEAR(frame.spotCentres[i].x, position.point.x + spots[i].across * n.dx, 1e-9) << i;
        EXPECT_NEAR(frame.spotCentres[i].y, position.point.y + spots[i].across * n.dy, 1e-9) << i;
    }
    // At d = 300 every spot is on the top side: its centre is `across` below the top edge.
    EXPECT_NEAR(frame.spotCentres[0].y, 13.4, 1e-9);
    // A negative `across` puts the centre outside the outline, here 1.9 above the top edge.
    EXPECT_NEAR(frame.spotCentres[1].y, -1.9, 1e-9);
    EXPECT_NEAR(frame.spotCentres[2].y, 6.3, 1e-9);
    EXPECT_NEAR(frame.spotCentres[3].y, 0.5, 1e-9);
    EXPECT_LT(frame.spotCentres[0].x, frame.spotCentres[1].x); // layer 1 trails the head

    const auto& profile = InputGlowLayers::tailProfile();
    for (std::size_t j = 0; j < profile.size(); ++j) {
        const auto position = border.point(300 + profile[j].offset);
        const auto n = position.inwardNormal();
        // All tail circles share one inset of 9.2, unlike the spots, which each have their own.
        EXPECT_NEAR(frame.tail[j].centre.x, position.point.x + 9.2 * n.dx, 1e-9) << j;
        EXPECT_NEAR(frame.tail[j].centre.y, position.point.y + 9.2 * n.dy, 1e-9) << j;
        EXPECT_DOUBLE_EQ(frame.tail[j].radius, profile[j].radius);
    }
    // Near the head the tail lies on the top side, 9.2 inside.
    EXPECT_NEAR(frame.tail[11].centre.y, 9.2, 1e-9);
}

} // namespace
} // namespace RuvoDesignKit
