#pragma once

#include <RuvoDesignKit/Tokens/TextArgument.hpp>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace RuvoModule::detail {

/// The text of `key` in the module bundle's own table "Localizable" (never the design kit's) for the user's
/// language (`Locale::current()`), else English, else the key itself; formatted by the design kit's formatter with
/// `arguments` (none for a constant, whose "%%" still gives "%").
[[nodiscard]] std::string moduleText(std::string_view key,
                                     std::initializer_list<RuvoDesignKit::detail::FormatArgument> arguments = {});

/// How many times `moduleText` looked a key up in this process; for tests.
[[nodiscard]] std::size_t moduleTextLookupCount();

} // namespace RuvoModule::detail
