/*
 * Finds the stretches of markdown text that are code: fenced blocks, indented blocks and inline
 * spans. `Scanner` goes through the text once, line by line, carrying the open block, the pending
 * backtick runs and the list state from one line to the next. An open block claims a line before
 * new blocks are considered, and inline runs are scanned only in lines no block took. The ranges
 * come out ordered by start, which `Membership` needs to answer lookups in a single forward pass.
 */
#include <RuvoDesignKit/Markdown/MarkdownCodeSpans.hpp>

#include <RuvoDesignKit/Markdown/MarkdownCharacters.hpp>

#include <algorithm>
#include <optional>
#include <utility>

namespace RuvoDesignKit::MarkdownCodeSpans {
namespace {

namespace Characters = MarkdownCharacters;

struct Fence {
    char character = '`';
    std::size_t length = 0;
    std::size_t start = 0;
};

// `end` is the end of the last indented line seen, so blank lines after the block stay outside its
// range.
struct IndentedBlock {
    std::size_t start = 0;
    std::size_t end = 0;
};

/// The run of the character `c` starting at `offset`, counted in characters.
std::size_t runLength(std::string_view text, std::size_t offset, char c) {
    std::size_t end = offset;
    while (Characters::isCharacter(text, end, c)) {
        ++end;
    }
    return end - offset;
}

// Good for one run, since `run` moves the collected ranges out.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::vector<Range> run() {
        std::size_t lineStart = 0;
        while (lineStart < text_.size()) {
            const std::size_t lineEnd = Characters::lineEnd(text_, lineStart);
            step(lineStart, lineEnd);
            lineStart = lineEnd + 1;
        }
        // Blocks still open at the end of the text are closed here, an unclosed fence reaching to
        // the very end. Backtick runs without a partner are dropped and stay plain text.
        if (indentedBlock_) {
            ranges_.push_back({indentedBlock_->start, indentedBlock_->end});
        }
        if (fence_) {
            ranges_.push_back({fence_->start, text_.size()});
        }
        // Inline ranges are added when they close, so an inner one can precede its outer one: "``a
        // `b` c``" yields 4 to 7 first and then 0 to 11.
        std::stable_sort(ranges_.begin(), ranges_.end(),
                         [](const Range& a, const Range& b) { return a.lowerBound < b.lowerBound; });
        return std::move(ranges_);
    }

private:
    void step(std::size_t lineStart, std::size_t lineEnd) {
        const std::string_view line = text_.substr(lineStart, lineEnd - lineStart);
        std::size_t indentation = 0;
        std::size_t contentOffset = 0;
        while (Characters::isBlank(line, contentOffset)) {
            // A tab adds four wherever it stands, so a single tab is enough for an indented block.
            indentation += line[contentOffset] == '\t' ? 4 : 1;
            ++contentOffset;
        }
        const std::string_view content = line.substr(contentOffset);
        const bool blank = content.empty();
        lineStep(line, lineStart, lineEnd, indentation, contentOffset, content, blank);
        // Set here, after `lineStep`, so that its many early returns cannot skip it and it still
        // sees the previous line's value.
        previousLineIsBlank_ = blank;
    }

    void lineStep(std::string_view line, std::size_t lineStart, std::size_t lineEnd, std::size_t indentation,
                  std::size_t contentOffset, std::string_view content, bool blank) {
        if (indentedBlock_) {
            // A blank line neither ends the block nor extends it; it falls inside the range only
            // if another indented line follows.
            if (blank) {
                return;
            }
            if (indentation >= 4) {
                indentedBlock_->end = lineEnd;
                return;
            }
            // No return after this: the line that ends the block may itself open a fence or hold
            // inline code.
            ranges_.push_back({indentedBlock_->start, indentedBlock_->end});
            indentedBlock_.reset();
        }
        if (fence_) {
            const std::size_t run = runLength(content, 0, fence_->character);
            // A closer is at least as long as its opener with only blanks after it: "````" closes
            // "```", while "``" or a run followed by text remains code.
            if (run >= fence_->length && Characters::isBlankOnly(content.substr(run))) {
                ranges_.push_back({fence_->start, lineEnd});
                fence_.reset();
            }
            return;
        }
        // Indented text directly below a paragraph line, or within a list, is continuation text
        // and not code.
        if (!blank && indentation >= 4 && previousLineIsBlank_ && !isInsideList_) {
            indentedBlock_ = IndentedBlock{lineStart, lineEnd};
            return;
        }
        for (const char fenceCharacter : {'`', '~'}) {
            const std::size_t run = runLength(content, 0, fenceCharacter);
            if (run < 3) {
                continue;
            }
            // An info string may not hold a backtick, so such a line is inline code instead.
            if (fenceCharacter == '`' && Characters::contains(content.substr(run), '`')) {
                break;
            }
            fence_ = Fence{fenceCharacter, run, lineStart};
            // An inline opener from before the fence must not pair with a run after it, as that
            // range would swallow the block.
            openerByLength_.clear();
            return;
        }
        if (isListItemLine(content)) {
            isInsideList_ = true;
        } else if (!blank && contentOffset == 0 && previousLineIsBlank_) {
            isInsideList_ = false;
        }
        scanInlineRuns(line, lineStart);
    }

    // Pairs backtick runs of equal length; the pending list outlives the line, so a span may cross
    // line breaks. In "`a` b `c`" the second run closes the first and is removed, so the third
    // opens afresh: 0 to 3 and 6 to 9.
    void scanInlineRuns(std::string_view line, std::size_t lineStart) {
        std::size_t offset = Characters::find(line, '`');
        while (offset != std::string_view::npos) {
            const std::size_t length = runLength(line, offset, '`');
            const std::size_t start = lineStart + offset;
            auto opener = std::find_if(openerByLength_.begin(), openerByLength_.end(),
                                       [&](const auto& entry) { return entry.first == length; });
            if (opener != openerByLength_.end()) {
                ranges_.push_back({opener->second, start + length});
                openerByLength_.erase(opener);
            } else {
                openerByLength_.emplace_back(length, start);
            }
            offset = Characters::find(line, '`', offset + length);
        }
    }

    std::string_view text_;
    std::vector<Range> ranges_;
    // Pending inline openers by run length; a handful at most in real text, so a flat list.
    std::vector<std::pair<std::size_t, std::size_t>> openerByLength_;
    std::optional<Fence> fence_;
    std::optional<IndentedBlock> indentedBlock_;
    // The start of the text counts as following a blank line, so the first line can already open
    // an indented block.
    bool previousLineIsBlank_ = true;
    bool isInsideList_ = false;
};

} // namespace

std::vector<Range> ranges(std::string_view text) {
    return Scanner(text).run();
}

// Expects leading blanks to be stripped already. For "12) x" two digits are counted, the marker
// ends at 3 and the space there makes it a list item; ten digits are refused.
bool isListItemLine(std::string_view line) {
    std::size_t markerEnd = 0;
    if (Characters::isCharacter(line, 0, '-') || Characters::isCharacter(line, 0, '*') ||
        Characters::isCharacter(line, 0, '+')) {
        markerEnd = 1;
    } else {
        std::size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' &&
               Characters::isLoneByte(line, digits)) {
            ++digits;
        }
        if (digits == 0 || digits > 9 ||
            !(Characters::isCharacter(line, digits, '.') || Characters::isCharacter(line, digits, ')'))) {
            return false;
        }
        markerEnd = digits + 1;
    }
    return Characters::isBlank(line, markerEnd);
}

// Offsets must not decrease between calls, because `next_` and `reach_` never go back. Keeping the
// furthest end handles nesting: with 0 to 11 and 4 to 7, offset 8 is still inside.
bool Membership::contains(std::size_t offset) {
    while (next_ < ranges_.size() && ranges_[next_].lowerBound <= offset) {
        reach_ = std::max(reach_, ranges_[next_].upperBound);
        ++next_;
    }
    return offset < reach_;
}

} // namespace RuvoDesignKit::MarkdownCodeSpans
