#include <RuvoUIExtensions/Effects/GradientProgressViewStyle.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::ColorScheme;
using Platform::Views::LayoutDirection;
using Platform::Views::Rect;

using Style = GradientProgressViewStyle;

TEST(GradientProgressViewStyle, TheFillIsTheTrackScaledByTheFractionFromTheLeadingEdge) {
    const Rect track(10, 4, 200, 6);
    struct Case {
        std::string name;
        std::optional<double> fraction;
        LayoutDirection direction;
        Rect fill;
        Rect visible;
    };
    const Case cases[] = {
        {"half fills the leading half", 0.5, LayoutDirection::leftToRight, {10, 4, 100, 6}, {10, 4, 100, 6}},
        {"no fraction, no fill", std::nullopt, LayoutDirection::leftToRight, {10, 4, 0, 6}, {10, 4, 0, 6}},
        {"zero", 0.0, LayoutDirection::leftToRight, {10, 4, 0, 6}, {10, 4, 0, 6}},
        {"complete", 1.0, LayoutDirection::leftToRight, {10, 4, 200, 6}, {10, 4, 200, 6}},
        {"past the end is cut at the track's end", 1.2, LayoutDirection::leftToRight, {10, 4, 240, 6}, {10, 4, 200, 6}},
        {"right to left grows from the right", 0.25, LayoutDirection::rightToLeft, {160, 4, 50, 6}, {160, 4, 50, 6}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Style::fillRect(track, c.fraction, c.direction), c.fill) << c.name;
        EXPECT_EQ(Style::visibleFillRect(track, c.fraction, c.direction), c.visible) << c.name;
    }
}

TEST(GradientProgressViewStyle, TrackColoursFollowTheScheme) {
    const Style::Track light{
        GradientColor::white(0.75), {GradientColor::white(1.0), 1, 0, -1}, {GradientColor::black(0.15), 1, 0, 1}};
    const Style::Track dark{
        GradientColor::white(0.05), {GradientColor::white(0.45), 1, 0, -1}, {GradientColor::black(0.25), 1, 0, 1}};
    EXPECT_EQ(Style::track(ColorScheme::light), light);
    EXPECT_EQ(Style::track(ColorScheme::dark), dark);
    auto style = gradient({GradientColor{1, 0, 0, 1}}, 6, 3);
    style.colorScheme = ColorScheme::dark;
    EXPECT_EQ(style.track(), dark) << "the style reads the scheme it was drawn in";
}

TEST(GradientProgressViewStyle, GradientSpacesColoursEvenlyFromLeadingToTrailing) {
    const GradientColor red{1, 0, 0, 1};
    const GradientColor green{0, 1, 0, 1};
    const GradientColor blue{0, 0, 1, 1};
    const auto style = gradient({red, green, blue}, 6, 3);
    EXPECT_EQ(style.gradient.stops, (std::vector<LinearGradient::Stop>{{red, 0}, {green, 0.5}, {blue, 1}}));
    EXPECT_EQ(style.gradient.startPoint, (Platform::Views::Point{0, 0.5}));
    EXPECT_EQ(style.gradient.endPoint, (Platform::Views::Point{1, 0.5}));
    EXPECT_EQ(style.height, 6);
    EXPECT_EQ(style.cornerRadius, 3);

    const auto single = gradient({red}, 4, 2);
    ASSERT_EQ(single.gradient.stops.size(), 1U) << "one colour is a uniform fill";
    EXPECT_EQ(single.gradient.stops[0].color, red);
}

} // namespace
} // namespace RuvoUIExtensions
