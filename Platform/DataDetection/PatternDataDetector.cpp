#include <Platform/DataDetection/PatternDataDetector.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>
#include <phonenumbers/utf/unicodetext.h>

#include <unicode/locid.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Platform::DataDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

constexpr std::uint64_t supportedKinds =
    CheckingType::date | CheckingType::address | CheckingType::link | CheckingType::phoneNumber;

constexpr std::string_view months = "January|February|March|April|May|June|July|August|September|October|November|"
                                    "December|Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sept|Sep|Oct|Nov|Dec";

bool startsNumber(std::u16string_view units, std::size_t position) {
    return StartTests::isDigitLike(StartTests::at(units, position)) && StartTests::mayStartWord(units, position);
}

/// Four digits and a hyphen, starting a word; a digit beyond the first plane takes two units, so after one of those
/// the hyphen may lie further on.
bool startsISODate(std::u16string_view units, std::size_t position) {
    if (!StartTests::startsDigits(units, position, 4) || !StartTests::mayStartWord(units, position)) {
        return false;
    }
    const auto digits = units.substr(position, 4);
    return StartTests::at(units, position + 4) == u'-' ||
           std::any_of(digits.begin(), digits.end(), [](char16_t unit) { return U16_IS_SURROGATE(unit); });
}

/// The first two letters of a month's name in any case. Of the characters outside ASCII only "ſ" matches one of
/// them without case ("ſ" is "s"); one whose folding starts with a letter goes on with a mark ("ǰ" is "j" and a
/// caron), which no month's second letter matches.
bool startsMonth(std::u16string_view units, std::size_t position) {
    if (!StartTests::mayStartWord(units, position)) {
        return false;
    }
    const char16_t first = StartTests::at(units, position);
    const char16_t second = StartTests::at(units, position + 1);
    if (first == u'\u017F') {
        return second == u'e' || second == u'E';
    }
    if (first >= 0x80 || second >= 0x80) {
        return false;
    }
    const auto lower = [](char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit; };
    constexpr std::u16string_view starts = u"ja fe ma ap au ju se oc no de";
    for (std::size_t index = 0; index < starts.size(); index += 3) {
        if (lower(first) == starts[index] && lower(second) == starts[index + 1]) {
            return true;
        }
    }
    return false;
}

/// "http" or "ftp" in any case, starting a word; a unit outside ASCII after the first letter is let through.
/// A month's whole name in any case, starting and ending a word. Past ASCII it says yes: a character there may fold
/// to letters of the name ("\uFB05" is "st").
bool startsMonthName(std::u16string_view units, std::size_t position) {
    if (!startsMonth(units, position)) {
        return false;
    }
    constexpr std::size_t longest = 9;
    for (std::size_t offset = 0; offset <= longest; ++offset) {
        if (StartTests::at(units, position + offset) >= 0x80) {
            return true;
        }
    }
    const auto lower = [](char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit; };
    std::size_t start = 0;
    while (start < months.size()) {
        const std::size_t end = std::min(months.find('|', start), months.size());
        const std::string_view name = months.substr(start, end - start);
        bool same = true;
        for (std::size_t offset = 0; offset < name.size() && same; ++offset) {
            same = lower(StartTests::at(units, position + offset)) == lower(static_cast<char16_t>(name[offset]));
        }
        if (same && !StartTests::isASCIIWord(StartTests::at(units, position + name.size()))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool startsWebLink(std::u16string_view units, std::size_t position) {
    const auto is = [&](std::size_t offset, char16_t lower) {
        const char16_t unit = StartTests::at(units, position + offset);
        return unit >= 0x80 || unit == lower || unit == lower - 32;
    };
    const char16_t unit = StartTests::at(units, position);
    const bool scheme = ((unit == u'h' || unit == u'H') && is(1, u't') && is(2, u't') && is(3, u'p')) ||
                        ((unit == u'f' || unit == u'F') && is(1, u't') && is(2, u'p'));
    return scheme && StartTests::mayStartWord(units, position);
}

/// "w" after none of `\w./@`.
bool startsWWWHost(std::u16string_view units, std::size_t position) {
    const char16_t unit = StartTests::at(units, position);
    if (unit != u'w' && unit != u'W') {
        return false;
    }
    const char16_t before = position > 0 ? units[position - 1] : u' ';
    return !StartTests::isASCIIWord(before) && before != u'.' && before != u'/' && before != u'@';
}

constexpr bool isEmailLocal(char16_t unit) {
    return StartTests::isASCIIWord(unit) || unit == u'.' || unit == u'%' || unit == u'+' || unit == u'-';
}

constexpr std::string_view emailLocalUnits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.%+-";

/// The first of a run of local-part characters that ends at an "@", after none of `\w.%+-`. Only a run's first
/// character passes, so each run is read once.
bool startsEmail(std::u16string_view units, std::size_t position) {
    if (position >= units.size() || !isEmailLocal(units[position]) ||
        (position > 0 && isEmailLocal(units[position - 1]))) {
        return false;
    }
    std::size_t end = position;
    while (end < units.size() && isEmailLocal(units[end])) {
        ++end;
    }
    if (end == units.size() || units[end] != u'@') {
        return false;
    }
    // The domain, `[A-Za-z0-9.\-]+\.[A-Za-z]{2,}`: a dot after its first character and two letters after the dot.
    const auto isLetter = [](char16_t unit) {
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
    };
    const auto isDomain = [&](char16_t unit) {
        return isLetter(unit) || (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'-';
    };
    const std::size_t domain = end + 1;
    for (std::size_t at = domain + 1; at < units.size() && isDomain(units[at - 1]); ++at) {
        if (units[at] == u'.' && isLetter(StartTests::at(units, at + 1)) && isLetter(StartTests::at(units, at + 2))) {
            return true;
        }
    }
    return false;
}

/// The ASCII digits from `position`, at most `limit`; `unsure` when a unit outside ASCII comes first, which may be a
/// digit.
struct DigitRun {
    std::size_t length = 0;
    bool unsure = false;
};

DigitRun asciiDigits(std::u16string_view units, std::size_t position, std::size_t limit) {
    DigitRun run;
    while (run.length < limit && position + run.length < units.size()) {
        const char16_t unit = units[position + run.length];
        if (unit >= 0x80) {
            run.unsure = true;
            break;
        }
        if (unit < u'0' || unit > u'9') {
            break;
        }
        ++run.length;
    }
    return run;
}

/// `\b\d{1,2}([/.\-])\d{1,2}\1\d{2,4}`: one or two digits, a separator, one or two digits, the same separator
/// and two digits.
bool startsNumericDate(std::u16string_view units, std::size_t position) {
    if (!startsNumber(units, position)) {
        return false;
    }
    const DigitRun day = asciiDigits(units, position, 3);
    if (day.unsure) {
        return true;
    }
    std::size_t cursor = position + day.length;
    const char16_t separator = StartTests::at(units, cursor);
    if (day.length > 2 || (separator != u'/' && separator != u'.' && separator != u'-')) {
        return separator >= 0x80;
    }
    const DigitRun month = asciiDigits(units, cursor + 1, 3);
    if (month.unsure) {
        return true;
    }
    cursor += 1 + month.length;
    if (month.length == 0 || month.length > 2 || StartTests::at(units, cursor) != separator) {
        return StartTests::at(units, cursor) >= 0x80;
    }
    const DigitRun year = asciiDigits(units, cursor + 1, 2);
    return year.unsure || year.length == 2;
}

/// The numeric date's match from `position`. A run of digits that a unit outside ASCII closes may go on with a digit
/// outside ASCII, so the engine is asked there. Each group of the day and the month is followed by the separator and
/// the year by `\b`, so each takes a whole run of ASCII digits.
ExactAnswer matchNumericDate(std::u16string_view units, std::size_t position) {
    const auto run = [&](std::size_t from) {
        std::size_t end = from;
        while (end < units.size() && units[end] >= u'0' && units[end] <= u'9') {
            ++end;
        }
        return end;
    };
    const ExactAnswer ask{ExactAnswer::Kind::ask, 0};
    const ExactAnswer none{ExactAnswer::Kind::none, 0};
    std::size_t cursor = position;
    char16_t separator = 0;
    for (int group = 0; group < 2; ++group) {
        const std::size_t end = run(cursor);
        const char16_t next = StartTests::at(units, end);
        if (next >= 0x80) {
            return ask;
        }
        if (end == cursor || end - cursor > 2 || (group == 0 && next != u'/' && next != u'.' && next != u'-') ||
            (group == 1 && next != separator)) {
            return none;
        }
        separator = next;
        cursor = end + 1;
    }
    const std::size_t end = run(cursor);
    if (end - cursor < 2 || end - cursor > 4) {
        return StartTests::at(units, end) >= 0x80 && end - cursor < 4 ? ask : none;
    }
    return withinWordBoundaries(units, position, end);
}

/// `\\b\\d{1,2}(?:st|nd|rd|th)? ` and the start of a month's name.
bool startsDayAndMonth(std::u16string_view units, std::size_t position) {
    if (!startsNumber(units, position)) {
        return false;
    }
    const DigitRun day = asciiDigits(units, position, 3);
    if (day.unsure || day.length > 2) {
        return day.unsure;
    }
    std::size_t cursor = position + day.length;
    const char16_t next = StartTests::at(units, cursor);
    if (next >= 0x80 || (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z')) {
        // A suffix, which folds from outside ASCII too ("ſt").
        return true;
    }
    return next == u' ' && startsMonthName(units, cursor + 1);
}

/// `\b\d{1,5} ` and an upper-case letter.
bool startsHouseNumber(std::u16string_view units, std::size_t position) {
    if (!startsNumber(units, position)) {
        return false;
    }
    const DigitRun number = asciiDigits(units, position, 6);
    if (number.unsure) {
        return true;
    }
    const char16_t next = StartTests::at(units, position + number.length + 1);
    return number.length <= 5 && StartTests::at(units, position + number.length) == u' ' &&
           ((next >= u'A' && next <= u'Z') || next >= 0x80);
}

constexpr FirstUnits digits{.ascii = "0123456789", .outsideASCIIFrom = firstDigitOutsideASCII, .startsWord = true};

std::vector<PatternSource> datePatterns() {
    const std::string names(months);
    return {
        {R"(\b\d{4}-\d{2}-\d{2}\b)", startsISODate, digits},
        {R"(\b\d{1,2}([/.\-])\d{1,2}\1\d{2,4}\b)", startsNumericDate, digits, matchNumericDate},
        {R"(\b(?:)" + names + R"()\b\.? \d{1,2}(?:st|nd|rd|th)?\b(?:,? \d{4}\b)?)", startsMonthName,
         FirstUnits{.ascii = "jJfFmMaAsSoOnNdD", .startsWord = true}},
        {R"(\b\d{1,2}(?:st|nd|rd|th)? (?:)" + names + R"()\b(?:,? \d{4}\b)?)", startsDayAndMonth, digits},
    };
}

/// A link's end without the punctuation that closes the sentence around it.
std::size_t linkEnd(std::string_view text, TextRange range) {
    std::size_t end = range.upperBound;
    while (end > range.lowerBound && std::string_view(".,;:!?)]}'\"").find(text[end - 1]) != std::string_view::npos) {
        --end;
    }
    return end;
}

bool isDecimalDigit(char32_t scalar) {
    if (scalar < 0x80) {
        return scalar >= U'0' && scalar <= U'9';
    }
    return scalar >= firstDigitOutsideASCII && u_charType(static_cast<UChar32>(scalar)) == U_DECIMAL_DIGIT_NUMBER;
}

/// A character that phone numbers are written with other than a space: a decimal digit, a plus sign, or the
/// phone matcher's punctuation (hyphens and dashes, dots, slashes, brackets, tildes, invisible separators).
bool isPhoneRunCharacter(char32_t scalar) {
    if (scalar < 0x80) {
        return (scalar >= U'0' && scalar <= U'9') || scalar == U'-' || scalar == U'x' || scalar == U'(' ||
               scalar == U')' || scalar == U'.' || scalar == U'[' || scalar == U']' || scalar == U'/' ||
               scalar == U'~' || scalar == U'+';
    }
    switch (scalar) {
    case U'\u00AD': case U'\u200B': case U'\u2060': case U'\u2212': case U'\u30FC': case U'\u2053':
    case U'\u223C': case U'\uFF08': case U'\uFF09': case U'\uFF0B': case U'\uFF3B': case U'\uFF3D':
    case U'\uFF5E':
        return true;
    default:
        return (scalar >= 0x2010 && scalar <= 0x2015) || (scalar >= 0xFF0D && scalar <= 0xFF0F) ||
               isDecimalDigit(scalar);
    }
}

struct PhoneSearchText {
    std::string text;
    /// Whether a decimal digit is left: without one the matcher finds nothing.
    bool holdsDigit;
    /// Whether the matcher is known to accept the text whole.
    bool accepted = false;
};

/// The text the phone matcher reads. A run of phone characters without a space that holds more than twice the
/// digits of the longest number (a country code and a national number, 20 digits) is blanked, byte for byte, with
/// line breaks, which no number holds or is refused next to (a control character such as U+0001 would not do: the
/// matcher then drops a number's leading "+1"). The matcher's work on one candidate grows with the square of
/// its length, and such a run makes candidates of hundreds of characters, one after another, until its limit of
/// tries: 400 ms over 100 KB of digits.
PhoneSearchText phoneSearchText(std::string_view text) {
    constexpr std::size_t maxRunDigits = 40;
    PhoneSearchText searched{std::string(text), false};
    std::size_t runStart = 0;
    std::size_t runDigits = 0;
    const auto endRun = [&](std::size_t end) {
        if (runDigits > maxRunDigits) {
            std::fill(searched.text.begin() + static_cast<std::ptrdiff_t>(runStart),
                      searched.text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
        } else if (runDigits > 0) {
            searched.holdsDigit = true;
        }
        runDigits = 0;
    };
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        const char32_t scalar = Unicode::detail::decodeScalar(text, offset);
        if (!isPhoneRunCharacter(scalar)) {
            endRun(start);
            runStart = offset;
            continue;
        }
        if (isDecimalDigit(scalar)) {
            ++runDigits;
        }
    }
    endRun(text.size());
    // The matcher finds nothing at all in a text holding one character it refuses (a byte that is not UTF-8, a
    // control character but tab and line breaks, as terminal colour codes bring): such characters are blanked
    // alone, so the numbers around them are still found at their places.
    // The library's instance installs the logger that a failing check writes to.
    static_cast<void>(i18n::phonenumbers::PhoneNumberUtil::GetInstance());
    const auto accepted = [](std::string_view bytes) {
        return i18n::phonenumbers::UnicodeText()
            .PointToUTF8(bytes.data(), static_cast<int>(bytes.size()))
            .UTF8WasValid();
    };
    searched.accepted = accepted(searched.text);
    if (!searched.accepted) {
        for (std::size_t offset = 0; offset < searched.text.size();) {
            const std::size_t start = offset;
            Unicode::detail::decodeScalar(searched.text, offset);
            if (!accepted(std::string_view(searched.text).substr(start, offset - start))) {
                std::fill(searched.text.begin() + static_cast<std::ptrdiff_t>(start),
                          searched.text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
            }
        }
    }
    return searched;
}

/// True when no phone candidate holds the byte at `offset`, nor runs across it: a line break (also the blank of
/// `phoneSearchText`), an ASCII letter that is neither the punctuation "x" nor in an extension's label ("ext",
/// "extension", "anexo", "int", matched without case), or a plus sign after a digit (and a space), which cannot
/// continue a number there, only start one.
bool isPhoneCut(std::string_view text, std::size_t offset) {
    const char byte = text[offset];
    if (byte == '\n' || byte == '\r') {
        return true;
    }
    const auto isDigit = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    if (byte == '+') {
        return offset > 0 && (isDigit(offset - 1) || (offset > 1 && text[offset - 1] == ' ' && isDigit(offset - 2)));
    }
    const char lower = static_cast<char>(byte | 0x20);
    return lower >= 'a' && lower <= 'z' && std::string_view("aeinostx").find(lower) == std::string_view::npos;
}

/// A space the phone library takes between the digits of a number.
constexpr bool isPhoneSpace(char32_t scalar) {
    return scalar == U' ' || scalar == U'\u00A0' || scalar == U'\u3000';
}

/// What the phone library takes between two digits of a number, at most four in a row: its punctuation and spaces
/// (and "～", which only its extensions take).
bool isPhonePunctuation(char32_t scalar) {
    return isPhoneSpace(scalar) ||
           (scalar != U'+' && scalar != U'\uFF0B' && !isDecimalDigit(scalar) && isPhoneRunCharacter(scalar));
}

/// An opening bracket or a plus sign, which may start a number before its first digit.
constexpr bool isPhoneLead(char32_t scalar) {
    return scalar == U'(' || scalar == U'[' || scalar == U'+' || scalar == U'\uFF08' || scalar == U'\uFF3B' ||
           scalar == U'\uFF0B';
}

/// The labels the library reads an extension after, in lower case (it matches them without case): "ext" with an
/// optional "e" before and "ensio", "ensió" or "ensio" and an acute accent and "n" after, their full-width forms,
/// "доб", "anexo", "int", one of "x#~" in either width, and ";ext=".
const std::vector<std::u32string>& extensionLabels() {
    static const std::vector<std::u32string> labels = [] {
        std::vector<std::u32string> all;
        for (const std::u32string first : {U"", U"e"}) {
            for (const std::u32string middle : {U"", U"ensio", U"ensio\u0301", U"ensi\u00F3"}) {
                for (const std::u32string last : {U"", U"n"}) {
                    all.push_back(first + U"xt" + middle + last);
                }
            }
        }
        for (const std::u32string first : {U"", U"\uFF45"}) {
            for (const std::u32string last : {U"", U"\uFF4E"}) {
                all.push_back(first + U"\uFF58\uFF54" + last);
            }
        }
        for (const std::u32string label : {U"\u0434\u043E\u0431", U"anexo", U"int", U"\uFF49\uFF4E\uFF54", U"x",
                                           U"\uFF58", U"#", U"\uFF03", U"~", U"\uFF5E", U";ext="}) {
            all.push_back(label);
        }
        return all;
    }();
    return labels;
}

/// Where a run of decimal digits that an extension written at `at` opens starts, or npos: separators, a label, a
/// colon or full stop, more separators; or hyphens and spaces before at most six digits and a "#". Any digits
/// count, so that every extension the library reads is found, and some it does not.
std::size_t extensionDigits(std::string_view text, std::size_t at) {
    const auto scalarAt = [&](std::size_t& offset) {
        return offset < text.size() ? Unicode::detail::decodeScalar(text, offset) : char32_t(0);
    };
    const auto skip = [&](std::size_t offset, auto predicate) {
        for (std::size_t next = offset; predicate(scalarAt(next)); next = offset) {
            offset = next;
        }
        return offset;
    };
    const auto digitAt = [&](std::size_t offset) { return offset < text.size() && isDecimalDigit(scalarAt(offset)); };
    std::size_t american = skip(at, [](char32_t scalar) { return scalar == U'-' || scalar == U' '; });
    if (american > at && digitAt(american)) {
        std::size_t end = american;
        int digits = 0;
        for (std::size_t next = end; digits <= 6 && digitAt(end); end = next, ++digits) {
            scalarAt(next);
        }
        if (digits <= 6 && text.substr(end, 1) == "#") {
            return american;
        }
    }
    const std::size_t label = skip(
        at, [](char32_t scalar) { return scalar == U' ' || scalar == U'\u00A0' || scalar == U'\t' || scalar == U','; });
    const auto folded = [&](std::size_t& offset) {
        return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(scalarAt(offset)), U_FOLD_CASE_DEFAULT));
    };
    std::size_t second = label;
    const char32_t first = folded(second);
    for (const std::u32string& name : extensionLabels()) {
        if (name[0] != first) {
            continue;
        }
        std::size_t offset = second;
        bool same = true;
        for (std::size_t index = 1; index < name.size() && same; ++index) {
            same = folded(offset) == name[index];
        }
        if (!same) {
            continue;
        }
        std::size_t next = offset;
        const char32_t stop = scalarAt(next);
        if (stop == U':' || stop == U'.' || stop == U'\uFF0E') {
            offset = next;
        }
        offset = skip(offset, [](char32_t scalar) {
            return scalar == U' ' || scalar == U'\u00A0' || scalar == U'\t' || scalar == U',' || scalar == U'-';
        });
        if (digitAt(offset)) {
            return offset;
        }
    }
    return std::string_view::npos;
}

/// The runs of `text` from `from` on that have a phone number's shape, in order and apart: each holds every number the
/// library could find in it, from any offset. A run is decimal digits apart by at most four of the library's
/// punctuation and spaces, continued past an extension's label, with the opening brackets and plus signs among the
/// ten characters of punctuation before its first digit and a "#" after it. A run of fewer than four digits (counting
/// the "x" between them, which the library may read as a 9) is left out: no region's valid numbers are shorter.
std::vector<TextRange> phoneShapes(std::string_view text, std::size_t from) {
    constexpr int leadLength = 10;
    constexpr int shortestNumber = 4;
    std::vector<TextRange> shapes;
    // The starts of the punctuation just before the current offset, oldest first, and whether each may lead.
    std::vector<std::pair<std::size_t, bool>> before;
    std::size_t offset = from;
    while (offset < text.size()) {
        const std::size_t start = offset;
        const char32_t scalar = Unicode::detail::decodeScalar(text, offset);
        if (!isDecimalDigit(scalar)) {
            if (isPhoneLead(scalar) || isPhonePunctuation(scalar)) {
                if (before.size() == leadLength) {
                    before.erase(before.begin());
                }
                before.emplace_back(start, isPhoneLead(scalar));
            } else {
                before.clear();
            }
            continue;
        }
        const auto lead = std::find_if(before.begin(), before.end(), [](const auto& entry) { return entry.second; });
        TextRange run{lead != before.end() ? lead->first : start, offset};
        before.clear();
        int digits = 1;
        for (;;) {
            // The next digit after at most four punctuation characters, else one after an extension's label.
            std::size_t cursor = run.upperBound;
            int gap = 0;
            int xs = 0;
            bool joined = false;
            while (cursor < text.size() && gap <= 4) {
                std::size_t next = cursor;
                const char32_t following = Unicode::detail::decodeScalar(text, next);
                if (isDecimalDigit(following)) {
                    joined = true;
                    digits += 1 + xs;
                    run.upperBound = next;
                    break;
                }
                if (gap == 4 || !isPhonePunctuation(following)) {
                    break;
                }
                xs += following == U'x' ? 1 : 0;
                ++gap;
                cursor = next;
            }
            if (joined) {
                continue;
            }
            const std::size_t extension = extensionDigits(text, run.upperBound);
            if (extension == std::string_view::npos) {
                break;
            }
            std::size_t next = extension;
            Unicode::detail::decodeScalar(text, next);
            run.upperBound = next;
            ++digits;
        }
        if (text.substr(run.upperBound, 1) == "#") {
            ++run.upperBound;
        } else if (text.substr(run.upperBound, 3) == "\uFF03") {
            run.upperBound += 3;
        }
        if (digits >= shortestNumber) {
            shapes.push_back(run);
        }
        offset = run.upperBound;
    }
    return shapes;
}

/// The phone numbers of a text: those the library validated, and past its limit those of a number's shape.
struct PhoneNumbers {
    std::vector<TextRange> validated;
    std::vector<TextRange> shaped;
};

/// The phone numbers of `text` as libphonenumber finds them in one pass over the whole text with a limit of 100
/// failed tries, read piece by piece. That pass costs twice over: it copies the rest of the text for every number it
/// finds and every candidate it tries, and it parses and validates every candidate, tens of microseconds each. A
/// candidate holds no cut, or only starts at one, and what decides it (where the next one starts, whether it is
/// refused for the character before or after it, a time's ":00" after it) lies inside it or at the cuts around it. So
/// the pass reads each piece from one cut to the next, both cuts included, as it reads that piece alone: the same
/// numbers, the same tries spent. The pieces are read once for all their copies, and a piece without a digit not at
/// all. A piece ending in a cut is read with a valid number after a line break: that number is found exactly when the
/// tries are not spent inside the piece, and the fewest tries with which it is still found tell how many the piece
/// spent. In the piece where the tries run out the pass ends, as the whole pass does. The matcher finds nothing in a
/// text that is not valid and interchange-valid UTF-8 (no control characters but tab and line breaks), while a
/// piece may well be: such a text is read whole (`accepted` when that is already known not to be the case).
///
/// The library validates at most `validationLimit` numbers in the text, the closing ones and those of pieces read again
/// included; its failed tries are bounded by their limit. Once it has validated that many, the numbers of the pieces
/// read so far stay, and from the first piece not read on the runs of a number's shape are reported in place of what
/// the library would find there, which they cover. Without the prefilters the one pass has no such limit.
PhoneNumbers phoneNumbers(const std::string& text, const std::string& region, bool accepted,
                          std::size_t validationLimit) {
    using namespace i18n::phonenumbers;
    // Made first: it installs the library's logger, which the check of the text below writes to when it fails.
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    constexpr int limit = 100;
    constexpr std::string_view closing = "\n+1 650-253-0000";
    // Thrown by a pass that would have the library validate one more number than the limit allows.
    struct LimitReached {};
    const std::size_t allowed = Prefilters::enabled ? validationLimit : std::numeric_limits<std::size_t>::max();
    std::size_t validations = 0;
    // The numbers of `piece` read with `tries`, and whether the closing number (when `closed`) was reached.
    const auto pass = [&](std::string_view piece, int tries, bool closed) {
        std::string searched(piece);
        if (closed) {
            searched.append(closing);
        }
        std::vector<TextRange> numbers;
        PhoneNumberMatcher matcher(util, searched, region, PhoneNumberMatcher::VALID, tries);
        PhoneNumberMatch match;
        for (;;) {
            if (validations == allowed) {
                throw LimitReached{};
            }
            if (!matcher.HasNext() || !matcher.Next(&match)) {
                break;
            }
            ++validations;
            if (match.start() >= 0 && match.end() <= static_cast<int>(searched.size())) {
                numbers.push_back({static_cast<std::size_t>(match.start()), static_cast<std::size_t>(match.end())});
            }
        }
        const bool reached = closed && !numbers.empty() && numbers.back().lowerBound == piece.size() + 1;
        if (reached) {
            numbers.pop_back();
        }
        return std::pair(std::move(numbers), reached);
    };
    const bool valid = accepted || UnicodeText().PointToUTF8(text.data(), static_cast<int>(text.size())).UTF8WasValid();
    if (!Prefilters::enabled || !valid) {
        try {
            return {pass(text, limit, false).first, {}};
        } catch (const LimitReached&) {
            return {{}, phoneShapes(text, 0)};
        }
    }
    // A piece's numbers from its start and the tries it spent, or `spent` -1 when the tries it was read with ran
    // out inside it.
    struct Piece {
        std::vector<TextRange> numbers;
        int spent;
    };
    // Most pieces fail no try: one read with a single try finds all their numbers and reaches the closing number.
    // Otherwise the tries are doubled until it is reached, or are all that is left and run out; the fewest that
    // reach it, less one, are what the piece spent.
    const auto read = [&](std::string_view piece, int tries, bool closed) {
        if (!closed) {
            return Piece{pass(piece, tries, false).first, -1};
        }
        auto [found, reached] = pass(piece, 1, true);
        int low = 1;
        int high = 1;
        while (!reached && high < tries) {
            low = high + 1;
            high = std::min(2 * high, tries);
            std::tie(found, reached) = pass(piece, high, true);
        }
        if (!reached) {
            return Piece{std::move(found), -1};
        }
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (pass(piece, middle, true).second) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return Piece{std::move(found), low - 1};
    };
    const std::string_view whole(text);
    std::unordered_map<std::string_view, Piece> known;
    std::vector<TextRange> numbers;
    // Where the first piece whose numbers are not yet known starts.
    std::size_t unread = 0;
    int tries = limit;
    // The numbers of the piece or pieces from `at` to `end`.
    const auto emit = [&](std::size_t at, std::size_t end, const std::vector<TextRange>& found) {
        for (const TextRange& number : found) {
            numbers.push_back({at + number.lowerBound, at + number.upperBound});
        }
        unread = end;
    };
    struct Span {
        std::size_t start;
        std::size_t end;
        bool closed;
        // The first piece may hold a number at the very start of the text, which is read differently; the last
        // one has no cut after it. Neither is shared.
        [[nodiscard]] bool shared() const { return closed && start > 0; }
    };
    const auto textOf = [&](const Span& span) { return whole.substr(span.start, span.end - span.start); };
    // One piece read alone, or taken from an earlier copy; false once the tries ran out in it.
    const auto readOne = [&](const Span& span) {
        const std::string_view piece = textOf(span);
        const auto entry = span.shared() ? known.find(piece) : known.end();
        const Piece found = entry != known.end() && entry->second.spent < tries ? entry->second
                            : entry != known.end()                              ? read(piece, tries, false)
                                                                                : read(piece, tries, span.closed);
        emit(span.start, span.closed ? span.end - 1 : text.size(), found.numbers);
        if (found.spent < 0) {
            return false;
        }
        if (span.shared() && entry == known.end()) {
            known.emplace(piece, found);
        }
        tries -= found.spent;
        return true;
    };
    // New pieces in a row are read together, with one closing number for all of them, which costs as much as a
    // number of the text: read with a single try it is reached when none of them spends one, and otherwise every
    // piece before the one holding the last number found spent none. The window stays short, since the matcher
    // copies the rest of it for every candidate, and holds no piece twice, which the second time is known.
    constexpr std::size_t windowSize = 2048;
    std::vector<Span> window;
    std::unordered_set<std::string_view> windowPieces;
    // Reads the window; false once the tries ran out in it.
    const auto readWindow = [&]() {
        std::size_t first = 0;
        const auto finish = [&](bool going) {
            window.clear();
            windowPieces.clear();
            return going;
        };
        while (first < window.size()) {
            const Span& from = window[first];
            const std::string_view stretch = whole.substr(from.start, window.back().end - from.start);
            if (!window.back().closed) {
                emit(from.start, text.size(), pass(stretch, tries, false).first);
                return finish(false);
            }
            if (first + 1 == window.size()) {
                return finish(readOne(from));
            }
            const auto [found, reached] = pass(stretch, 1, true);
            std::size_t complete = window.size();
            if (!reached) {
                complete = first;
                while (!found.empty() && complete + 1 < window.size() &&
                       window[complete + 1].start <= from.start + found.back().lowerBound) {
                    ++complete;
                }
            }
            auto number = found.begin();
            for (; first < complete; ++first) {
                const Span& span = window[first];
                Piece piece{{}, 0};
                for (; number != found.end() &&
                       (first + 1 == window.size() || from.start + number->lowerBound < window[first + 1].start);
                     ++number) {
                    piece.numbers.push_back({from.start + number->lowerBound - span.start,
                                             from.start + number->upperBound - span.start});
                }
                emit(span.start, span.end - 1, piece.numbers);
                if (span.shared()) {
                    known.emplace(textOf(span), std::move(piece));
                }
            }
            if (first < window.size()) {
                if (!readOne(window[first])) {
                    return finish(false);
                }
                ++first;
            }
        }
        return finish(true);
    };
    // A non-ASCII byte may belong to another script's digit.
    const auto mayBeDigit = [&](std::size_t at) {
        return static_cast<unsigned char>(text[at]) >= 0x80 || (text[at] >= '0' && text[at] <= '9');
    };
    // The pieces in order, until the tries run out or the library has validated as many numbers as it may.
    try {
        for (std::size_t start = 0; start < text.size();) {
            std::size_t cut = start + 1;
            bool holdsDigit = mayBeDigit(start);
            while (cut < text.size() && !isPhoneCut(text, cut)) {
                holdsDigit = holdsDigit || mayBeDigit(cut);
                ++cut;
            }
            const bool closed = cut < text.size();
            const Span span{start, closed ? cut + 1 : text.size(), closed};
            start = cut;
            if (!holdsDigit) {
                continue;
            }
            const std::string_view piece = textOf(span);
            const bool isKnown = span.shared() && known.contains(piece);
            if (!window.empty() && (isKnown || span.end - window.front().start > windowSize ||
                                    (span.shared() && windowPieces.contains(piece)))) {
                if (!readWindow()) {
                    return PhoneNumbers{std::move(numbers), {}};
                }
            }
            if (isKnown) {
                if (!readOne(span)) {
                    return PhoneNumbers{std::move(numbers), {}};
                }
                continue;
            }
            window.push_back(span);
            if (span.shared()) {
                windowPieces.insert(piece);
            }
        }
        if (!window.empty()) {
            readWindow();
        }
    } catch (const LimitReached&) {
        return {std::move(numbers), phoneShapes(text, unread)};
    }
    return {std::move(numbers), {}};
}

} // namespace

std::shared_ptr<const PatternDataDetector> PatternDataDetector::make(std::uint64_t enabledTypes) {
    return make(enabledTypes, defaultPhoneRegion());
}

std::shared_ptr<const PatternDataDetector> PatternDataDetector::make(std::uint64_t enabledTypes,
                                                                     std::string phoneRegion) {
    if ((enabledTypes & supportedKinds) == 0) {
        return nullptr;
    }
    return std::make_shared<const PatternDataDetector>(enabledTypes, std::move(phoneRegion));
}

PatternDataDetector::PatternDataDetector(std::uint64_t enabledTypes, std::string phoneRegion,
                                         std::size_t phoneValidationLimit)
    : enabledTypes_(enabledTypes), phoneRegion_(std::move(phoneRegion)), phoneValidationLimit_(phoneValidationLimit),
      webLinks_(std::vector<PatternSource>{{R"(\b(?:https?|ftp)://[^\s<>"]+)", startsWebLink,
                                            FirstUnits{.ascii = "hHfF", .outsideASCII = false, .startsWord = true}}},
                PatternMatcher::Options::caseInsensitive),
      wwwHosts_(std::vector<PatternSource>{{R"((?<![\w./@])www\.[^\s<>"]+)", startsWWWHost,
                                            FirstUnits{.ascii = "wW", .outsideASCII = false, .startsWord = true}}},
                PatternMatcher::Options::caseInsensitive),
      emails_(
          std::vector<PatternSource>{{R"((?<![\w.%+\-])[A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}\b)",
                                      startsEmail,
                                      FirstUnits{.ascii = emailLocalUnits, .outsideASCII = false, .startsWord = true}}},
          PatternMatcher::Options::none),
      dates_(datePatterns(), PatternMatcher::Options::caseInsensitive),
      addresses_(
          std::vector<PatternSource>{
              {R"(\b\d{1,5} (?:\p{Lu}\p{Ll}+ ){1,4}(?:Street|St|Avenue|Ave|Road|Rd|Lane|Boulevard|Drive|Way|Place)\b(?:, \p{Lu}\p{Ll}+(?: \p{Lu}\p{Ll}+)*)?(?:,? \d{5}\b)?)",
               startsHouseNumber, digits}},
          PatternMatcher::Options::none) {}

std::string PatternDataDetector::defaultPhoneRegion() {
    const std::string country = icu::Locale::getDefault().getCountry();
    return country.empty() ? "US" : country;
}

std::vector<DataDetectorResult> PatternDataDetector::results(std::string_view text) const {
    std::vector<DataDetectorResult> found;
    if (text.empty()) {
        return found;
    }
    const ScanText scanned(text);
    if (enabledTypes_ & CheckingType::link) {
        for (const auto& hit : webLinks_.ranges(scanned)) {
            const TextRange range{hit.lowerBound, linkEnd(text, hit)};
            const std::string link(scanned.slice(range));
            found.push_back(
                {CheckingType::link, range, LinkAddress{Unicode::lowercased(link.substr(0, link.find(':'))), link}});
        }
        for (const auto& hit : wwwHosts_.ranges(scanned)) {
            const TextRange range{hit.lowerBound, linkEnd(text, hit)};
            found.push_back(
                {CheckingType::link, range, LinkAddress{"http", "http://" + std::string(scanned.slice(range))}});
        }
        for (const auto& hit : emails_.ranges(scanned)) {
            found.push_back(
                {CheckingType::link, hit, LinkAddress{"mailto", "mailto:" + std::string(scanned.slice(hit))}});
        }
    }
    if (enabledTypes_ & CheckingType::date) {
        for (const auto& hit : dates_.ranges(scanned)) {
            found.push_back({CheckingType::date, hit, std::nullopt});
        }
    }
    if (enabledTypes_ & CheckingType::address) {
        for (const auto& hit : addresses_.ranges(scanned)) {
            found.push_back({CheckingType::address, hit, std::nullopt});
        }
    }
    // How many results from the end of `found` on are numbers of a phone number's shape.
    std::size_t shaped = 0;
    const PhoneSearchText searched =
        enabledTypes_ & CheckingType::phoneNumber ? phoneSearchText(text) : PhoneSearchText{{}, false};
    if ((enabledTypes_ & CheckingType::phoneNumber) && (!Prefilters::enabled || searched.holdsDigit)) {
        const PhoneNumbers numbers =
            phoneNumbers(searched.text, phoneRegion_, searched.accepted, phoneValidationLimit_);
        for (const TextRange& number : numbers.validated) {
            if (number.upperBound <= text.size()) {
                found.push_back({CheckingType::phoneNumber, number, std::nullopt});
            }
        }
        for (const TextRange& number : numbers.shaped) {
            found.push_back({CheckingType::phoneNumber, number, std::nullopt});
        }
        shaped = numbers.shaped.size();
    }
    // A number of a phone number's shape stands for one the library would find inside it: it is widened to whole
    // characters, and merged with a result it overlaps, whose kind the two keep, so that neither loses a character.
    std::vector<bool> byShape(found.size(), false);
    std::fill(byShape.end() - static_cast<std::ptrdiff_t>(shaped), byShape.end(), true);
    std::vector<std::size_t> order(found.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = index;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const TextRange& first = found[a].range;
        const TextRange& second = found[b].range;
        if (first.lowerBound != second.lowerBound) {
            return first.lowerBound < second.lowerBound;
        }
        return first.length() > second.length();
    });
    const auto widened = [&](TextRange range) {
        while (!scanned.isBoundary(range.lowerBound)) {
            --range.lowerBound;
        }
        while (!scanned.isBoundary(range.upperBound)) {
            ++range.upperBound;
        }
        return range;
    };
    struct Kept {
        DataDetectorResult result;
        // Whether it holds a number of a phone number's shape, and whether it has that one's kind.
        bool holdsShape;
        bool kindFromShape;
    };
    const auto merge = [&](Kept& into, Kept&& later) {
        into.result.range = widened(
            {into.result.range.lowerBound, std::max(into.result.range.upperBound, later.result.range.upperBound)});
        if (into.kindFromShape && !later.kindFromShape) {
            into.result.kind = later.result.kind;
            into.result.address = std::move(later.result.address);
            into.kindFromShape = false;
        }
        into.holdsShape = true;
    };
    std::vector<Kept> kept;
    for (const std::size_t index : order) {
        if (found[index].range.empty()) {
            continue;
        }
        Kept next{std::move(found[index]), byShape[index], byShape[index]};
        if (next.holdsShape) {
            next.result.range = widened(next.result.range);
        }
        if (!kept.empty() && next.result.range.lowerBound < kept.back().result.range.upperBound) {
            if (!next.holdsShape && !kept.back().holdsShape) {
                continue;
            }
            merge(kept.back(), std::move(next));
        } else {
            kept.push_back(std::move(next));
        }
        // Widened, it may reach back into the result before.
        while (kept.size() > 1 && kept.back().holdsShape &&
               kept.back().result.range.lowerBound < kept[kept.size() - 2].result.range.upperBound) {
            Kept last = std::move(kept.back());
            kept.pop_back();
            merge(kept.back(), std::move(last));
        }
    }
    std::vector<DataDetectorResult> results;
    results.reserve(kept.size());
    for (Kept& entry : kept) {
        results.push_back(std::move(entry.result));
    }
    return results;
}

} // namespace Platform::DataDetection
