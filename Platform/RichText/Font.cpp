#include <Platform/RichText/Font.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <utility>

namespace Platform::RichText {

FontDescriptor FontDescriptor::withSize(double size) const {
    auto copy = *this;
    copy.pointSize = size;
    return copy;
}

FontDescriptor FontDescriptor::withWeight(FontWeight newWeight) const {
    auto copy = *this;
    copy.weight = newWeight;
    return copy;
}

FontDescriptor FontDescriptor::withItalic(bool isItalic) const {
    auto copy = *this;
    copy.italic = isItalic;
    return copy;
}

Font::Font(std::string postScriptName, std::string familyName, double pointSize, FontWeight weight, FontTraits traits)
    : postScriptName_(std::move(postScriptName)), familyName_(std::move(familyName)), pointSize_(pointSize),
      weight_(weight), traits_(traits) {}

FontDescriptor Font::descriptor() const {
    return FontDescriptor{familyName_, pointSize_, weight_, traits_.italic};
}

} // namespace Platform::RichText

std::size_t std::hash<Platform::RichText::Font>::operator()(const Platform::RichText::Font& font) const noexcept {
    // Negative zero is the same size as zero.
    const double size = font.pointSize() == 0 ? 0.0 : font.pointSize();
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
        .combine(font.postScriptName())
        .combine(font.familyName())
        .combine(size)
        .combine(font.weight().value)
        .combine(font.traits().bold)
        .combine(font.traits().italic)
        .combine(font.traits().monospace)
        .finalize();
}
