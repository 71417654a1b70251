#pragma once

#include <string_view>

class QFont;

namespace RuvoUIExtensions {

/// The advance of `text` (UTF-8) drawn in `font` on one line, with no other attribute; 0 for the empty text.
[[nodiscard]] double calculateWidth(std::string_view text, const QFont& font);

} // namespace RuvoUIExtensions
