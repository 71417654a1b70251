#pragma once

#include <RuvoDesignKit/Tokens/TextArgument.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace RuvoComponents::detail {

/// The text of `key` in the table "Localizable" of the library's bundle for the user's language
/// (`Locale::current()`), else the English one, else the key itself; formatted with `arguments` (none for a
/// constant, whose "%%" still gives "%").
[[nodiscard]] std::string localizedText(std::string_view key,
                                        std::initializer_list<RuvoDesignKit::detail::FormatArgument> arguments);

} // namespace RuvoComponents::detail
