#include <RuvoComponents/ToolProgress/ToolCallProgressMetrics.hpp>

namespace RuvoComponents {

using Platform::RichText::Color;

ToolCallProgressMetrics::ToolCallProgressMetrics(bool isClassic)
    : maxWidth(isClassic ? 480 : 375), inset(isClassic ? 16 : 20), collapsedHeight(isClassic ? 52 : 40),
      titleFont(isClassic ? TitleFont::body4 : TitleFont::body3),
      titleColor(isClassic ? std::optional(Color::sRGB(1, 1, 1)) : std::nullopt),
      chevronFont(isClassic ? std::optional(ChevronFont{13, Platform::RichText::FontWeight::medium}) : std::nullopt),
      chevronColor(isClassic ? std::optional(Color::sRGB(1, 1, 1, 0.6)) : std::nullopt),
      rowAlignment(isClassic ? RowAlignment::top : RowAlignment::center), rowSpacing(isClassic ? 6 : 10),
      glyphSlot(isClassic ? 20 : 16), chevronSlot(isClassic ? std::optional(20.0) : std::nullopt),
      lineHeight(isClassic ? std::optional(20.0) : std::nullopt),
      verbGap(isClassic ? std::optional(2.0) : std::nullopt) {}

ToolCallPhraseTransition ToolCallPhraseTransition::make(bool reduceMotion) {
    using Platform::Views::Animation;
    if (reduceMotion) {
        const Leg fade{0, Animation::easeInOut(0.8), false};
        return {fade, fade};
    }
    return {{0, Animation::easeOut(0.4), true}, {0.4, Animation::easeIn(0.4), false}};
}

} // namespace RuvoComponents
