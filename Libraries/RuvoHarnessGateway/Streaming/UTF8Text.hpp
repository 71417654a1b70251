#pragma once

#include <string>
#include <string_view>

namespace RuvoHarnessGateway::detail {

/// Well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
[[nodiscard]] bool isValidUTF8(std::string_view bytes);
/// Each maximal ill-formed part becomes one U+FFFD, so a character cut short at the end becomes one.
[[nodiscard]] std::string replacingInvalidUTF8(std::string_view bytes);

} // namespace RuvoHarnessGateway::detail
