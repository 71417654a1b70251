#pragma once

#include <Platform/RichText/Font.hpp>

#include <memory>

namespace Platform::RichText {

/// The system's fonts. Every call makes a new font object; callers that need "the same object" cache it.
class FontSystem {
public:
    virtual ~FontSystem() = default;

    /// The system font (the "sans-serif" face) of a size and weight; never none.
    [[nodiscard]] virtual std::shared_ptr<const Font> systemFont(double pointSize, FontWeight weight) const = 0;
    /// The bold system font of a size; never none.
    [[nodiscard]] virtual std::shared_ptr<const Font> boldSystemFont(double pointSize) const = 0;
    /// The monospaced design of the system font, or none when the system has none.
    [[nodiscard]] virtual std::shared_ptr<const Font> monospacedSystemFont(double pointSize,
                                                                           FontWeight weight) const = 0;
    /// The user's fixed-pitch font, or none when the user's choice is not fixed-pitch.
    [[nodiscard]] virtual std::shared_ptr<const Font> userFixedPitchFont(double pointSize) const = 0;
    /// The face a descriptor names (the family's closest weight and slant), or none when the family is missing.
    [[nodiscard]] virtual std::shared_ptr<const Font> font(const FontDescriptor& descriptor) const = 0;
};

} // namespace Platform::RichText
