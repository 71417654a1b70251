#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The code regions of a markdown text (fenced blocks, indented blocks and inline code spans), found in one
// line-by-line pass so that the rewriting passes can leave code untouched. The rules are lighter than a full
// markdown parser's on purpose: they only have to keep rewrites out of code.
namespace RuvoDesignKit::MarkdownCodeSpans {

/// A half-open range of byte offsets; both ends lie on character boundaries.
struct Range {
    std::size_t lowerBound = 0;
    std::size_t upperBound = 0;

    /// True when `offset` lies in the range.
    [[nodiscard]] bool contains(std::size_t offset) const { return lowerBound <= offset && offset < upperBound; }
    /// True when both ranges are non-empty and share at least one offset.
    [[nodiscard]] bool overlaps(const Range& other) const {
        return lowerBound < upperBound && other.lowerBound < other.upperBound && lowerBound < other.upperBound &&
               other.lowerBound < upperBound;
    }
    friend bool operator==(const Range&, const Range&) = default;
};

/// The code regions of `text`, sorted stably by their lower bounds. Regions may overlap and are not merged.
[[nodiscard]] std::vector<Range> ranges(std::string_view text);

/// True when `line` begins, in its first character, with a list marker ("-", "*", "+", or 1 to 9 ASCII digits and
/// "." or ")") followed by a space or a tab. Callers decide whether leading blanks are skipped first.
[[nodiscard]] bool isListItemLine(std::string_view line);

/// Answers whether offsets lie in any of a text's code regions, for offsets asked in increasing order: each answer
/// costs the regions passed since the last one, so a whole pass over the text stays linear.
class Membership {
public:
    explicit Membership(const std::vector<Range>& ranges) : ranges_(ranges) {}

    /// True when `offset` lies in some region. Offsets must not decrease from one call to the next.
    [[nodiscard]] bool contains(std::size_t offset);

private:
    const std::vector<Range>& ranges_;
    std::size_t next_ = 0;
    std::size_t reach_ = 0; // the largest upper bound among the regions starting at or before the last offset
};

} // namespace RuvoDesignKit::MarkdownCodeSpans
