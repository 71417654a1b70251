#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>

#include <RuvoDesignKit/Markdown/MarkdownCharacters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCodeSpans.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace RuvoDesignKit {
namespace {

namespace Characters = MarkdownCharacters;
namespace Unicode = Platform::Foundation::Unicode;
constexpr auto npos = std::string_view::npos;
constexpr std::string_view tokenOpen = "\xEE\x80\x80";  // U+E000
constexpr std::string_view tokenClose = "\xEE\x80\x81"; // U+E001

/// Labels compare as text, so a label in two normalisation forms names one footnote.
struct Numbering {
    std::unordered_map<std::string, std::int64_t, Unicode::CanonicalHash, Unicode::CanonicalEqual> numbers;
    std::int64_t nextFree = 1;
};

struct Definition {
    std::string label;
    std::string content;
    std::int64_t number = 0;
};

/// The value of a numeric label: 1 to 6 ASCII digits with a value above 0.
std::optional<std::int64_t> numericValue(std::string_view label) {
    if (label.empty() || label.size() > 6) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (std::size_t offset = 0; offset < label.size(); ++offset) {
        const char c = label[offset];
        if (c < '0' || c > '9' || !Characters::isLoneByte(label, offset)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value > 0 ? std::optional(value) : std::nullopt;
}

/// Calls `visit(start, end, label)` for every footnote reference of `text`, in order.
template <typename Visitor> void forEachReference(std::string_view text, Visitor visit) {
    const auto ranges = MarkdownCodeSpans::ranges(text);
    MarkdownCodeSpans::Membership code(ranges);
    std::size_t closing = npos;
    bool closingSearched = false;
    for (std::size_t found = Characters::findPair(text, "[^"); found != npos;) {
        // The first "]" after each opener only moves forward, so it is looked up again only once passed.
        if (!closingSearched || (closing != npos && closing < found + 2)) {
            closing = Characters::find(text, ']', found + 2);
            closingSearched = true;
        }
        if (closing == npos) {
            return;
        }
        const std::string_view label = text.substr(found + 2, closing - found - 2);
        const bool skipped = label.empty() || Characters::hasWhitespace(label) || code.contains(found) ||
                             (found > 0 && Characters::isCharacter(text, found - 1, '\\'));
        if (skipped) {
            found = Characters::findPair(text, "[^", found + 2);
            continue;
        }
        visit(found, closing + 1, label);
        found = Characters::findPair(text, "[^", closing + 1);
    }
}

std::int64_t numberFor(Numbering& numbering, std::string_view label) {
    if (const auto known = numbering.numbers.find(std::string(label)); known != numbering.numbers.end()) {
        return known->second;
    }
    std::int64_t assigned = 0;
    if (const auto value = numericValue(label)) {
        assigned = *value;
    } else {
        assigned = numbering.nextFree++;
    }
    numbering.numbers.emplace(std::string(label), assigned);
    return assigned;
}

std::string replacingReferences(std::string_view text, Numbering& numbering) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    forEachReference(text, [&](std::size_t start, std::size_t end, std::string_view label) {
        result.append(text.substr(copied, start - copied));
        result.append(MarkdownPlaceholder::footnoteReference(numberFor(numbering, label)).token());
        copied = end;
    });
    result.append(text.substr(copied));
    return result;
}

/// The label and content of a definition line: "[^" in the first column, a label without white space, "]:".
std::optional<Definition> definitionLine(std::string_view line) {
    if (!Characters::isCharacter(line, 0, '[') || !Characters::isCharacter(line, 1, '^')) {
        return std::nullopt;
    }
    const std::size_t closing = Characters::find(line, ']', 2);
    if (closing == npos || closing == 2 || !Characters::isCharacter(line, closing + 1, ':')) {
        return std::nullopt;
    }
    const std::string_view label = line.substr(2, closing - 2);
    if (Characters::hasWhitespace(label)) {
        return std::nullopt;
    }
    return Definition{std::string(label), std::string(line.substr(Characters::skipBlanks(line, closing + 2))), 0};
}

/// The lines of `text`; a text ending in a line feed has an empty last line.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = Characters::lineEnd(text, start);
        result.push_back(text.substr(start, end - start));
        if (end == text.size()) {
            return result;
        }
        start = end + 1;
    }
}

} // namespace

std::optional<MarkdownPlaceholder> MarkdownPlaceholder::fromTokenBody(std::string_view body) {
    if (body.size() < 2 || !(body[0] == 'r' || body[0] == 'd') || !Characters::isLoneByte(body, 0)) {
        return std::nullopt;
    }
    std::string_view digits = body.substr(1);
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || (negative && value != 0)) {
        return std::nullopt;
    }
    return MarkdownPlaceholder(body[0] == 'r' ? Kind::footnoteReference : Kind::footnoteDefinition, value);
}

std::string MarkdownPlaceholder::token() const {
    std::string result(tokenOpen);
    result += kind_ == Kind::footnoteReference ? 'r' : 'd';
    result += std::to_string(number_);
    result += tokenClose;
    return result;
}

std::string MarkdownPlaceholder::rewritingFootnotes(std::string_view text) {
    if (text.find("[^") == npos) {
        return std::string(text);
    }
    const auto codeRanges = MarkdownCodeSpans::ranges(text);
    MarkdownCodeSpans::Membership code(codeRanges);
    const auto textLines = lines(text);
    std::string body;
    body.reserve(text.size());
    std::vector<Definition> definitions;
    for (std::size_t index = 0; index < textLines.size(); ++index) {
        const std::string_view line = textLines[index];
        const auto lineStart = static_cast<std::size_t>(line.data() - text.data());
        std::optional<Definition> definition;
        if (!code.contains(lineStart)) {
            definition = definitionLine(line);
        }
        if (!definition) {
            body.append(line);
            if (index + 1 < textLines.size()) {
                body += '\n';
            }
            continue;
        }
        while (index + 1 < textLines.size() && Characters::isBlank(textLines[index + 1], 0)) {
            const std::string_view continuation = textLines[++index];
            definition->content += '\n';
            definition->content.append(continuation.substr(Characters::skipBlanks(continuation)));
        }
        definitions.push_back(std::move(*definition));
    }

    Numbering numbering;
    std::int64_t largest = 0;
    auto consider = [&](std::string_view label) { largest = std::max(largest, numericValue(label).value_or(0)); };
    forEachReference(body, [&](std::size_t, std::size_t, std::string_view label) { consider(label); });
    for (const auto& definition : definitions) {
        consider(definition.label);
        forEachReference(definition.content,
                         [&](std::size_t, std::size_t, std::string_view label) { consider(label); });
    }
    numbering.nextFree = largest + 1;

    std::string result = replacingReferences(body, numbering);
    if (definitions.empty()) {
        return result;
    }
    while (!result.empty() && result.back() == '\n' && Characters::isLoneByte(result, result.size() - 1)) {
        result.pop_back();
    }
    for (auto& definition : definitions) {
        definition.number = numberFor(numbering, definition.label);
    }
    std::stable_sort(definitions.begin(), definitions.end(),
                     [](const Definition& a, const Definition& b) { return a.number < b.number; });
    for (const auto& definition : definitions) {
        result += "\n\n";
        result += footnoteDefinition(definition.number).token();
        result += ' ';
        result += replacingReferences(definition.content, numbering);
    }
    return result;
}

std::vector<MarkdownPlaceholder::Piece> MarkdownPlaceholder::pieces(std::string_view text) {
    std::vector<Piece> result;
    std::size_t pendingStart = 0;
    std::size_t closing = npos;
    bool closingSearched = false;
    for (std::size_t open = Characters::findScalar(text, tokenOpen); open != npos;) {
        const std::size_t bodyStart = open + tokenOpen.size();
        if (!closingSearched || (closing != npos && closing < bodyStart)) {
            closing = Characters::findScalar(text, tokenClose, bodyStart);
            closingSearched = true;
        }
        if (closing == npos) {
            break;
        }
        const auto placeholder = fromTokenBody(text.substr(bodyStart, closing - bodyStart));
        if (!placeholder) {
            open = Characters::findScalar(text, tokenOpen, bodyStart);
            continue;
        }
        if (open > pendingStart) {
            result.push_back(Piece::text(std::string(text.substr(pendingStart, open - pendingStart))));
        }
        result.push_back(Piece::placeholder(*placeholder));
        pendingStart = closing + tokenClose.size();
        open = Characters::findScalar(text, tokenOpen, pendingStart);
    }
    if (pendingStart < text.size() || result.empty()) {
        result.push_back(Piece::text(std::string(text.substr(pendingStart))));
    }
    return result;
}

std::optional<MarkdownPlaceholder::Leading> MarkdownPlaceholder::leadingPlaceholder(std::string_view text) {
    const std::size_t start = Characters::skipWhitespace(text);
    if (text.substr(start, tokenOpen.size()) != tokenOpen || !Characters::isLoneScalar(text, start, tokenOpen.size())) {
        return std::nullopt;
    }
    const std::size_t bodyStart = start + tokenOpen.size();
    const std::size_t closing = Characters::findScalar(text, tokenClose, bodyStart);
    if (closing == npos) {
        return std::nullopt;
    }
    const auto placeholder = fromTokenBody(text.substr(bodyStart, closing - bodyStart));
    if (!placeholder) {
        return std::nullopt;
    }
    return Leading{*placeholder, std::string(text.substr(closing + tokenClose.size()))};
}

} // namespace RuvoDesignKit
