#pragma once

#include <NoticeBoardUI/Resources/NoticeBoardUIStrings.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <string>

namespace NoticeBoardUI::detail {

/// `text` over `bundle`: the table of the language of `locale`, else English, else the key; always formatted
/// ("%%" is one percent sign, "%@" the case's string argument).
[[nodiscard]] std::string centreText(const NoticeBoardUIStrings& string, const Platform::Foundation::Bundle& bundle,
                                     const Platform::Foundation::Locale& locale);

/// `text` over `bundle`, in the process's current locale: the locale overrides of the strings change nothing.
[[nodiscard]] std::string centreText(const NoticeBoardUIStrings& string, const Platform::Foundation::Bundle& bundle);

/// `englishText` over `bundle`: the English table, else the table of the language of `userLocale`, else the key;
/// formatted as `centreText` in the "en" locale.
[[nodiscard]] std::string englishCentreText(const NoticeBoardUIStrings& string,
                                            const Platform::Foundation::Bundle& bundle,
                                            const Platform::Foundation::Locale& userLocale);

} // namespace NoticeBoardUI::detail
