#include <Platform/RichText/Color.hpp>
#include <Platform/RichText/Font.hpp>
#include <Platform/RichText/PresentationIntent.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::RichText::Color;
using Platform::RichText::Font;
using Platform::RichText::FontTraits;
using Platform::RichText::FontWeight;
using Platform::RichText::PresentationIntent;
using Platform::RichText::SystemColor;
using Platform::RichText::TableColumnAlignment;

TEST(Color, DescriptionsNameNamedColoursAndListSRGBComponents) {
    struct Case {
        Color color;
        std::string description;
    };
    const std::vector<Case> cases{
        {Color::system(SystemColor::labelColor), "labelColor"},
        {Color::system(SystemColor::linkColor), "linkColor"},
        {Color::system(SystemColor::systemPurple), "systemPurple"},
        {Color::asset("Colors/Text/Primary"), "Colors/Text/Primary"},
        {Color::sRGB(1, 0.5, 0), "sRGB 1 0.5 0 1"},
        {Color::sRGB(-0.0, 0.25, 0.1, 0.4), "sRGB 0 0.25 0.1 0.4"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(testCase.color.description(), testCase.description);
    }
    EXPECT_EQ(Color::system(SystemColor::systemBlue), Color::system(SystemColor::systemBlue));
    EXPECT_NE(Color::system(SystemColor::systemBlue), Color::asset("systemBlue"));
    EXPECT_EQ(std::hash<Color>{}(Color::sRGB(0, 0, 0)), std::hash<Color>{}(Color::sRGB(-0.0, 0, 0)));
}

TEST(Font, NegativeZeroSizeHashesAsZeroAndDescriptorsKeepTheFace) {
    const Font zero("DejaVuSans", "DejaVu Sans", 0.0, FontWeight::regular, FontTraits{});
    const Font negativeZero("DejaVuSans", "DejaVu Sans", -0.0, FontWeight::regular, FontTraits{});
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<Font>{}(zero), std::hash<Font>{}(negativeZero));

    const Font bold("DejaVuSans-Bold", "DejaVu Sans", 15, FontWeight::bold, FontTraits{true, false, false});
    const auto descriptor = bold.descriptor().withSize(20).withItalic(true);
    EXPECT_EQ(descriptor.family, "DejaVu Sans");
    EXPECT_EQ(descriptor.pointSize, 20);
    EXPECT_EQ(descriptor.weight, FontWeight::bold);
    EXPECT_TRUE(descriptor.italic);
}

TEST(PresentationIntent, TableColumnsAreSharedButCompareByValue) {
    const auto table =
        PresentationIntent::IntentType::table({TableColumnAlignment::left, TableColumnAlignment::unspecified}, 1);
    const auto copy = table;
    EXPECT_EQ(copy.columns.begin(), table.columns.begin());
    const auto rebuilt =
        PresentationIntent::IntentType::table({TableColumnAlignment::left, TableColumnAlignment::unspecified}, 1);
    EXPECT_EQ(rebuilt, table);
    EXPECT_NE(PresentationIntent::IntentType::table({TableColumnAlignment::right}, 1), table);

    const PresentationIntent intent({PresentationIntent::IntentType::tableCell(1, 3), table});
    ASSERT_NE(intent.find(PresentationIntent::Kind::table), nullptr);
    EXPECT_EQ(intent.find(PresentationIntent::Kind::table)->columns.size(), 2U);
    EXPECT_FALSE(intent.contains(PresentationIntent::Kind::paragraph));
}

} // namespace
