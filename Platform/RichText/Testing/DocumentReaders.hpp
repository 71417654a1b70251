#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::RichText::Testing {

/// What Python's `html.parser` reads in `html`, a line per event: "<tag name=value ...>" (attributes in order),
/// "</tag>", and text as "text: ..." with character references resolved. None when python3 cannot run.
[[nodiscard]] std::optional<std::string> htmlOutline(std::string_view html);

/// The plain text that `unrtf --text` makes of `rtf`, without its banner, with the characters it reports by number
/// (UTF-16 units, surrogate pairs joined) put back as UTF-8. None when unrtf cannot run.
[[nodiscard]] std::optional<std::string> rtfPlainText(std::string_view rtf);

} // namespace Platform::RichText::Testing
