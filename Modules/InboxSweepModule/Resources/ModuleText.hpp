#pragma once

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <span>
#include <string>
#include <string_view>

namespace InboxSweepModule::detail {

/// The module's format, our own and never the C library's: "%%" is one percent sign; "%@" and "%lld" take the next
/// argument in order, "%1$@" and "%2$lld" the numbered one; a string is written as given (never read as a format),
/// an integer in decimal with the grouping of `locale`. A placeholder without an argument of its kind and any other
/// directive stay as written (the build admits none of them).
[[nodiscard]] std::string formatModuleText(std::string_view format,
                                           std::span<const InboxSweepModuleStrings::Argument> arguments,
                                           const Platform::Foundation::Locale& locale);

/// `text` over `bundle`: the table of the language of `locale`, else English, else the key; formatted in `locale`.
[[nodiscard]] std::string moduleText(const InboxSweepModuleStrings& string, const Platform::Foundation::Bundle& bundle,
                                     const Platform::Foundation::Locale& locale);

/// `englishText` over `bundle`: the English table, else the table of the language of `userLocale`, else the key;
/// formatted in the "en" locale.
[[nodiscard]] std::string englishModuleText(const InboxSweepModuleStrings& string,
                                            const Platform::Foundation::Bundle& bundle,
                                            const Platform::Foundation::Locale& userLocale);

} // namespace InboxSweepModule::detail
