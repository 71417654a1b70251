// The web fetch tool's text conversion. Every step is one linear scan over the text, so a page of any size costs a
// fixed number of passes.
#include <RuvoHarness/Tools/HTMLText.hpp>
#include <RuvoHarness/Tools/WebFetchTool.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <array>
#include <cstdint>
#include <limits>

namespace RuvoHarness {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

constexpr auto npos = std::string_view::npos;

char lowerASCII(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// True when `text` at `at` begins with `word` (lower-case ASCII) in any letter case.
bool hasPrefixIgnoringCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lowerASCII(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

/// The first occurrence of `word` (starting with '<', lower-case ASCII) at or after `from`, in any letter case.
std::size_t findIgnoringCase(std::string_view text, std::string_view word, std::size_t from) {
    for (std::size_t at = text.find('<', from); at != npos; at = text.find('<', at + 1)) {
        if (hasPrefixIgnoringCase(text, at, word)) {
            return at;
        }
    }
    return npos;
}

/// A word character of the regular-expression engine (`\w`): letters, marks, decimal digits, connectors.
bool isWordCharacterAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return false;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
               byte == '_';
    }
    std::size_t cursor = at;
    const char32_t scalar = Unicode::detail::decodeScalar(text, cursor);
    using Category = Unicode::GeneralCategory;
    switch (Unicode::generalCategory(scalar)) {
    case Category::uppercaseLetter:
    case Category::lowercaseLetter:
    case Category::titlecaseLetter:
    case Category::modifierLetter:
    case Category::otherLetter:
    case Category::letterNumber:
    case Category::nonspacingMark:
    case Category::spacingMark:
    case Category::enclosingMark:
    case Category::decimalNumber:
    case Category::connectorPunctuation:
        return true;
    default:
        return scalar == 0x200C || scalar == 0x200D;
    }
}

/// Drops every `<tag …>…</tag>` element (the shortest match, names in any case; the name must end at a word
/// boundary).
std::string removeElements(std::string_view text, std::string_view tag) {
    const std::string closing = "</" + std::string(tag) + ">";
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    std::size_t at = text.find('<');
    while (at != npos) {
        const std::size_t nameEnd = at + 1 + tag.size();
        if (!hasPrefixIgnoringCase(text, at + 1, tag) || isWordCharacterAt(text, nameEnd)) {
            at = text.find('<', at + 1);
            continue;
        }
        // A start without a '>' or a closing tag after it means no later start has one either.
        const std::size_t startEnd = text.find('>', nameEnd);
        if (startEnd == npos) {
            break;
        }
        const std::size_t close = findIgnoringCase(text, closing, startEnd + 1);
        if (close == npos) {
            break;
        }
        result.append(text.substr(copied, at - copied));
        copied = close + closing.size();
        at = text.find('<', copied);
    }
    result.append(text.substr(copied));
    return result;
}

constexpr std::array<std::string_view, 13> blockTags = {"br", "p",  "div", "li", "tr", "section", "article",
                                                        "h1", "h2", "h3",  "h4", "h5", "h6"};

/// The length of the block-tag form starting at `at` ("<p>", "<p ", "</p>"), or 0.
std::size_t blockFormLength(std::string_view text, std::size_t at) {
    const bool closing = at + 1 < text.size() && text[at + 1] == '/';
    const std::size_t nameStart = at + (closing ? 2 : 1);
    for (const std::string_view tag : blockTags) {
        if (!hasPrefixIgnoringCase(text, nameStart, tag)) {
            continue;
        }
        const std::size_t end = nameStart + tag.size();
        if (end < text.size() && (text[end] == '>' || (!closing && text[end] == ' '))) {
            return end + 1 - at;
        }
    }
    return 0;
}

/// A line feed before every block-tag form, the form itself written in lower case.
std::string breakBeforeBlocks(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    std::size_t copied = 0;
    for (std::size_t at = text.find('<'); at != npos; at = text.find('<', at + 1)) {
        const std::size_t length = blockFormLength(text, at);
        if (length == 0) {
            continue;
        }
        result.append(text.substr(copied, at - copied));
        result.push_back('\n');
        for (std::size_t i = 0; i < length; ++i) {
            result.push_back(lowerASCII(text[at + i]));
        }
        copied = at + length;
        at = copied - 1;
    }
    result.append(text.substr(copied));
    return result;
}

} // namespace

std::string HTMLText::blankingTags(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    std::size_t at = text.find('<');
    while (at != npos) {
        if (at + 1 < text.size() && text[at + 1] == '>') {
            at = text.find('<', at + 1);
            continue;
        }
        const std::size_t end = text.find('>', at + 1);
        if (end == npos) {
            break;
        }
        result.append(text.substr(copied, at - copied));
        result.push_back(' ');
        copied = end + 1;
        at = text.find('<', copied);
    }
    result.append(text.substr(copied));
    return result;
}

std::string HTMLText::collapsingWhitespace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t offset = 0;
    bool pendingBlank = false;
    while (offset < text.size()) {
        const std::size_t start = offset;
        const char32_t scalar = Unicode::detail::decodeScalar(text, offset);
        if (Unicode::isWhitespaceOrNewline(scalar)) {
            pendingBlank = !result.empty();
            continue;
        }
        if (pendingBlank) {
            result.push_back(' ');
            pendingBlank = false;
        }
        result.append(text.substr(start, offset - start));
    }
    return result;
}

namespace {

struct NamedEntity {
    std::string_view entity;
    std::string_view replacement;
};

constexpr std::array<NamedEntity, 12> namedEntities = {{
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&#39;", "'"},
    {"&apos;", "'"},
    {"&nbsp;", " "},
    {"&copy;", "\xC2\xA9"},
    {"&reg;", "\xC2\xAE"},
    {"&hellip;", "\xE2\x80\xA6"},
    {"&mdash;", "\xE2\x80\x94"},
    {"&ndash;", "\xE2\x80\x93"},
}};

/// One pass over the named references; a reference the replacement of another one spells is left as it is.
std::string decodeNamed(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find('&'); at != npos; at = text.find('&', at + 1)) {
        for (const auto& [entity, replacement] : namedEntities) {
            if (text.substr(at, entity.size()) == entity) {
                result.append(text.substr(copied, at - copied));
                result.append(replacement);
                copied = at + entity.size();
                at = copied - 1;
                break;
            }
        }
    }
    result.append(text.substr(copied));
    return result;
}

/// "&#" digits ";" becomes its scalar when the number is one; anything else stays as written.
std::string decodeDecimal(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find("&#"); at != npos; at = text.find("&#", at + 1)) {
        std::size_t end = at + 2;
        std::uint64_t value = 0;
        bool overflow = false;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            const auto digit = static_cast<std::uint64_t>(text[end] - '0');
            overflow =
                overflow || value > (static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) - digit) / 10;
            value = overflow ? 0 : value * 10 + digit;
            ++end;
        }
        if (end == at + 2 || end >= text.size() || text[end] != ';') {
            continue;
        }
        const bool isScalar = !overflow && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        if (!isScalar) {
            at = end;
            continue;
        }
        result.append(text.substr(copied, at - copied));
        Platform::Foundation::Unicode::appendScalar(result, static_cast<char32_t>(value));
        copied = end + 1;
        at = end;
    }
    result.append(text.substr(copied));
    return result;
}

/// Each line without its leading and trailing blanks and tabs.
std::string trimLines(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == npos ? npos : end - start);
        result.append(Unicode::trimming(line, [](char32_t scalar) { return Unicode::isWhitespace(scalar); }));
        if (end == npos) {
            break;
        }
        result.push_back('\n');
        start = end + 1;
    }
    return result;
}

/// Runs of three or more line feeds become two.
std::string collapseBlankLines(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t run = 0;
    for (const char c : text) {
        run = c == '\n' ? run + 1 : 0;
        if (run <= 2) {
            result.push_back(c);
        }
    }
    return result;
}

} // namespace

std::string WebFetchTool::decodeEntities(std::string_view text) {
    return decodeDecimal(decodeNamed(text));
}

std::string WebFetchTool::htmlToText(std::string_view html) {
    std::string text = removeElements(html, "script");
    text = removeElements(text, "style");
    text = removeElements(text, "noscript");
    text = breakBeforeBlocks(text);
    text = HTMLText::blankingTags(text);
    text = decodeEntities(text);
    text = collapseBlankLines(trimLines(text));
    return std::string(Unicode::trimmingWhitespaceAndNewlines(text));
}

} // namespace RuvoHarness
