/*
 * Keeps one caching wrapper over fontconfig's fonts in a function-local static, so concurrent
 * first calls still build it just once.
 */
#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>

#include <RuvoDesignKit/Markdown/MarkdownCachedFontSystem.hpp>

#include <Platform/RichText/FontconfigFontSystem.hpp>

namespace RuvoDesignKit {

const Platform::RichText::FontSystem& markdownFontSystem() {
    static const MarkdownCachedFontSystem system(std::make_shared<const Platform::RichText::FontconfigFontSystem>());
    return system;
}

} // namespace RuvoDesignKit
