#pragma once

#include <Platform/RichText/AttributedString.hpp>

#include <string>

namespace Platform::RichText {

/// An HTML document of `text`, UTF-8 with its charset declared: a paragraph per line, with its alignment and
/// indents; spans for family, size, weight, slant, underline and strikethrough; links as anchors; table cells as
/// rows and cells; U+2028 as a line break. Every text and attribute value is escaped, and characters beyond ASCII
/// are written as character references, so the bytes do not depend on how a reader guesses the charset.
[[nodiscard]] std::string writeHTML(const AttributedString& text);

} // namespace Platform::RichText
