#pragma once

#include <Platform/RichText/Font.hpp>
#include <Platform/RichText/FontSystem.hpp>

#include <string_view>
#include <vector>

namespace RuvoDesignKit {

/// The type scale of the assistant's interface: fixed point sizes, independent of window form, colour scheme and
/// the user's text size. Each token is made on its first read (from any thread) and is the same object afterwards.
/// All but `code` are the system font at a size and weight; `code` is the kit's monospaced face, whose first read
/// stops the process when that face cannot be made. The `ns…` tokens serve text views and equal their twins: the
/// platform's two font families are one here.
class Typography {
public:
    using Font = Platform::RichText::Font;

    [[nodiscard]] static const Font& title1();
    [[nodiscard]] static const Font& title2();
    [[nodiscard]] static const Font& title3();
    [[nodiscard]] static const Font& title();
    [[nodiscard]] static const Font& body1();
    [[nodiscard]] static const Font& body2();
    [[nodiscard]] static const Font& body3();
    [[nodiscard]] static const Font& body4();
    [[nodiscard]] static const Font& body5();
    [[nodiscard]] static const Font& body6();
    [[nodiscard]] static const Font& caption();
    [[nodiscard]] static const Font& largeButton();
    [[nodiscard]] static const Font& mediumButton();
    [[nodiscard]] static const Font& smallButton();
    [[nodiscard]] static const Font& xsmallButton();
    [[nodiscard]] static const Font& extraSmallButton();
    [[nodiscard]] static const Font& emoji();
    [[nodiscard]] static const Font& code();

    [[nodiscard]] static const Font& nsBody1();
    [[nodiscard]] static const Font& nsBody3();
    [[nodiscard]] static const Font& nsBody4();
    [[nodiscard]] static const Font& nsSmallButton();
    [[nodiscard]] static const Font& nsCaption();

    /// A system-font token: its name, point size and weight.
    struct Step {
        std::string_view name;
        double pointSize;
        Platform::RichText::FontWeight weight;
    };
    /// The system-font tokens in declaration order, the `ns…` ones last; `code` is not among them.
    [[nodiscard]] static const std::vector<Step>& scale();
    /// The token `step` describes, made through `fontSystem`: its system font, keeping the step's weight where the
    /// system family lacks that face, so the view toolkit draws the nearest one.
    [[nodiscard]] static Font make(const Step& step, const Platform::RichText::FontSystem& fontSystem);
};

} // namespace RuvoDesignKit
