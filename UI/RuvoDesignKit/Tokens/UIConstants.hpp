#pragma once

#include <Platform/Views/Animation.hpp>

namespace RuvoDesignKit {

/// The views' shared geometry, in points. Where the two window forms differ, `Companion` and `Classic` hold each
/// form's value and a view picks the one for its form.
namespace UIConstants {

inline constexpr double chatWidth = 400;
inline constexpr double contentWidth = 370;
inline constexpr double textFieldWidth = 340;
inline constexpr double mockedHeight = 320;
inline constexpr double mediaViewWidth = 890;
inline constexpr double mediaViewHeight = 495;
inline constexpr double uixViewMaxHeight = 400;
inline constexpr double calendarJoinMeetingAlertWidth = 250;
inline constexpr double systemAlertWidth = 260;
inline constexpr double dynamicInputAndCardBorder = 5;
inline constexpr double classicWindowMinWidth = 920;
inline constexpr double classicWindowMinHeight = 665;

/// Corner radii; not an even scale.
namespace Corner {
inline constexpr double radius0 = 6;
inline constexpr double radius1 = 12;
inline constexpr double radius2 = 17;
inline constexpr double radius3 = 22;
inline constexpr double radius4 = 29;
inline constexpr double radius5 = 34;
} // namespace Corner

namespace Layout {
inline constexpr double spacing0 = 0;
inline constexpr double spacing1 = 5;
inline constexpr double spacing2 = 10;
inline constexpr double spacing3 = 15;
inline constexpr double spacing4 = 20;
inline constexpr double innerTextSpacing = 2;
inline constexpr double defaultInnerPadding = 10;
inline constexpr double defaultInnerPaddingForComplexOverlays = 5;
inline constexpr double chatInnerPadding = 20;
inline constexpr double shadowsExtraPadding = 65;
} // namespace Layout

/// The assistant's character figure.
namespace Character {
inline constexpr double size = 300;
inline constexpr double inputFieldInset = 50;
inline constexpr double approximateSizeInCompactForm = 70;
inline constexpr double approximateSizeInCornerCompactForm = 45;
} // namespace Character

namespace Tips {
inline constexpr double height = 30;
namespace Companion {
inline constexpr double width = 380;
} // namespace Companion
namespace Classic {
inline constexpr double width = 740;
inline constexpr double fullWidth = 900;
} // namespace Classic
} // namespace Tips

namespace Chat {
inline constexpr double messageContentToActionBarGap = 15;
inline constexpr double collapsedToolCallHeight = 40;
inline constexpr double quickActionsHorizontalInset = 5;
/// The padding above the first and below the last message: none in the classic form.
[[nodiscard]] constexpr double messageVerticalEdgePadding(bool isClassic) {
    return isClassic ? 0 : 20;
}
namespace Companion {
inline constexpr double maxMessageWidth = 380;
} // namespace Companion
namespace Classic {
inline constexpr double maxMessageWidth = 700;
inline constexpr double toolCallMaxWidth = 480;
inline constexpr double columnWidth = 728;
inline constexpr double surfaceCornerRadius = 16;
inline constexpr double surfaceInset = 16;
inline constexpr double userMessageGap = 40;
inline constexpr double ruvoMessageGap = 16;
} // namespace Classic
} // namespace Chat

namespace Input {
inline constexpr double minHeight = 48;
namespace Companion {
inline constexpr double maxWidth = 380;
} // namespace Companion
namespace Classic {
inline constexpr double maxFullWidth = 900;
} // namespace Classic
} // namespace Input

} // namespace UIConstants

namespace ButtonConstants {
inline constexpr double defaultInnerPadding = 6;
} // namespace ButtonConstants

/// Animation durations, in seconds.
namespace UIAnimation {
inline constexpr double fastDuration = 0.3;
inline constexpr double defaultDuration = 0.5;
inline constexpr double longDuration = 0.65;
} // namespace UIAnimation

/// The kit's shared spring: response 0.5 s, damping fraction 0.9, blend duration 0.1 s.
[[nodiscard]] Platform::Views::Animation ruvoSpring();

} // namespace RuvoDesignKit
