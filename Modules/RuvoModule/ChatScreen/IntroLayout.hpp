#pragma once

#include <string>

namespace RuvoModule {

/// What the chat intro shows in the height it is offered: the avatar above the welcome text, the text alone, or
/// nothing.
enum class IntroContent { avatarAndText, textOnly, nothing };

struct IntroLayout {
    static constexpr double avatarSide = 100;
    static constexpr double spacing = 28;
    static constexpr double maxTextWidth = 380;
    static constexpr double textPointSize = 20;
    static constexpr double lineSpacing = 8;
    /// The eyes' squares as parts of the avatar's diameter, and their centres' distances from its centre.
    static constexpr double leftEye = 0.36;
    static constexpr double rightEye = 0.2;
    static constexpr double leftEyeShift = 0.17;
    static constexpr double rightEyeShift = 0.24;

    /// The first alternative that fits `height`, for a text `textHeight` tall.
    [[nodiscard]] static IntroContent content(double height, double textHeight);
    /// The greeting, the waving hand and a line break, then the message.
    [[nodiscard]] static std::string welcomeText(const std::string& greeting, const std::string& message);
};

} // namespace RuvoModule
