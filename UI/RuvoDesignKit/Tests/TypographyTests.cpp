#include "FakeFontRegistrar.hpp"

#include <RuvoDesignKit/Tokens/Typography.hpp>

#include <Platform/RichText/Testing/FakeFontSystem.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::RichText::Font;
using Platform::RichText::FontWeight;

struct Token {
    const char* name;
    const Font& (*read)();
    double size;
    FontWeight weight;
};

// Typed apart from the code.
const Token tokens[] = {
    {"title1", &Typography::title1, 32, FontWeight::regular},
    {"title2", &Typography::title2, 24, FontWeight::medium},
    {"title3", &Typography::title3, 18, FontWeight::bold},
    {"title", &Typography::title, 20, FontWeight::semibold},
    {"body1", &Typography::body1, 16, FontWeight::medium},
    {"body2", &Typography::body2, 13, FontWeight::semibold},
    {"body3", &Typography::body3, 13, FontWeight::medium},
    {"body4", &Typography::body4, 14, FontWeight::medium},
    {"body5", &Typography::body5, 14, FontWeight::regular},
    {"body6", &Typography::body6, 12, FontWeight::regular},
    {"caption", &Typography::caption, 11, FontWeight::medium},
    {"largeButton", &Typography::largeButton, 18, FontWeight::medium},
    {"mediumButton", &Typography::mediumButton, 13, FontWeight::medium},
    {"smallButton", &Typography::smallButton, 11, FontWeight::medium},
    {"xsmallButton", &Typography::xsmallButton, 10, FontWeight::semibold},
    {"extraSmallButton", &Typography::extraSmallButton, 8, FontWeight::semibold},
    {"emoji", &Typography::emoji, 20, FontWeight::regular},
    {"nsBody1", &Typography::nsBody1, 16, FontWeight::medium},
    {"nsBody3", &Typography::nsBody3, 13, FontWeight::medium},
    {"nsBody4", &Typography::nsBody4, 14, FontWeight::medium},
    {"nsSmallButton", &Typography::nsSmallButton, 11, FontWeight::medium},
    {"nsCaption", &Typography::nsCaption, 11, FontWeight::medium},
};

TEST(Typography, TheScaleOfSizesAndWeights) {
    ASSERT_EQ(Typography::scale().size(), std::size(tokens));
    for (std::size_t index = 0; index < std::size(tokens); ++index) {
        const auto& token = tokens[index];
        const auto& font = token.read();
        EXPECT_EQ(font.pointSize(), token.size) << token.name;
        EXPECT_EQ(font.weight(), token.weight) << token.name;
        EXPECT_EQ(font.traits().bold, token.weight >= FontWeight::semibold) << token.name;
        EXPECT_EQ(&token.read(), &font) << token.name << " is made once";
        EXPECT_EQ(Typography::scale()[index].name, token.name);
    }
}

TEST(Typography, TitlesAndTheTextViewTwins) {
    EXPECT_EQ(Typography::title1().weight(), FontWeight::regular);
    for (const Font& (*other)() : {&Typography::title2, &Typography::title3, &Typography::title}) {
        EXPECT_NE(other().weight(), FontWeight::regular);
    }
    EXPECT_EQ(Typography::title3().weight(), FontWeight::bold);
    EXPECT_EQ(Typography::nsBody1(), Typography::body1());
    EXPECT_EQ(Typography::nsBody3(), Typography::body3());
    EXPECT_EQ(Typography::nsBody4(), Typography::body4());
    EXPECT_EQ(Typography::nsSmallButton(), Typography::smallButton());
    EXPECT_EQ(Typography::nsCaption(), Typography::caption());
    EXPECT_EQ(Typography::body3().pointSize(), 13);
}

TEST(Typography, TokensAreTheSystemFontKeepingTheirWeight) {
    Platform::RichText::Testing::FakeFontSystem fonts;
    const auto font = Typography::make({"title2", 24, FontWeight::medium}, fonts);
    EXPECT_EQ(font.familyName(), "Fake Sans");
    EXPECT_EQ(font.pointSize(), 24);
    EXPECT_EQ(font.weight(), FontWeight::medium);
    EXPECT_FALSE(font.traits().bold);
    EXPECT_TRUE(Typography::make({"title3", 18, FontWeight::bold}, fonts).traits().bold);
}

TEST(Typography, FirstReadsFromManyThreadsMakeOneFont) {
    constexpr int threadCount = 8;
    std::latch start(threadCount);
    std::vector<const Font*> seen(threadCount);
    std::vector<std::jthread> threads;
    for (int index = 0; index < threadCount; ++index) {
        threads.emplace_back([&, index] {
            start.arrive_and_wait();
            seen[static_cast<std::size_t>(index)] = &Typography::caption();
        });
    }
    threads.clear();
    for (const auto* font : seen) {
        EXPECT_EQ(font, &Typography::caption());
    }
}

TEST(Typography, CodeIsTheKitsMonospacedFaceAt13) {
    FontRegistrar::install(std::make_shared<Testing::FakeFontRegistrar>(
        Testing::FakeFontRegistrar::Options{{{"DejaVuSansMono.ttf", "DejaVuSansMono"}}, {}, false}));
    const auto& code = Typography::code();
    EXPECT_EQ(code.postScriptName(), "DejaVuSansMono");
    EXPECT_EQ(code.familyName(), "DejaVu Sans Mono");
    EXPECT_EQ(code.pointSize(), 13);
    EXPECT_EQ(&Typography::code(), &code);
    FontRegistrar::install(nullptr);
}

TEST(Typography, CodeWithoutAnyFaceStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FontRegistrar::install(nullptr);
            (void)Typography::code();
        },
        "Unable to initialize font 'DejaVuSansMono' \\(DejaVu Sans Mono\\)");
}

} // namespace
} // namespace RuvoDesignKit
