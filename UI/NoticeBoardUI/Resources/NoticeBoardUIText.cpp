#include <NoticeBoardUI/Resources/NoticeBoardUIText.hpp>

#include <NoticeBoardUI/Resources/NoticeBoardUIResources.hpp>

#include <RuvoDesignKit/Tokens/LocalizedText.hpp>

#include <charconv>
#include <optional>
#include <vector>

namespace NoticeBoardUI {
namespace detail {
namespace {

std::string formatted(std::string_view format, const NoticeBoardUIStrings& string) {
    std::vector<RuvoDesignKit::detail::FormatArgument> arguments;
    arguments.reserve(string.arguments().size());
    for (const auto& argument : string.arguments()) {
        arguments.emplace_back(std::string_view(argument));
    }
    // The centre's texts take strings only; an integer never reaches the writer.
    return RuvoDesignKit::detail::formatText(format, arguments, [](std::string& result, std::int64_t value) {
        char buffer[24];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        result.append(buffer, written.ptr);
    });
}

} // namespace

std::string centreText(const NoticeBoardUIStrings& string, const Platform::Foundation::Bundle& bundle,
                       const Platform::Foundation::Locale& locale) {
    const auto key = string.key();
    std::optional<std::string> text;
    if (locale.languageCode() && *locale.languageCode() != "en") {
        text = RuvoDesignKit::detail::tableText(bundle, *locale.languageCode(), key);
    }
    if (!text) {
        text = RuvoDesignKit::detail::tableText(bundle, "en", key);
    }
    return formatted(text ? *text : std::string(key), string);
}

std::string centreText(const NoticeBoardUIStrings& string, const Platform::Foundation::Bundle& bundle) {
    return centreText(string, bundle, Platform::Foundation::Locale::current());
}

std::string englishCentreText(const NoticeBoardUIStrings& string, const Platform::Foundation::Bundle& bundle,
                              const Platform::Foundation::Locale& userLocale) {
    const auto key = string.key();
    auto text = RuvoDesignKit::detail::tableText(bundle, "en", key);
    if (!text && userLocale.languageCode()) {
        text = RuvoDesignKit::detail::tableText(bundle, *userLocale.languageCode(), key);
    }
    return formatted(text ? *text : std::string(key), string);
}

} // namespace detail

std::string NoticeBoardUIStrings::text(const NoticeBoardUIStrings& string) {
    return detail::centreText(string, NoticeBoardUIResources::bundle());
}

std::string NoticeBoardUIStrings::englishText(const NoticeBoardUIStrings& string) {
    return detail::englishCentreText(string, NoticeBoardUIResources::bundle(), Platform::Foundation::Locale::current());
}

} // namespace NoticeBoardUI
