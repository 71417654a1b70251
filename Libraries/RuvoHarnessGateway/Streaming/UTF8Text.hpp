#pragma once

#include <string>
#include <string_view>

namespace RuvoHarnessGateway::detail {

/// The length of the well-formed sequence that starts at `bytes[i]`, or 0 when none does.
[[nodiscard]] std::size_t wellFormedSequenceAt(std::string_view bytes, std::size_t i);
/// Each maximal ill-formed part becomes one U+FFFD, so a character cut short at the end becomes one.
[[nodiscard]] std::string replacingInvalidUTF8(std::string_view bytes);

} // namespace RuvoHarnessGateway::detail
