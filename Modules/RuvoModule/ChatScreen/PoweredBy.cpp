/*
 * Supplies the glow colour and the localized name for the powered-by line.
 */
#include <RuvoModule/ChatScreen/PoweredBy.hpp>

#include <RuvoDesignKit/Tokens/LocalizedText.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <span>

namespace RuvoModule {

const Platform::RichText::Color& poweredByGlowColor() {
    // Built on the first call and kept until the program exits, so callers may hold the returned
    // reference.
    static const auto color = Platform::RichText::Color::sRGB(235.0 / 255, 67.0 / 255, 209.0 / 255, 0.2);
    return color;
}

std::string poweredByAssistantName() {
    // Looked up on every call with the locale current at that moment; a stored result does not
    // follow a later change.
    return RuvoDesignKit::detail::localizedText("Ruvo", std::span<const RuvoDesignKit::detail::FormatArgument>{},
                                                Platform::Foundation::Bundle::main(),
                                                Platform::Foundation::Locale::current());
}

} // namespace RuvoModule
