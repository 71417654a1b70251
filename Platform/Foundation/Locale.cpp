#include <Platform/Foundation/Locale.hpp>

#include <cstdlib>

namespace Platform::Foundation {

namespace {

bool isASCIIAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isASCIIAlnum(char c) {
    return isASCIIAlpha(c) || (c >= '0' && c <= '9');
}

std::string withCase(std::string_view text, bool upper) {
    std::string out(text);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool allOf(std::string_view text, bool (*test)(char)) {
    for (char c : text) {
        if (!test(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

Locale::Locale(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
        return;
    }
    const auto separator = name.find_first_of("_-");
    const std::string_view language = name.substr(0, separator);
    if (language.size() < 2 || language.size() > 8 || !allOf(language, isASCIIAlpha)) {
        return;
    }
    languageCode_ = withCase(language, false);
    if (separator == std::string_view::npos) {
        return;
    }
    // The region is the first later subtag of two letters or three digits ("zh-Hant-TW", "es_419").
    std::string_view rest = name.substr(separator + 1);
    while (!rest.empty()) {
        const auto next = rest.find_first_of("_-");
        const std::string_view subtag = rest.substr(0, next);
        if (allOf(subtag, isASCIIAlnum) &&
            ((subtag.size() == 2 && allOf(subtag, isASCIIAlpha)) ||
             (subtag.size() == 3 && subtag.find_first_not_of("0123456789") == std::string_view::npos))) {
            regionCode_ = withCase(subtag, true);
            return;
        }
        if (next == std::string_view::npos) {
            return;
        }
        rest = rest.substr(next + 1);
    }
}

Locale Locale::current() {
    return current([](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

Locale Locale::current(const Environment& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = environment(name); value && !value->empty()) {
            return Locale(*value);
        }
    }
    return Locale("C");
}

std::string Locale::identifier() const {
    if (!languageCode_) {
        return {};
    }
    return regionCode_ ? *languageCode_ + "-" + *regionCode_ : *languageCode_;
}

} // namespace Platform::Foundation
