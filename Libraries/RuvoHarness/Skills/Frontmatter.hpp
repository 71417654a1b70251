#pragma once

#include <map>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// The small front-matter reader of skill files: flat "key: value" lines, no nesting and no escapes.
namespace Frontmatter {

/// The fields of the text inside a front-matter block (delimiter lines excluded), line by line at LF: lines are
/// trimmed of horizontal white space; empty lines, "#" comments and lines without a colon or with an empty key are
/// skipped; the value after the first colon loses one pair of enclosing double or single quotes; a value "|" or ">"
/// (with only "+", "-" and digits after it) reads the indented lines below it as a literal or folded block; a
/// later key replaces an earlier one. Never fails.
[[nodiscard]] std::map<std::string, std::string> parseFields(std::string_view text);

} // namespace Frontmatter

} // namespace RuvoHarness
