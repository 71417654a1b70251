/*
 * Reads the icon name out of the text of a desktop entry and checks whether an identifier can
 * serve as such an entry's file name. The parser goes through the text once, line by line,
 * remembering only whether it is inside the wanted group. Lines are trimmed as views into the
 * caller's buffer; a string is built only for the value found.
 */
#include <RuvoDesignKit/Icons/DesktopEntryIcon.hpp>

namespace RuvoDesignKit {
namespace {

std::string_view trimmed(std::string_view text) {
    // The carriage return is included so that files with CRLF line ends parse the same.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string unescaped(std::string_view value) {
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. Going left to right, a
        // doubled backslash followed by s gives one backslash and an s, not a space.
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            result += ' ';
            break;
        case 'n':
            result += '\n';
            break;
        case 't':
            result += '\t';
            break;
        case 'r':
            result += '\r';
            break;
        case '\\':
            result += '\\';
            break;
        // An unknown escape such as \q stays as both characters.
        default:
            result += '\\';
            result += value[i];
        }
    }
    return result;
}

} // namespace

std::optional<std::string> desktopEntryIcon(std::string_view contents) {
    bool inEntry = false;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        const auto line = trimmed(contents.substr(0, end));
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Any other group header switches reading off again, and lines before the first header
            // are skipped.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) {
            continue;
        }
        const auto equals = line.find('=');
        // The whole key is compared, so "Icon[de]" does not match. Splitting at the first equals
        // sign leaves later ones in the value.
        if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != "Icon") {
            continue;
        }
        // Trimming comes before unescaping, so a leading space written as \s survives.
        auto value = unescaped(trimmed(line.substr(equals + 1)));
        // An empty value ends the search; a later Icon key is not tried.
        if (value.empty()) {
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

bool isDesktopEntryName(std::string_view bundleIdentifier) {
    // "org.example.App" passes, "a/b" and ".." do not. A NUL would cut the name short in C file
    // calls.
    return !bundleIdentifier.empty() && bundleIdentifier != "." && bundleIdentifier != ".." &&
           bundleIdentifier.find('/') == std::string_view::npos &&
           bundleIdentifier.find('\0') == std::string_view::npos;
}

} // namespace RuvoDesignKit
