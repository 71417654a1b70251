#pragma once

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <optional>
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

/// The kit's subset of printf formats: "%%" is one percent sign and, with an argument, the first "%s" is the
/// argument, never read as a format itself. Anything else stays as written (the build admits nothing else).
[[nodiscard]] std::string formatText(std::string_view format, std::optional<std::string_view> argument);

} // namespace RuvoDesignKit::detail
