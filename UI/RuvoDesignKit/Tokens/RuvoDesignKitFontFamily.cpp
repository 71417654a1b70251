/*
 * Registers the kit's font files and makes faces from them by name. The short forms supply the
 * kit's bundle and the installed registrar, then call the full forms. `font` rests on
 * `optionalFont`, which registers the file if needed before asking the registrar for the face, and
 * turns a missing face into a process stop. `registerAllCustomFonts` instead registers every
 * listed file up front.
 */
#include <RuvoDesignKit/Tokens/RuvoDesignKitFontFamily.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <array>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

// Backs the span that `SFMono::all` returns; a new face of the family must be added here to be
// listed and registered.
constexpr std::array sfMonoFonts{RuvoDesignKitFontFamily::SFMono::regular};

} // namespace

void RuvoDesignKitFontConvertible::registerFont() const {
    registerFont(RuvoDesignKitResources::bundle(), *FontRegistrar::installed());
}

void RuvoDesignKitFontConvertible::registerFont(const Platform::Foundation::Bundle& bundle,
                                                FontRegistrar& registrar) const {
    // Unlike `optionalFont`, this does not ask first whether the file is already registered.
    if (const auto file = bundle.path(path)) {
        // A file that does not register leaves the installed face, if any, to serve.
        static_cast<void>(registrar.registerFile(*file));
    }
}

std::shared_ptr<const Platform::RichText::Font> RuvoDesignKitFontConvertible::font(double size) const {
    return font(size, RuvoDesignKitResources::bundle(), *FontRegistrar::installed());
}

std::shared_ptr<const Platform::RichText::Font>
RuvoDesignKitFontConvertible::font(double size, const Platform::Foundation::Bundle& bundle,
                                   FontRegistrar& registrar) const {
    if (auto made = optionalFont(size, bundle, registrar)) {
        return made;
    }
    detail::stopOnPackagingFault("Unable to initialize font '" + std::string(name) + "' (" + std::string(family) + ")");
}

std::shared_ptr<const Platform::RichText::Font> RuvoDesignKitFontConvertible::optionalFont(double size) const {
    return optionalFont(size, RuvoDesignKitResources::bundle(), *FontRegistrar::installed());
}

std::shared_ptr<const Platform::RichText::Font>
RuvoDesignKitFontConvertible::optionalFont(double size, const Platform::Foundation::Bundle& bundle,
                                           FontRegistrar& registrar) const {
    // Registration has to come before the lookup below, which goes by name and not by file. Its
    // result is dropped because the lookup decides: a face already installed under that name can
    // still be found.
    if (const auto file = bundle.path(path); file && !registrar.isRegistered(*file)) {
        static_cast<void>(registrar.registerFile(*file));
    }
    return registrar.font(name, size);
}

// Goes through `font`, so a missing face stops the process here too.
std::shared_ptr<const Platform::RichText::Font> RuvoDesignKitFontConvertible::declarativeFont(double size) const {
    return font(size);
}

std::span<const RuvoDesignKitFontConvertible> RuvoDesignKitFontFamily::SFMono::all() {
    return sfMonoFonts;
}

std::span<const RuvoDesignKitFontConvertible> RuvoDesignKitFontFamily::allCustomFonts() {
    // Filled once, on the first call, and not changed afterwards, so the returned spans keep
    // pointing at valid elements. A further family needs its own loop here.
    static const std::vector<RuvoDesignKitFontConvertible> fonts = [] {
        std::vector<RuvoDesignKitFontConvertible> all;
        for (const auto& font : SFMono::all()) {
            all.push_back(font);
        }
        return all;
    }();
    return fonts;
}

void RuvoDesignKitFontFamily::registerAllCustomFonts() {
    registerAllCustomFonts(RuvoDesignKitResources::bundle(), *FontRegistrar::installed());
}

void RuvoDesignKitFontFamily::registerAllCustomFonts(const Platform::Foundation::Bundle& bundle,
                                                     FontRegistrar& registrar) {
    for (const auto& font : allCustomFonts()) {
        font.registerFont(bundle, registrar);
    }
}

} // namespace RuvoDesignKit
