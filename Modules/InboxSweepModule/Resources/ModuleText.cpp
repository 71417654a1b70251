/*
 * Turns a string's key and arguments into display text in two steps: a table lookup by language,
 * then placeholder filling. The two public entry points supply the module bundle and the current
 * locale to the detail functions, which take both as parameters and so also work on another
 * bundle. The lookups differ in which language is tried first and in the locale that groups the
 * integers. Integers go through an ICU formatter cached per thread, with plain digits as the
 * fallback.
 */
#include <InboxSweepModule/Resources/ModuleText.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleResources.hpp>

#include <RuvoDesignKit/Tokens/LocalizedText.hpp>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace InboxSweepModule {
namespace detail {
namespace {

/// The decimal formatter of a locale, made once per locale and thread: texts are formatted often, formatters are
/// costly to make, and an ICU formatter is read by one thread at a time.
const icu::NumberFormat* integerFormat(const Platform::Foundation::Locale& locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::NumberFormat>, std::less<>> formats;
    const auto tag = locale.identifier();
    if (const auto found = formats.find(tag); found != formats.end()) {
        return found->second.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    // An empty tag goes to the root locale and leaves `status` at success, so it still gets a
    // formatter.
    const auto icuLocale = tag.empty() ? icu::Locale::getRoot() : icu::Locale::forLanguageTag(tag, status);
    std::unique_ptr<icu::NumberFormat> format;
    if (U_SUCCESS(status)) {
        format.reset(icu::NumberFormat::createInstance(icuLocale, status));
        if (U_FAILURE(status)) {
            format.reset();
        }
    }
    // A failed creation is stored as null too, so a rejected tag is not tried again on this
    // thread. The raw pointer stays good until the thread ends, because entries are never erased
    // and map nodes do not move.
    return formats.emplace(tag, std::move(format)).first->second.get();
}

void appendInteger(std::string& result, std::int64_t value, const Platform::Foundation::Locale& locale) {
    if (const auto* format = integerFormat(locale)) {
        icu::UnicodeString text;
        format->format(static_cast<int64_t>(value), text);
        text.toUTF8String(result);
        // `toUTF8String` appends, so the text already in `result` is kept.
        return;
    }
    // The longest value, -9223372036854775808, takes 20 characters, so `to_chars` cannot run out
    // of room and its error code needs no check.
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    result.append(buffer, written.ptr);
}

std::optional<std::string> lookUp(const Platform::Foundation::Bundle& bundle, const std::optional<std::string>& first,
                                  std::string_view key) {
    return first ? RuvoDesignKit::detail::tableText(bundle, *first, key) : std::nullopt;
}

} // namespace

std::string formatModuleText(std::string_view format, std::span<const InboxSweepModuleStrings::Argument> arguments,
                             const Platform::Foundation::Locale& locale) {
    std::vector<RuvoDesignKit::detail::FormatArgument> formatArguments;
    formatArguments.reserve(arguments.size());
    for (const auto& argument : arguments) {
        if (const auto* integer = std::get_if<std::int64_t>(&argument)) {
            formatArguments.emplace_back(*integer);
        } else {
            // The view borrows from `arguments`, which outlives the formatting call below.
            formatArguments.emplace_back(std::string_view(std::get<std::string>(argument)));
        }
    }
    return RuvoDesignKit::detail::formatText(format, formatArguments, [&](std::string& result, std::int64_t value) {
        appendInteger(result, value, locale);
    });
}

std::string moduleText(const InboxSweepModuleStrings& string, const Platform::Foundation::Bundle& bundle,
                       const Platform::Foundation::Locale& locale) {
    const auto key = string.key();
    // A locale without a language code also compares unequal to "en"; `lookUp` then finds nothing
    // and English follows.
    auto text = locale.languageCode() != "en" ? lookUp(bundle, locale.languageCode(), key) : std::nullopt;
    if (!text) {
        text = RuvoDesignKit::detail::tableText(bundle, "en", key);
    }
    // The key fallback runs through the formatter as well, so placeholders inside a key are filled
    // like those of a table text.
    return formatModuleText(text ? *text : std::string(key), string.arguments(), locale);
}

std::string englishModuleText(const InboxSweepModuleStrings& string, const Platform::Foundation::Bundle& bundle,
                              const Platform::Foundation::Locale& userLocale) {
    const auto key = string.key();
    auto text = RuvoDesignKit::detail::tableText(bundle, "en", key);
    if (!text) {
        text = lookUp(bundle, userLocale.languageCode(), key);
    }
    // Grouping stays English even when the text came from the user's language table: 1234567 is
    // written 1,234,567.
    return formatModuleText(text ? *text : std::string(key), string.arguments(), Platform::Foundation::Locale("en"));
}

} // namespace detail

std::string InboxSweepModuleStrings::text(const InboxSweepModuleStrings& string) {
    return detail::moduleText(string, InboxSweepModuleResources::bundle(), Platform::Foundation::Locale::current());
}

std::string InboxSweepModuleStrings::englishText(const InboxSweepModuleStrings& string) {
    return detail::englishModuleText(string, InboxSweepModuleResources::bundle(),
                                     Platform::Foundation::Locale::current());
}

} // namespace InboxSweepModule
