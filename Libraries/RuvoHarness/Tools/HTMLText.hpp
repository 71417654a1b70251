#pragma once

#include <string>
#include <string_view>

// Text passes the web tools share.
namespace RuvoHarness::HTMLText {

/// Every `<…>` with at least one character inside becomes one blank.
[[nodiscard]] std::string blankingTags(std::string_view text);

/// Split at white space and line breaks, empty pieces dropped, joined with single blanks.
[[nodiscard]] std::string collapsingWhitespace(std::string_view text);

} // namespace RuvoHarness::HTMLText
