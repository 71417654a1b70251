/*
 * Renders the markdown with the usual writers and copies the result scalar by scalar, dropping
 * U+FFFC and turning U+2028 and U+2029 into line feeds.
 */
#include <RuvoDesignKit/Markdown/MarkdownReadingText.hpp>

#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoDesignKit {

std::string markdownReadingText(std::string_view markdown, const MarkdownStyle& style) {
    if (markdown.empty()) {
        return {};
    }
    // The width only fits table columns; no character depends on it.
    const std::string rendered = renderMarkdown(markdown, style, 0).string();
    std::string read;
    read.reserve(rendered.size());
    std::size_t offset = 0;
    while (offset < rendered.size()) {
        // Decoding also moves offset past the scalar, so skipping one with continue still makes
        // progress.
        const char32_t scalar = Platform::Foundation::Unicode::detail::decodeScalar(rendered, offset);
        if (scalar == U'\uFFFC') {
            continue;
        }
        Platform::Foundation::Unicode::appendScalar(read, scalar == U'\u2028' || scalar == U'\u2029' ? U'\n' : scalar);
    }
    return read;
}

} // namespace RuvoDesignKit
