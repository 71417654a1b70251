#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessAdapter {

/// Keeps text from outside the harness (capability results, failure messages, queued requests) from opening or
/// closing one of the harness's own transcript tags. Pure functions, safe on any thread.
namespace ChatToolGuidance {

/// The harness's tag names, in the order they are tried.
inline constexpr std::string_view harnessTags[] = {"agent-note", "system-reminder", "turn-seal"};

/// `text` with the "<" of every harness tag replaced by "&lt;". A tag may have White_Space after its "<" and after
/// its "/", one "\" directly before the "/", and "A" to "Z" in its name; only the name's length is compared, so
/// whatever follows it does not matter. Everything else stays byte for byte, and text without "<" is returned
/// without being copied.
[[nodiscard]] std::string escapingHarnessTags(std::string text);

/// {"queued_request":"<the escaped request>"}, compact with "/" bare; ill-formed UTF-8 in the request becomes
/// U+FFFD. None when the note cannot be encoded.
[[nodiscard]] std::optional<std::string> queuedRequestNote(std::string_view request);

} // namespace ChatToolGuidance

} // namespace RuvoHarnessAdapter
