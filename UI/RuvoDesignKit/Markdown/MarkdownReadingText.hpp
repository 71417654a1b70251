#pragma once

#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// The text of `markdown` as the text views draw it in `style` and read it to assistive tools: the rendered text,
/// without markdown's marks (a heading's number signs, emphasis, table rules, code fences; list items keep the
/// markers drawn for them), its line and paragraph separators as line feeds and the placeholders of what is laid
/// out of line left out. A name or description of something drawn from markdown; copies keep the source.
[[nodiscard]] std::string markdownReadingText(std::string_view markdown, const MarkdownStyle& style);

} // namespace RuvoDesignKit
