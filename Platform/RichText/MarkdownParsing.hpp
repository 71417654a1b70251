#pragma once

#include <Platform/RichText/AttributedString.hpp>

#include <optional>
#include <string_view>

/// Markdown (CommonMark with pipe tables, strikethrough and links of bare addresses) parsed into runs in text order.
/// Each run carries its presentation intent (the blocks it lies in, innermost first), its inline presentation
/// intent when it has one, its link and an image's URL; nothing else.
///
/// Blocks add no text between them. A soft break is a run " " and a hard break a run "\n" (breaks with nothing
/// between them join, like any equal runs). A code block's text is its content with its line feeds; a thematic
/// break is a run "\n". Raw HTML stays literal text (an HTML block reads as a paragraph of its own). An image's run
/// is its alternative text, or U+FFFC when it has none. A destination that `URL::parse` refuses gives no link. Any
/// bytes are accepted: ill-formed UTF-8 and NUL read as U+FFFD.
namespace Platform::RichText::MarkdownParsing {

/// None only when the parser itself fails.
[[nodiscard]] std::optional<AttributedString> parse(std::string_view markdown);

} // namespace Platform::RichText::MarkdownParsing
