#include <RuvoDesignKit/Markdown/MarkdownCodeSpans.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace RuvoDesignKit {

namespace {

/// The bracketed label with the opening parenthesis, the destination with at most one level of balanced
/// parentheses, and the closing parenthesis.
constexpr char16_t linkPattern[] = uR"((\[[^\]]*\]\()([^()]*(?:\([^()]*\)[^()]*)*)(\)))";

const icu::RegexPattern& linkExpression() {
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UParseError where;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(
            icu::RegexPattern::compile(icu::UnicodeString(linkPattern), 0, where, status));
        if (U_FAILURE(status) || !compiled) {
            throw std::logic_error("the link destination expression does not compile");
        }
        return compiled;
    }();
    return *pattern;
}

/// A text as UTF-16 for ICU's matcher, with the UTF-8 offset of every UTF-16 index and of the end. Each ill-formed
/// byte sequence reads as one U+FFFD and maps back to where it starts.
struct UTF16Text {
    explicit UTF16Text(std::string_view text) : units(static_cast<std::int32_t>(text.size()), 0, 0) {
        offsets.reserve(text.size() + 1);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        const auto length = static_cast<std::int32_t>(text.size());
        for (std::int32_t index = 0; index < length;) {
            const std::int32_t start = index;
            UChar32 scalar = 0;
            U8_NEXT_OR_FFFD(bytes, index, length, scalar);
            units.append(scalar);
            offsets.insert(offsets.end(), U16_LENGTH(scalar), static_cast<std::size_t>(start));
        }
        offsets.push_back(text.size());
    }

    icu::UnicodeString units;
    std::vector<std::size_t> offsets;
};

/// Whether match ranges, asked in increasing order, overlap any code region: a running maximum of the upper bounds
/// of the regions that start before the match ends.
class CodeOverlap {
public:
    explicit CodeOverlap(std::vector<MarkdownCodeSpans::Range> ranges) : ranges_(std::move(ranges)) {
        std::erase_if(ranges_, [](const auto& range) { return range.lowerBound >= range.upperBound; });
    }

    [[nodiscard]] bool overlaps(MarkdownCodeSpans::Range match) {
        while (next_ < ranges_.size() && ranges_[next_].lowerBound < match.upperBound) {
            reach_ = std::max(reach_, ranges_[next_].upperBound);
            ++next_;
        }
        return match.lowerBound < match.upperBound && reach_ > match.lowerBound;
    }

private:
    std::vector<MarkdownCodeSpans::Range> ranges_;
    std::size_t next_ = 0;
    std::size_t reach_ = 0;
};

} // namespace

std::string MarkdownRenderContext::percentEncodingLinkDestinationSpaces(std::string_view markdown) {
    if (markdown.find("](") == std::string_view::npos) {
        return std::string(markdown);
    }
    CodeOverlap code(MarkdownCodeSpans::ranges(markdown));
    const UTF16Text text(markdown);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(linkExpression().matcher(text.units, status));
    if (U_FAILURE(status)) {
        return std::string(markdown);
    }

    std::string result;
    result.reserve(markdown.size() + 16);
    std::size_t copied = 0;
    const auto at = [&](std::int32_t index) { return text.offsets[static_cast<std::size_t>(index)]; };
    while (matcher->find(status) && U_SUCCESS(status)) {
        const std::size_t start = at(matcher->start(status));
        const std::size_t end = at(matcher->end(status));
        const std::size_t destinationStart = at(matcher->start(2, status));
        const std::size_t destinationEnd = at(matcher->end(2, status));
        if (U_FAILURE(status)) {
            break;
        }
        const std::string_view destination = markdown.substr(destinationStart, destinationEnd - destinationStart);
        if (destination.find(' ') == std::string_view::npos || destination.find('"') != std::string_view::npos ||
            code.overlaps({start, end})) {
            continue;
        }
        result.append(markdown.substr(copied, destinationStart - copied));
        for (const char c : destination) {
            if (c == ' ') {
                result += "%20";
            } else {
                result += c;
            }
        }
        copied = destinationEnd;
    }
    result.append(markdown.substr(copied));
    return result;
}

} // namespace RuvoDesignKit
