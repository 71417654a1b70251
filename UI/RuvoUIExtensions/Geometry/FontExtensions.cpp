#include <RuvoUIExtensions/Geometry/FontExtensions.hpp>

namespace RuvoUIExtensions {

using Platform::RichText::Font;
using Platform::RichText::FontWeight;

std::shared_ptr<const Font> addingTraits(const std::shared_ptr<const Font>& font,
                                         const Platform::RichText::FontTraits& traits,
                                         const Platform::RichText::FontSystem& fonts) {
    auto descriptor = font->descriptor().withItalic(font->traits().italic || traits.italic);
    if (traits.bold) {
        descriptor = descriptor.withWeight(FontWeight::bold);
    }
    auto made = fonts.font(descriptor.withSize(font->pointSize()));
    return made ? made : font;
}

} // namespace RuvoUIExtensions
