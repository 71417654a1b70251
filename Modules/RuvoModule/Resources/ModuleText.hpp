#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoModule::detail {

/// The text of `key` in the module bundle's own table "Localizable" (never the design kit's) for the user's
/// language (`Locale::current()`), else English, else the key itself; formatted by the design kit's formatter with
/// `argument` in place of the one "%s" when given, and "%%" as one percent sign.
[[nodiscard]] std::string moduleText(std::string_view key, std::optional<std::string_view> argument = std::nullopt);

/// How many times `moduleText` looked a key up in this process; for tests.
[[nodiscard]] std::size_t moduleTextLookupCount();

} // namespace RuvoModule::detail
