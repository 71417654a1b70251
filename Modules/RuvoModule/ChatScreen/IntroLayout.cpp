/*
 * Picks how much of the intro fits a height and joins its welcome text.
 */
#include <RuvoModule/ChatScreen/IntroLayout.hpp>

namespace RuvoModule {

IntroContent IntroLayout::content(double height, double textHeight) {
    // For a text 60 tall both need 100 + 28 + 60 = 188: at 187 the avatar goes, at 59 the text
    // too.
    if (height >= avatarSide + spacing + textHeight) {
        return IntroContent::avatarAndText;
    }
    return height >= textHeight ? IntroContent::textOnly : IntroContent::nothing;
}

std::string IntroLayout::welcomeText(const std::string& greeting, const std::string& message) {
    return greeting + "\U0001F44B\n" + message;
}

} // namespace RuvoModule
