#pragma once

#include <string>
#include <string_view>

namespace CapabilityFront {

/// `text` safe inside Markdown: each character starting with a line break becomes one space, and each of
/// \ ` * _ { } [ ] ( ) < > # + - . ! | ~ standing alone as a character gets a backslash in front.
[[nodiscard]] std::string markdownEscaped(std::string_view text);

} // namespace CapabilityFront
