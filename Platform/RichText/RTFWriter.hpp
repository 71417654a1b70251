#pragma once

#include <Platform/RichText/AttributedString.hpp>

#include <string>

namespace Platform::RichText {

/// An RTF document of `text` ("\rtf1\ansi", ASCII only): a font table, a paragraph per line with its indents and
/// alignment, sizes, bold, italic, underline and strikethrough, links as HYPERLINK fields, table cells as rows and
/// cells, U+2028 as a line break. Braces and backslashes are escaped, and every character beyond ASCII is written
/// as "\uN?" (UTF-16 units, a surrogate pair beyond the Basic Multilingual Plane) in a group of its own, so that
/// readers that skip more than the one fallback character lose nothing.
[[nodiscard]] std::string writeRTF(const AttributedString& text);

} // namespace Platform::RichText
