#include <MailboxGateway/Model/HeaderDateReader.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace MailboxGateway::detail {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

constexpr std::array<std::string_view, 7> weekdayNames = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr std::array<std::string_view, 12> monthNames = {"jan", "feb", "mar", "apr", "may", "jun",
                                                         "jul", "aug", "sep", "oct", "nov", "dec"};
// More digits than any field needs; longer runs fail instead of overflowing.
constexpr std::size_t maximumDigits = 9;

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The index of the three-letter name at `position` in `names`, any letter case.
template <std::size_t N>
std::optional<int> readName(std::string_view text, std::size_t& position,
                            const std::array<std::string_view, N>& names) {
    if (text.size() - position < 3) {
        return std::nullopt;
    }
    const char candidate[3] = {asciiLower(text[position]), asciiLower(text[position + 1]),
                               asciiLower(text[position + 2])};
    for (std::size_t i = 0; i < N; ++i) {
        if (std::string_view(candidate, 3) == names[i]) {
            position += 3;
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> readNumber(std::string_view text, std::size_t& position) {
    std::size_t end = position;
    std::int64_t value = 0;
    while (end < text.size() && isDigit(text[end])) {
        if (end - position == maximumDigits) {
            return std::nullopt;
        }
        value = value * 10 + (text[end] - '0');
        ++end;
    }
    if (end == position) {
        return std::nullopt;
    }
    position = end;
    return value;
}

/// The offset east of UTC in seconds, from "+hhmm" or "-hhmm".
std::optional<std::int64_t> readOffset(std::string_view text, std::size_t& position) {
    if (text.size() - position < 5 || (text[position] != '+' && text[position] != '-')) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < 5; ++i) {
        if (!isDigit(text[position + i])) {
            return std::nullopt;
        }
    }
    const int hours = (text[position + 1] - '0') * 10 + (text[position + 2] - '0');
    const int minutes = (text[position + 3] - '0') * 10 + (text[position + 4] - '0');
    if (hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    const std::int64_t seconds = hours * 3600 + minutes * 60;
    const bool west = text[position] == '-';
    position += 5;
    return west ? -seconds : seconds;
}

bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(std::int64_t year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

/// Days from 1970-01-01 to the given proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

/// White space as the regular-expression class \s has it: tab, line feed, form feed, carriage return and the
/// Unicode separators.
bool isPatternSpace(char32_t scalar) {
    return scalar == U'\t' || scalar == U'\n' || scalar == U'\f' || scalar == U'\r' || Unicode::isSeparator(scalar);
}

/// Where the run of pattern spaces that ends at `end` starts.
std::size_t spaceRunStart(std::string_view text, std::size_t end) {
    while (end > 0) {
        const std::size_t start = Unicode::detail::previousScalarStart(text, end);
        std::size_t cursor = start;
        if (!isPatternSpace(Unicode::detail::decodeScalar(text, cursor))) {
            break;
        }
        end = start;
    }
    return end;
}

} // namespace

HeaderDateReader::HeaderDateReader(std::string_view pattern) {
    constexpr std::pair<std::string_view, Field> fields[] = {
        {"EEE", Field::weekday}, {"dd", Field::day},    {"MMM", Field::month}, {"yyyy", Field::year},
        {"HH", Field::hour},     {"mm", Field::minute}, {"ss", Field::second}, {"Z", Field::offset},
    };
    std::size_t position = 0;
    while (position < pattern.size()) {
        bool matched = false;
        for (const auto& [letters, field] : fields) {
            if (pattern.substr(position, letters.size()) == letters) {
                tokens_.push_back({field});
                position += letters.size();
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        const char c = pattern[position++];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            throw std::invalid_argument("unsupported date pattern letter");
        }
        tokens_.push_back({c == ' ' ? Field::space : Field::literal, c});
    }
}

std::optional<Platform::Foundation::Date> HeaderDateReader::read(std::string_view text) const {
    std::int64_t year = 0;
    int month = 0;
    std::int64_t day = 0;
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::int64_t offset = 0;
    std::size_t position = 0;
    for (const Token& token : tokens_) {
        std::optional<std::int64_t> number;
        switch (token.field) {
        case Field::weekday:
            if (!readName(text, position, weekdayNames)) {
                return std::nullopt;
            }
            continue;
        case Field::month:
            if (const auto index = readName(text, position, monthNames)) {
                month = *index + 1;
                continue;
            }
            return std::nullopt;
        case Field::offset:
            if (const auto seconds = readOffset(text, position)) {
                offset = *seconds;
                continue;
            }
            return std::nullopt;
        case Field::space: {
            const std::size_t start = position;
            while (position < text.size() && (text[position] == ' ' || text[position] == '\t')) {
                ++position;
            }
            if (position == start) {
                return std::nullopt;
            }
            continue;
        }
        case Field::literal:
            if (position >= text.size() || text[position] != token.literal) {
                return std::nullopt;
            }
            ++position;
            continue;
        case Field::day:
        case Field::year:
        case Field::hour:
        case Field::minute:
        case Field::second:
            number = readNumber(text, position);
            if (!number) {
                return std::nullopt;
            }
            break;
        }
        switch (token.field) {
        case Field::day:
            day = *number;
            break;
        case Field::year:
            year = *number;
            break;
        case Field::hour:
            hour = *number;
            break;
        case Field::minute:
            minute = *number;
            break;
        default:
            second = *number;
            break;
        }
    }
    if (position != text.size() || month == 0 || year < 1 || year > 9999 || day < 1 || day > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const std::int64_t seconds =
        daysFromCivil(year, month, static_cast<int>(day)) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return Platform::Foundation::Date::fromTimeIntervalSince1970(static_cast<double>(seconds));
}

std::string_view removingTrailingComment(std::string_view text) {
    std::size_t close = spaceRunStart(text, text.size());
    if (close == 0 || text[close - 1] != ')') {
        return text;
    }
    --close;
    // The comment holds no ")", so it opens at the first "(" after the ")" before it.
    const std::size_t previousClose = close == 0 ? std::string_view::npos : text.rfind(')', close - 1);
    const std::size_t searchFrom = previousClose == std::string_view::npos ? 0 : previousClose + 1;
    const std::size_t open = text.find('(', searchFrom);
    if (open == std::string_view::npos || open >= close) {
        return text;
    }
    return text.substr(0, spaceRunStart(text, open));
}

} // namespace MailboxGateway::detail
