/*
 * Puts a cache in front of another font system. Each request method turns its arguments into a
 * text key and hands it, with a callback to the wrapped system, to `cached`, which runs the
 * callback only when the key is not held.
 */
#include <RuvoDesignKit/Markdown/MarkdownCachedFontSystem.hpp>

#include <fmt/format.h>

namespace RuvoDesignKit {

using Platform::RichText::Font;
using Platform::RichText::FontWeight;

MarkdownCachedFontSystem::MarkdownCachedFontSystem(std::shared_ptr<const Platform::RichText::FontSystem> fonts)
    : fonts_(std::move(fonts)), cache_(1024) {}

template <typename Make>
std::shared_ptr<const Font> MarkdownCachedFontSystem::cached(const std::string& key, const Make& make) const {
    // Tests whether an entry exists, not whether its font is set, so a stored null font is a hit
    // and the failed match is not tried again.
    if (auto found = cache_.value(key)) {
        return *found;
    }
    auto made = make();
    cache_.insert(key, made);
    return made;
}

std::shared_ptr<const Font> MarkdownCachedFontSystem::systemFont(double pointSize, FontWeight weight) const {
    // The leading letter keeps the request kinds apart in the one shared cache: a bold request at
    // 13.5 points is keyed "b|13.5" and cannot meet a system font of that size.
    return cached(fmt::format("s|{}|{}", pointSize, weight.value),
                  [&] { return fonts_->systemFont(pointSize, weight); });
}

std::shared_ptr<const Font> MarkdownCachedFontSystem::boldSystemFont(double pointSize) const {
    return cached(fmt::format("b|{}", pointSize), [&] { return fonts_->boldSystemFont(pointSize); });
}

std::shared_ptr<const Font> MarkdownCachedFontSystem::monospacedSystemFont(double pointSize, FontWeight weight) const {
    return cached(fmt::format("m|{}|{}", pointSize, weight.value),
                  [&] { return fonts_->monospacedSystemFont(pointSize, weight); });
}

std::shared_ptr<const Font> MarkdownCachedFontSystem::userFixedPitchFont(double pointSize) const {
    return cached(fmt::format("u|{}", pointSize), [&] { return fonts_->userFixedPitchFont(pointSize); });
}

std::shared_ptr<const Font> MarkdownCachedFontSystem::font(const Platform::RichText::FontDescriptor& descriptor) const {
    // The family goes last because it is free text: a "|" inside it cannot be mistaken for the
    // separator before another field.
    return cached(fmt::format("d|{}|{}|{}|{}", descriptor.pointSize, descriptor.weight.value, descriptor.italic,
                              descriptor.family),
                  [&] { return fonts_->font(descriptor); });
}

} // namespace RuvoDesignKit
