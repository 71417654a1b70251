#include <RuvoDomain/Phantom.hpp>

#include <fmt/format.h>

namespace RuvoDomain::detail {

namespace {

/// The text between the quotes of a printed string: quotes and backslashes escaped, line breaks and tabs spelled.
std::string escaped(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            result += c;
        }
    }
    return result;
}

} // namespace

std::string printedIdentifier(std::string_view tag, std::string_view valueType, std::string_view value, bool quoted) {
    if (quoted) {
        return fmt::format("Phantom<{}, {}>(value: \"{}\")", tag, valueType, escaped(value));
    }
    return fmt::format("Phantom<{}, {}>(value: {})", tag, valueType, value);
}

} // namespace RuvoDomain::detail
