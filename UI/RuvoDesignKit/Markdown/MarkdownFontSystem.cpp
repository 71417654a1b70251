#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>

#include <Platform/RichText/FontconfigFontSystem.hpp>

namespace RuvoDesignKit {

const Platform::RichText::FontSystem& markdownFontSystem() {
    static const Platform::RichText::FontconfigFontSystem system;
    return system;
}

} // namespace RuvoDesignKit
