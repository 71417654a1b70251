#include <RuvoDesignKit/Cards/CardChromeLayout.hpp>
#include <RuvoDesignKit/Cards/CardContentStyle.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace RuvoDesignKit {
namespace {

using Platform::Views::ColorScheme;

CardChromeLayout chrome(std::string title, std::optional<double> overrideWidth = std::nullopt, double opacity = 1,
                        double borderWidth = 0, std::optional<BackgroundMaterialType> material = std::nullopt) {
    CardChromeLayout layout;
    layout.title = std::move(title);
    layout.overrideWidth = overrideWidth;
    layout.opacity = opacity;
    layout.borderWidth = borderWidth;
    layout.material = material;
    return layout;
}

TEST(CardChromeLayout, WidthFollowsTheWindowFormUnlessOverridden) {
    struct Case {
        const char* name;
        std::optional<double> overrideWidth;
        WindowForm form;
        double width;
    };
    for (const auto& c : {Case{"companion", std::nullopt, WindowForm::companion(), 380},
                          Case{"classic", std::nullopt, WindowForm::classic(false), 900},
                          Case{"classic full", std::nullopt, WindowForm::classic(true), 900},
                          Case{"override in companion", 512.5, WindowForm::companion(), 512.5},
                          Case{"override in classic", 300, WindowForm::classic(true), 300}}) {
        const auto layout = chrome("Title", c.overrideWidth);
        EXPECT_EQ(layout.width(c.form), c.width) << c.name;
    }
}

TEST(CardChromeLayout, TheTitleDecidesTheTitleLineAndTheTopPadding) {
    EXPECT_FALSE(chrome("").hasTitle());
    EXPECT_EQ(chrome("").topPadding(), 5);
    EXPECT_TRUE(chrome(" ").hasTitle()) << "only the empty string means no title";
    EXPECT_EQ(chrome("Allow access?").topPadding(), 20);
    // The title line is 40 wider and 22 taller than its text.
    const auto padding = CardChromeLayout::titlePadding;
    EXPECT_EQ(padding.leading + padding.trailing, 40);
    EXPECT_EQ(padding.top + padding.bottom, 22);
}

TEST(CardChromeLayout, NoMaterialDrawsNothingAndTheCardIgnoresTheStoredOpacityAndBorder) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        EXPECT_FALSE(chrome("Title", std::nullopt, 0.3, 2).background(scheme));

        const auto expected = applyCardContentStyle(29, 1).treatment();
        for (const auto& [opacity, borderWidth] : {std::pair{1.0, 0.5}, std::pair{0.2, 4.0}, std::pair{0.0, 0.0}}) {
            const auto layout = chrome("Title", std::nullopt, opacity, borderWidth, BackgroundMaterialType::card);
            ASSERT_TRUE(layout.background(scheme));
            EXPECT_EQ(*layout.background(scheme), expected) << opacity << " " << borderWidth;
        }
    }
}

} // namespace
} // namespace RuvoDesignKit
