/*
 * Looks up interface texts by key in per-language JSON tables and fills in their placeholders. The
 * localizedText overloads narrow down to the one taking a span, which tries the locale's table,
 * then English, then gives back the key. A text that was found goes through formatText to
 * formatWith, a single scanner that serves both placeholder styles. The style flag and the integer
 * writer are the only differences between the two.
 */
#include <RuvoDesignKit/Tokens/LocalizedText.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <array>
#include <charconv>

namespace RuvoDesignKit::detail {
namespace {

// The returned span points into the caller's storage, which must outlive its use. No argument
// gives an empty span, which leaves placeholders as written, whereas an empty argument replaces
// one with nothing.
std::span<const FormatArgument> oneOrNone(const std::optional<std::string_view>& argument,
                                          std::array<FormatArgument, 1>& storage) {
    if (!argument) {
        return {};
    }
    storage[0] = FormatArgument(*argument);
    return storage;
}

/// A placeholder at format[index] (a "%"): its length, its 1-based argument number (0: the next) and whether it is
/// the integer one; absent when none starts there. `objectText`: the text placeholder is "@", else "s".
struct Placeholder {
    std::size_t length;
    std::size_t number;
    bool integer;
};

// For "%1$lld" at index 0, the number parses as 1, at moves past the "$" to 3, and the length is 3
// + 3 - 0 = 6.
std::optional<Placeholder> placeholderAt(std::string_view format, std::size_t index, bool objectText) {
    std::size_t at = index + 1;
    std::size_t number = 0;
    // A leading 0 is not accepted, which leaves number 0 free to mean the next argument.
    if (at < format.size() && format[at] >= '1' && format[at] <= '9') {
        const auto* end = format.data() + format.size();
        const auto parsed = std::from_chars(format.data() + at, end, number);
        // A number too large for size_t, or one without a "$" after it, makes this no placeholder.
        if (parsed.ec != std::errc() || parsed.ptr == end || *parsed.ptr != '$') {
            return std::nullopt;
        }
        at = static_cast<std::size_t>(parsed.ptr - format.data()) + 1;
    }
    const auto rest = format.substr(at);
    if (rest.starts_with(objectText ? '@' : 's')) {
        return Placeholder{at + 1 - index, number, false};
    }
    if (rest.starts_with("lld")) {
        return Placeholder{at + 3 - index, number, true};
    }
    return std::nullopt;
}

void appendInteger(std::string& result, std::int64_t value) {
    // The longest 64-bit value, the minimum with its sign, takes 20 characters, so to_chars cannot
    // run out of room.
    std::array<char, 24> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    result.append(buffer.data(), written.ptr);
}

std::string formatWith(std::string_view format, std::span<const FormatArgument> arguments, bool objectText,
                       const IntegerWriter& writeInteger) {
    std::string result;
    result.reserve(format.size() + 16 * arguments.size());
    std::size_t next = 0;
    for (std::size_t index = 0; index < format.size(); ++index) {
        const char c = format[index];
        if (c != '%') {
            result += c;
            continue;
        }
        // Handled before placeholders, so "%%s" gives a literal "%s" and uses no argument.
        if (index + 1 < format.size() && format[index + 1] == '%') {
            result += '%';
            ++index;
            continue;
        }
        const auto placeholder = placeholderAt(format, index, objectText);
        // Only the percent sign is copied here; the loop then copies what follows as ordinary
        // text.
        if (!placeholder) {
            result += c;
            continue;
        }
        // Numbered placeholders don't advance next: with arguments a and b, "%2$s %s" gives "b a".
        // An unnumbered one advances it even when its argument turns out to be missing or of the
        // wrong kind.
        const std::size_t position = placeholder->number != 0 ? placeholder->number - 1 : next++;
        const FormatArgument* argument = position < arguments.size() ? &arguments[position] : nullptr;
        const auto* integer = argument ? argument->integer() : nullptr;
        const auto* text = argument ? argument->text() : nullptr;
        // An integer may fill "%s" but not "%@". A text never fills "%lld" in either style.
        if (integer && (!objectText || placeholder->integer)) {
            writeInteger(result, *integer);
        } else if (text && !placeholder->integer) {
            result += *text;
        } else {
            result += format.substr(index, placeholder->length);
        }
        // One less than the length, because the loop's own increment adds the last step. Inserted
        // text is never scanned, so a percent sign inside an argument stays as it is.
        index += placeholder->length - 1;
    }
    return result;
}

} // namespace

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

std::string localizedText(std::string_view key) {
    return localizedText(key, std::nullopt, RuvoDesignKitResources::bundle(), Platform::Foundation::Locale::current());
}

std::string localizedText(std::string_view key, std::string_view argument) {
    return localizedText(key, argument, RuvoDesignKitResources::bundle(), Platform::Foundation::Locale::current());
}

std::string localizedText(std::string_view key, std::optional<std::string_view> argument,
                          const Platform::Foundation::Bundle& bundle, const Platform::Foundation::Locale& locale) {
    std::array<FormatArgument, 1> storage{FormatArgument(std::string_view())};
    return localizedText(key, oneOrNone(argument, storage), bundle, locale);
}

std::string localizedText(std::string_view key, std::span<const FormatArgument> arguments,
                          const Platform::Foundation::Bundle& bundle, const Platform::Foundation::Locale& locale) {
    std::optional<std::string> text;
    // The language code holds letters only, so it cannot reach outside the table folder.
    if (const auto& language = locale.languageCode(); language && *language != "en") {
        text = tableText(bundle, *language, key);
    }
    // The fallback works per key, so a partly translated table shows English just for the entries
    // it lacks.
    if (!text) {
        text = tableText(bundle, "en", key);
    }
    // The key skips formatting, so any percent signs in it stay and the arguments are dropped.
    if (!text) {
        return std::string(key);
    }
    return formatText(*text, arguments);
}

std::string formatText(std::string_view format, std::optional<std::string_view> argument) {
    std::array<FormatArgument, 1> storage{FormatArgument(std::string_view())};
    return formatText(format, oneOrNone(argument, storage));
}

std::string formatText(std::string_view format, std::span<const FormatArgument> arguments) {
    return formatWith(format, arguments, false, appendInteger);
}

std::string formatText(std::string_view format, std::span<const FormatArgument> arguments,
                       const IntegerWriter& writeInteger) {
    return formatWith(format, arguments, true, writeInteger);
}

} // namespace RuvoDesignKit::detail
