#include <RuvoDesignKit/Tokens/Typography.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitFontFamily.hpp>

#include <RuvoLoggingCore/NeverDestroyed.hpp>

#include <algorithm>
#include <array>
#include <cstddef>

namespace RuvoDesignKit {
namespace {

using Platform::RichText::FontWeight;
using Font = Typography::Font;

enum Token : std::size_t {
    title1,
    title2,
    title3,
    title,
    body1,
    body2,
    body3,
    body4,
    body5,
    body6,
    caption,
    largeButton,
    mediumButton,
    smallButton,
    xsmallButton,
    extraSmallButton,
    emoji,
    nsBody1,
    nsBody3,
    nsBody4,
    nsSmallButton,
    nsCaption,
    tokenCount,
};

const std::vector<Typography::Step>& steps() {
    static const std::vector<Typography::Step> table{
        {"title1", 32, FontWeight::regular},
        {"title2", 24, FontWeight::medium},
        {"title3", 18, FontWeight::bold},
        {"title", 20, FontWeight::semibold},
        {"body1", 16, FontWeight::medium},
        {"body2", 13, FontWeight::semibold},
        {"body3", 13, FontWeight::medium},
        {"body4", 14, FontWeight::medium},
        {"body5", 14, FontWeight::regular},
        {"body6", 12, FontWeight::regular},
        {"caption", 11, FontWeight::medium},
        {"largeButton", 18, FontWeight::medium},
        {"mediumButton", 13, FontWeight::medium},
        {"smallButton", 11, FontWeight::medium},
        {"xsmallButton", 10, FontWeight::semibold},
        {"extraSmallButton", 8, FontWeight::semibold},
        {"emoji", 20, FontWeight::regular},
        // The text-view fonts: the system font at the medium weight, like their twins.
        {"nsBody1", 16, FontWeight::medium},
        {"nsBody3", 13, FontWeight::medium},
        {"nsBody4", 14, FontWeight::medium},
        {"nsSmallButton", 11, FontWeight::medium},
        {"nsCaption", 11, FontWeight::medium},
    };
    return table;
}

/// The system-font tokens, all made together on the first read of any of them.
const Font& token(Token which) {
    static const RuvoLoggingCore::NeverDestroyed<std::vector<Font>> fonts([] {
        std::vector<Font> made;
        made.reserve(tokenCount);
        for (const auto& step : steps()) {
            made.push_back(Typography::make(step, markdownFontSystem()));
        }
        return made;
    }());
    return fonts.value.at(which);
}

} // namespace

Font Typography::make(const Step& step, const Platform::RichText::FontSystem& fontSystem) {
    const auto face = fontSystem.systemFont(step.pointSize, step.weight);
    auto traits = face->traits();
    traits.bold = step.weight >= FontWeight::semibold;
    return Font(face->postScriptName(), face->familyName(), step.pointSize, step.weight, traits);
}

const std::vector<Typography::Step>& Typography::scale() {
    return steps();
}

const Font& Typography::title1() {
    return token(Token::title1);
}
const Font& Typography::title2() {
    return token(Token::title2);
}
const Font& Typography::title3() {
    return token(Token::title3);
}
const Font& Typography::title() {
    return token(Token::title);
}
const Font& Typography::body1() {
    return token(Token::body1);
}
const Font& Typography::body2() {
    return token(Token::body2);
}
const Font& Typography::body3() {
    return token(Token::body3);
}
const Font& Typography::body4() {
    return token(Token::body4);
}
const Font& Typography::body5() {
    return token(Token::body5);
}
const Font& Typography::body6() {
    return token(Token::body6);
}
const Font& Typography::caption() {
    return token(Token::caption);
}
const Font& Typography::largeButton() {
    return token(Token::largeButton);
}
const Font& Typography::mediumButton() {
    return token(Token::mediumButton);
}
const Font& Typography::smallButton() {
    return token(Token::smallButton);
}
const Font& Typography::xsmallButton() {
    return token(Token::xsmallButton);
}
const Font& Typography::extraSmallButton() {
    return token(Token::extraSmallButton);
}
const Font& Typography::emoji() {
    return token(Token::emoji);
}
const Font& Typography::nsBody1() {
    return token(Token::nsBody1);
}
const Font& Typography::nsBody3() {
    return token(Token::nsBody3);
}
const Font& Typography::nsBody4() {
    return token(Token::nsBody4);
}
const Font& Typography::nsSmallButton() {
    return token(Token::nsSmallButton);
}
const Font& Typography::nsCaption() {
    return token(Token::nsCaption);
}

const Font& Typography::code() {
    // Made apart from the others: only this token depends on a bundle resource, and it may stop the process.
    static const RuvoLoggingCore::NeverDestroyed<Font> font(
        *RuvoDesignKitFontFamily::SFMono::regular.declarativeFont(13));
    return font.value;
}

} // namespace RuvoDesignKit
