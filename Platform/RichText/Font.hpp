#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Platform::RichText {

/// A font weight on the OpenType scale (100 thin to 900 black, 400 regular), the scale fontconfig and the view
/// toolkit convert from.
struct FontWeight {
    double value = 400;

    static const FontWeight ultraLight;
    static const FontWeight thin;
    static const FontWeight light;
    static const FontWeight regular;
    static const FontWeight medium;
    static const FontWeight semibold;
    static const FontWeight bold;
    static const FontWeight heavy;
    static const FontWeight black;

    friend constexpr bool operator==(FontWeight a, FontWeight b) noexcept { return a.value == b.value; }
    friend constexpr auto operator<=>(FontWeight a, FontWeight b) noexcept { return a.value <=> b.value; }
};

inline constexpr FontWeight FontWeight::ultraLight{100};
inline constexpr FontWeight FontWeight::thin{200};
inline constexpr FontWeight FontWeight::light{300};
inline constexpr FontWeight FontWeight::regular{400};
inline constexpr FontWeight FontWeight::medium{500};
inline constexpr FontWeight FontWeight::semibold{600};
inline constexpr FontWeight FontWeight::bold{700};
inline constexpr FontWeight FontWeight::heavy{800};
inline constexpr FontWeight FontWeight::black{900};

/// The symbolic traits of a face.
struct FontTraits {
    bool bold = false;
    bool italic = false;
    /// Every glyph has the same advance.
    bool monospace = false;

    friend bool operator==(const FontTraits&, const FontTraits&) = default;
};

/// What a font is asked for by: a family at a size, weight and slant. A font system resolves it to a face.
struct FontDescriptor {
    std::string family;
    double pointSize = 0;
    FontWeight weight = FontWeight::regular;
    bool italic = false;

    [[nodiscard]] FontDescriptor withSize(double size) const;
    [[nodiscard]] FontDescriptor withWeight(FontWeight newWeight) const;
    [[nodiscard]] FontDescriptor withItalic(bool isItalic) const;

    friend bool operator==(const FontDescriptor&, const FontDescriptor&) = default;
};

/// An immutable face at one size. Fonts are handed out as `std::shared_ptr<const Font>`, so "the same font object"
/// is pointer equality; `==` compares the values.
class Font {
public:
    Font(std::string postScriptName, std::string familyName, double pointSize, FontWeight weight, FontTraits traits);

    [[nodiscard]] const std::string& postScriptName() const noexcept { return postScriptName_; }
    [[nodiscard]] const std::string& familyName() const noexcept { return familyName_; }
    [[nodiscard]] double pointSize() const noexcept { return pointSize_; }
    [[nodiscard]] FontWeight weight() const noexcept { return weight_; }
    [[nodiscard]] const FontTraits& traits() const noexcept { return traits_; }

    /// The family, size, weight and slant of this face, to ask a font system for a variant of it.
    [[nodiscard]] FontDescriptor descriptor() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    std::string postScriptName_;
    std::string familyName_;
    double pointSize_;
    FontWeight weight_;
    FontTraits traits_;
};

} // namespace Platform::RichText

template <> struct std::hash<Platform::RichText::Font> {
    std::size_t operator()(const Platform::RichText::Font& font) const noexcept;
};
