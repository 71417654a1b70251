#include <RuvoDesignKit/Tokens/LocalizedText.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>


namespace RuvoDesignKit::detail {
namespace {

std::optional<std::string> tableText(const Platform::Foundation::Bundle& bundle, const std::string& language,
                                     std::string_view key) {
    const auto document = resourceDocument(bundle, "Localizable/" + language + ".json");
    const auto* table = document ? document->objectValue() : nullptr;
    const auto* value = table ? table->find(key) : nullptr;
    if (const auto* string = value ? value->stringValue() : nullptr) {
        return *string;
    }
    return std::nullopt;
}

} // namespace

std::string localizedText(std::string_view key) {
    return localizedText(key, std::nullopt, RuvoDesignKitResources::bundle(), Platform::Foundation::Locale::current());
}

std::string localizedText(std::string_view key, std::string_view argument) {
    return localizedText(key, argument, RuvoDesignKitResources::bundle(), Platform::Foundation::Locale::current());
}

std::string localizedText(std::string_view key, std::optional<std::string_view> argument,
                          const Platform::Foundation::Bundle& bundle, const Platform::Foundation::Locale& locale) {
    std::optional<std::string> text;
    // The language code holds letters only, so it cannot reach outside the table folder.
    if (const auto& language = locale.languageCode(); language && *language != "en") {
        text = tableText(bundle, *language, key);
    }
    if (!text) {
        text = tableText(bundle, "en", key);
    }
    if (!text) {
        return std::string(key);
    }
    return formatText(*text, argument);
}

std::string formatText(std::string_view format, std::optional<std::string_view> argument) {
    std::string result;
    result.reserve(format.size() + (argument ? argument->size() : 0));
    for (std::size_t index = 0; index < format.size(); ++index) {
        const char c = format[index];
        const char next = index + 1 < format.size() ? format[index + 1] : '\0';
        if (c == '%' && next == '%') {
            result += '%';
            ++index;
        } else if (c == '%' && next == 's' && argument) {
            result += *argument;
            argument.reset();
            ++index;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace RuvoDesignKit::detail
