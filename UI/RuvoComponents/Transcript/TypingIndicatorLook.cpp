#include <RuvoComponents/Transcript/TypingIndicatorLook.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>

namespace RuvoComponents {

namespace {

constexpr std::array<double, TypingIndicatorLook::dotCount> classicBase{1.0, 0.78, 0.5};
constexpr double pulseDuration = 0.6;
constexpr double pulseStagger = 1.2 / 6;

} // namespace

TypingIndicatorLook::TypingIndicatorLook(RuvoDesignKit::WindowForm form, bool reduceMotion, bool isAnimating)
    : isClassic_(form.isClassic()), reduceMotion_(reduceMotion), isAnimating_(isAnimating) {}

Platform::RichText::Color TypingIndicatorLook::dotColor() const {
    if (isClassic_) {
        return Platform::RichText::Color::sRGB(217 / 255.0, 217 / 255.0, 217 / 255.0);
    }
    return RuvoDesignKit::AppColor::Text::tertiary();
}

double TypingIndicatorLook::baseOpacity(std::size_t index) const {
    return isClassic_ ? classicBase.at(index) : 1.0;
}

double TypingIndicatorLook::factor() const {
    if (reduceMotion_) {
        return 0.6;
    }
    return isAnimating_ ? 1.0 : 0.3;
}

Platform::Views::Size TypingIndicatorLook::size() const {
    const double row = dotCount * dotSide + (dotCount - 1) * dotSpacing;
    return {row + 2 * horizontalPadding(), dotSide + 2 * verticalPadding()};
}

std::optional<TypingIndicatorLook::Pulse> TypingIndicatorLook::pulse(std::size_t index) const {
    if (reduceMotion_) {
        return std::nullopt;
    }
    return Pulse{Platform::Views::Animation::easeInOut(pulseDuration), double(index) * pulseStagger};
}

} // namespace RuvoComponents
