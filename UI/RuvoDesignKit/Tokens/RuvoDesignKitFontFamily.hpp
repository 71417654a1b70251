#pragma once

#include <RuvoDesignKit/Tokens/FontRegistrar.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/RichText/Font.hpp>

#include <memory>
#include <span>
#include <string_view>

namespace RuvoDesignKit {

/// One font file of the kit's bundle. Registration is lazy: the first font made from it registers the file with the
/// process, later ones find it registered. A face installed on the system under the same PostScript name serves when
/// the bundle lacks the file. The forms without a bundle and registrar use the kit's bundle and the installed
/// registrar.
struct RuvoDesignKitFontConvertible {
    /// The PostScript name the face is made by.
    std::string_view name;
    /// The family name, for the failure message.
    std::string_view family;
    /// The file name in the bundle, with its extension.
    std::string_view path;

    /// Registers the bundle's file with the process, ignoring a registration error; nothing when the file is missing.
    void registerFont() const;
    void registerFont(const Platform::Foundation::Bundle& bundle, FontRegistrar& registrar) const;

    /// The face at `size`. When no face of `name` can be made the process stops with
    /// "Unable to initialize font '<name>' (<family>)": the packaging lacks the font.
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font> font(double size) const;
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font>
    font(double size, const Platform::Foundation::Bundle& bundle, FontRegistrar& registrar) const;

    /// The face at `size` as `font` makes it, or none where `font` would stop the process.
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font> optionalFont(double size) const;
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font>
    optionalFont(double size, const Platform::Foundation::Bundle& bundle, FontRegistrar& registrar) const;

    /// The font views draw with: the face `font` makes, by its PostScript name and point size.
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font> declarativeFont(double size) const;

    friend constexpr bool operator==(const RuvoDesignKitFontConvertible&,
                                     const RuvoDesignKitFontConvertible&) = default;
};

/// The kit's font resources.
class RuvoDesignKitFontFamily {
public:
    /// The monospaced face. The platform's own cannot ship here; DejaVu Sans Mono stands in under the same names.
    class SFMono {
    public:
        static constexpr RuvoDesignKitFontConvertible regular{"DejaVuSansMono", "DejaVu Sans Mono",
                                                              "DejaVuSansMono.ttf"};
        /// Every face of the family.
        [[nodiscard]] static std::span<const RuvoDesignKitFontConvertible> all();
    };

    /// Every family's faces, in order; made once.
    [[nodiscard]] static std::span<const RuvoDesignKitFontConvertible> allCustomFonts();

    /// Registers every font of `allCustomFonts()` in order, as `registerFont` does.
    static void registerAllCustomFonts();
    static void registerAllCustomFonts(const Platform::Foundation::Bundle& bundle, FontRegistrar& registrar);
};

} // namespace RuvoDesignKit
