#pragma once

#include <string>
#include <string_view>

namespace RuvoHarness {

/// Escapes text placed inside a harness tag (agent-note and file-attachment bodies, turn-seal details and attribute
/// values): "&" first, then "<", then ">". Nothing else changes, so an existing escape sequence is escaped once more.
[[nodiscard]] std::string escapedForHarnessTag(std::string_view text);

} // namespace RuvoHarness
