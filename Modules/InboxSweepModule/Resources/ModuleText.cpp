#include <InboxSweepModule/Resources/ModuleText.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleResources.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <charconv>
#include <map>
#include <memory>
#include <optional>

namespace InboxSweepModule {
namespace detail {
namespace {

std::optional<std::string> tableText(const Platform::Foundation::Bundle& bundle, const std::string& language,
                                     std::string_view key) {
    // The language code holds letters only, so it cannot reach outside the table folder.
    const auto document = RuvoDesignKit::detail::resourceDocument(bundle, "Localizable/" + language + ".json");
    const auto* table = document ? document->objectValue() : nullptr;
    const auto* value = table ? table->find(key) : nullptr;
    if (const auto* text = value ? value->stringValue() : nullptr) {
        return *text;
    }
    return std::nullopt;
}

/// The decimal formatter of a locale, made once per locale and thread: texts are formatted often, formatters are
/// costly to make, and an ICU formatter is read by one thread at a time.
const icu::NumberFormat* integerFormat(const Platform::Foundation::Locale& locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::NumberFormat>, std::less<>> formats;
    const auto tag = locale.identifier();
    if (const auto found = formats.find(tag); found != formats.end()) {
        return found->second.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto icuLocale = tag.empty() ? icu::Locale::getRoot() : icu::Locale::forLanguageTag(tag, status);
    std::unique_ptr<icu::NumberFormat> format;
    if (U_SUCCESS(status)) {
        format.reset(icu::NumberFormat::createInstance(icuLocale, status));
        if (U_FAILURE(status)) {
            format.reset();
        }
    }
    return formats.emplace(tag, std::move(format)).first->second.get();
}

void appendInteger(std::string& result, std::int64_t value, const Platform::Foundation::Locale& locale) {
    if (const auto* format = integerFormat(locale)) {
        icu::UnicodeString text;
        format->format(static_cast<int64_t>(value), text);
        text.toUTF8String(result);
        return;
    }
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    result.append(buffer, written.ptr);
}

struct Placeholder {
    std::size_t length;
    /// 1-based; 0 takes the next argument.
    std::size_t number;
    bool integer;
};

std::optional<Placeholder> placeholderAt(std::string_view format, std::size_t index) {
    std::size_t at = index + 1;
    std::size_t number = 0;
    if (at < format.size() && format[at] >= '1' && format[at] <= '9') {
        const auto* end = format.data() + format.size();
        const auto parsed = std::from_chars(format.data() + at, end, number);
        if (parsed.ec != std::errc() || parsed.ptr == end || *parsed.ptr != '$') {
            return std::nullopt;
        }
        at = static_cast<std::size_t>(parsed.ptr - format.data()) + 1;
    }
    const auto rest = format.substr(at);
    if (rest.starts_with('@')) {
        return Placeholder{at + 1 - index, number, false};
    }
    if (rest.starts_with("lld")) {
        return Placeholder{at + 3 - index, number, true};
    }
    return std::nullopt;
}

std::optional<std::string> lookUp(const Platform::Foundation::Bundle& bundle, const std::optional<std::string>& first,
                                  std::string_view key) {
    return first ? tableText(bundle, *first, key) : std::nullopt;
}

} // namespace

std::string formatModuleText(std::string_view format, std::span<const InboxSweepModuleStrings::Argument> arguments,
                             const Platform::Foundation::Locale& locale) {
    std::string result;
    result.reserve(format.size() + 16 * arguments.size());
    std::size_t next = 0;
    for (std::size_t index = 0; index < format.size(); ++index) {
        const char c = format[index];
        if (c != '%') {
            result += c;
            continue;
        }
        if (index + 1 < format.size() && format[index + 1] == '%') {
            result += '%';
            ++index;
            continue;
        }
        const auto placeholder = placeholderAt(format, index);
        if (!placeholder) {
            result += c;
            continue;
        }
        const std::size_t position = placeholder->number != 0 ? placeholder->number - 1 : next++;
        const auto* argument = position < arguments.size() ? &arguments[position] : nullptr;
        const auto* integer = argument ? std::get_if<std::int64_t>(argument) : nullptr;
        const auto* text = argument ? std::get_if<std::string>(argument) : nullptr;
        if (integer && placeholder->integer) {
            appendInteger(result, *integer, locale);
        } else if (text && !placeholder->integer) {
            result += *text;
        } else {
            result += format.substr(index, placeholder->length);
        }
        index += placeholder->length - 1;
    }
    return result;
}

std::string moduleText(const InboxSweepModuleStrings& string, const Platform::Foundation::Bundle& bundle,
                       const Platform::Foundation::Locale& locale) {
    const auto key = string.key();
    auto text = locale.languageCode() != "en" ? lookUp(bundle, locale.languageCode(), key) : std::nullopt;
    if (!text) {
        text = tableText(bundle, "en", key);
    }
    return formatModuleText(text ? *text : std::string(key), string.arguments(), locale);
}

std::string englishModuleText(const InboxSweepModuleStrings& string, const Platform::Foundation::Bundle& bundle,
                              const Platform::Foundation::Locale& userLocale) {
    const auto key = string.key();
    auto text = tableText(bundle, "en", key);
    if (!text) {
        text = lookUp(bundle, userLocale.languageCode(), key);
    }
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
