#pragma once

#include <RuvoDesignKit/Tokens/TextArgument.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace RuvoDesignKit::detail {

/// The text of `key` in the table "Localizable" of the kit's bundle for the user's language (`Locale::current()`),
/// formatted without an argument ("%%" gives "%").
[[nodiscard]] std::string localizedText(std::string_view key);
/// The same, with the one "%s" of the text replaced by `argument` as given.
[[nodiscard]] std::string localizedText(std::string_view key, std::string_view argument);

/// The lookup behind both: the table "Localizable/<language>.json" of `bundle`, else the English one, else `key`
/// itself (unformatted); then the format with `argument` when there is one.
[[nodiscard]] std::string localizedText(std::string_view key, std::optional<std::string_view> argument,
                                        const Platform::Foundation::Bundle& bundle,
                                        const Platform::Foundation::Locale& locale);
/// The same lookup in any library's bundle, formatted with `arguments` (`formatText`).
[[nodiscard]] std::string localizedText(std::string_view key, std::span<const FormatArgument> arguments,
                                        const Platform::Foundation::Bundle& bundle,
                                        const Platform::Foundation::Locale& locale);

/// The text under `key` in the table "Localizable/<language>.json" of `bundle`; absent when the table, the key or a
/// text under it is missing.
[[nodiscard]] std::optional<std::string> tableText(const Platform::Foundation::Bundle& bundle,
                                                   const std::string& language, std::string_view key);

/// The kit's subset of printf formats: "%%" is one percent sign and, with an argument, the first "%s" is the
/// argument, never read as a format itself. Anything else stays as written (the build admits nothing else).
[[nodiscard]] std::string formatText(std::string_view format, std::optional<std::string_view> argument);

/// The libraries' format, our own and never the C library's: "%%" is one percent sign; "%s" and "%lld" take the
/// next argument in order, "%1$s" and "%1$lld" the numbered one, a text for "%s" (shown as written, never read as a
/// format) and an integer for "%lld" (decimal; an integer for "%s" shows the same). A placeholder without its
/// argument, one of the other kind and any other directive stay as written; the build admits none of them.
[[nodiscard]] std::string formatText(std::string_view format, std::span<const FormatArgument> arguments);

/// Appends an integer argument's text.
using IntegerWriter = std::function<void(std::string& result, std::int64_t value)>;

/// The same format for tables that write a text argument "%@" ("%1$@"), as the platform's string format does:
/// "%@" takes a text only, and `writeInteger` writes each integer (a library's own grouping).
[[nodiscard]] std::string formatText(std::string_view format, std::span<const FormatArgument> arguments,
                                     const IntegerWriter& writeInteger);

} // namespace RuvoDesignKit::detail
