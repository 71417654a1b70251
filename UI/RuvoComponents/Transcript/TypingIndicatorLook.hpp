#pragma once

#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <Platform/RichText/Color.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Size.hpp>

#include <array>
#include <cstddef>
#include <optional>

namespace RuvoComponents {

/// What the typing indicator draws for a window form, the reduce-motion setting and whether it has come on screen:
/// three 7-point dots 5 apart, their colour and opacities, the paddings and the pulse of each dot.
class TypingIndicatorLook {
public:
    static constexpr std::size_t dotCount = 3;
    static constexpr double dotSide = 7;
    static constexpr double dotSpacing = 5;

    /// One dot's pulse: from `0.3 × base` to `base` and back, forever, after `delay` seconds.
    struct Pulse {
        Platform::Views::Animation curve;
        double delay = 0;
        friend bool operator==(const Pulse&, const Pulse&) = default;
    };

    TypingIndicatorLook(RuvoDesignKit::WindowForm form, bool reduceMotion, bool isAnimating);

    /// The companion dots take the kit's tertiary text colour, to be resolved in the dark scheme.
    [[nodiscard]] Platform::RichText::Color dotColor() const;
    [[nodiscard]] double baseOpacity(std::size_t index) const;
    /// 0.6 with reduce motion, else 1 once animating and 0.3 before.
    [[nodiscard]] double factor() const;
    [[nodiscard]] double dotOpacity(std::size_t index) const { return baseOpacity(index) * factor(); }
    [[nodiscard]] double horizontalPadding() const { return isClassic_ ? 16 : 20; }
    [[nodiscard]] double verticalPadding() const { return isClassic_ ? 16 : 15; }
    /// The padded row of dots.
    [[nodiscard]] Platform::Views::Size size() const;
    /// None with reduce motion.
    [[nodiscard]] std::optional<Pulse> pulse(std::size_t index) const;

private:
    bool isClassic_;
    bool reduceMotion_;
    bool isAnimating_;
};

} // namespace RuvoComponents
