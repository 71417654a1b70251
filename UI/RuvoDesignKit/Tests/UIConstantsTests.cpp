#include <RuvoDesignKit/Tokens/CompactForm.hpp>
#include <RuvoDesignKit/Tokens/UIConstants.hpp>

#include <Platform/Views/EnvironmentValues.hpp>

#include <gtest/gtest.h>

namespace RuvoDesignKit {
namespace {

TEST(UIConstants, EveryConstantHasItsDesignedValue) {
    struct Case {
        const char* name;
        double value;
        double expected;
    };
    namespace C = UIConstants;
    const Case cases[] = {
        {"chatWidth", C::chatWidth, 400},
        {"contentWidth", C::contentWidth, 370},
        {"textFieldWidth", C::textFieldWidth, 340},
        {"mockedHeight", C::mockedHeight, 320},
        {"mediaViewWidth", C::mediaViewWidth, 890},
        {"mediaViewHeight", C::mediaViewHeight, 495},
        {"uixViewMaxHeight", C::uixViewMaxHeight, 400},
        {"calendarJoinMeetingAlertWidth", C::calendarJoinMeetingAlertWidth, 250},
        {"systemAlertWidth", C::systemAlertWidth, 260},
        {"dynamicInputAndCardBorder", C::dynamicInputAndCardBorder, 5},
        {"classicWindowMinWidth", C::classicWindowMinWidth, 920},
        {"classicWindowMinHeight", C::classicWindowMinHeight, 665},
        {"Corner::radius0", C::Corner::radius0, 6},
        {"Corner::radius1", C::Corner::radius1, 12},
        {"Corner::radius2", C::Corner::radius2, 17},
        {"Corner::radius3", C::Corner::radius3, 22},
        {"Corner::radius4", C::Corner::radius4, 29},
        {"Corner::radius5", C::Corner::radius5, 34},
        {"Layout::spacing0", C::Layout::spacing0, 0},
        {"Layout::spacing1", C::Layout::spacing1, 5},
        {"Layout::spacing2", C::Layout::spacing2, 10},
        {"Layout::spacing3", C::Layout::spacing3, 15},
        {"Layout::spacing4", C::Layout::spacing4, 20},
        {"Layout::innerTextSpacing", C::Layout::innerTextSpacing, 2},
        {"Layout::defaultInnerPadding", C::Layout::defaultInnerPadding, 10},
        {"Layout::defaultInnerPaddingForComplexOverlays", C::Layout::defaultInnerPaddingForComplexOverlays, 5},
        {"Layout::chatInnerPadding", C::Layout::chatInnerPadding, 20},
        {"Layout::shadowsExtraPadding", C::Layout::shadowsExtraPadding, 65},
        {"Character::size", C::Character::size, 300},
        {"Character::inputFieldInset", C::Character::inputFieldInset, 50},
        {"Character::approximateSizeInCompactForm", C::Character::approximateSizeInCompactForm, 70},
        {"Character::approximateSizeInCornerCompactForm", C::Character::approximateSizeInCornerCompactForm, 45},
        {"Tips::height", C::Tips::height, 30},
        {"Tips::Companion::width", C::Tips::Companion::width, 380},
        {"Tips::Classic::width", C::Tips::Classic::width, 740},
        {"Tips::Classic::fullWidth", C::Tips::Classic::fullWidth, 900},
        {"Chat::Companion::maxMessageWidth", C::Chat::Companion::maxMessageWidth, 380},
        {"Chat::Classic::maxMessageWidth", C::Chat::Classic::maxMessageWidth, 700},
        {"Chat::Classic::toolCallMaxWidth", C::Chat::Classic::toolCallMaxWidth, 480},
        {"Chat::Classic::columnWidth", C::Chat::Classic::columnWidth, 728},
        {"Chat::Classic::surfaceCornerRadius", C::Chat::Classic::surfaceCornerRadius, 16},
        {"Chat::Classic::surfaceInset", C::Chat::Classic::surfaceInset, 16},
        {"Chat::Classic::userMessageGap", C::Chat::Classic::userMessageGap, 40},
        {"Chat::Classic::ruvoMessageGap", C::Chat::Classic::ruvoMessageGap, 16},
        {"Chat::messageContentToActionBarGap", C::Chat::messageContentToActionBarGap, 15},
        {"Chat::collapsedToolCallHeight", C::Chat::collapsedToolCallHeight, 40},
        {"Chat::quickActionsHorizontalInset", C::Chat::quickActionsHorizontalInset, 5},
        {"Chat::messageVerticalEdgePadding(true)", C::Chat::messageVerticalEdgePadding(true), 0},
        {"Chat::messageVerticalEdgePadding(false)", C::Chat::messageVerticalEdgePadding(false), 20},
        {"Input::minHeight", C::Input::minHeight, 48},
        {"Input::Companion::maxWidth", C::Input::Companion::maxWidth, 380},
        {"Input::Classic::maxFullWidth", C::Input::Classic::maxFullWidth, 900},
        {"ButtonConstants::defaultInnerPadding", ButtonConstants::defaultInnerPadding, 6},
        {"UIAnimation::fastDuration", UIAnimation::fastDuration, 0.3},
        {"UIAnimation::defaultDuration", UIAnimation::defaultDuration, 0.5},
        {"UIAnimation::longDuration", UIAnimation::longDuration, 0.65},
    };
    for (const auto& [name, value, expected] : cases) {
        EXPECT_EQ(value, expected) << name;
    }
    static_assert(UIConstants::Chat::messageVerticalEdgePadding(true) == 0, "usable in constant expressions");
}

TEST(UIConstants, TheSharedSpringHasTheKitsValues) {
    const auto spring = ruvoSpring();
    EXPECT_EQ(spring.kind(), Platform::Views::Animation::Kind::spring);
    EXPECT_EQ(spring.response(), 0.5);
    EXPECT_EQ(spring.dampingFraction(), 0.9);
    EXPECT_EQ(spring.blendDuration(), 0.1);
    EXPECT_EQ(spring, Platform::Views::Animation::spring(0.5, 0.9, 0.1));
}

TEST(UIConstants, TheCompactFormFlagIsFalseUnlessSet) {
    EXPECT_EQ(isInCompactForm.name, "UICompactFormEnvironmentKey");
    Platform::Views::EnvironmentValues values;
    EXPECT_FALSE(values.get(isInCompactForm));
    values.set(isInCompactForm, true);
    EXPECT_TRUE(values.get(isInCompactForm));
}

} // namespace
} // namespace RuvoDesignKit
