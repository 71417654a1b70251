#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The split of a streaming reply into settled segments, whose rendering can no longer change, and a live tail.
// A settled segment ends at a blank line outside fenced code, or just before a list item outside fenced code.
// Scanning resumes at the last line that was not yet final when the new text extends the old one (`resume`), so an
// update costs the new text and the last line, not the pending region or the whole reply. Offsets are bytes on
// character boundaries; counts are characters (extended grapheme clusters).
namespace RuvoDesignKit::MarkdownStreamSplit {

struct Segment {
    /// The segment's markdown exactly as in the reply, with its line breaks and the blank line that ended it.
    std::string text;
    /// The segment begins with a list item that continues the list of the segment before it.
    bool continuesList = false;

    friend bool operator==(const Segment&, const Segment&) = default;
};

/// The verdict of the fence tracker on one line.
enum class LineKind {
    fenceDelimiter, ///< the line opened or closed a fence
    insideFence,    ///< the line is content of an open fence
    outsideFence,   ///< an ordinary line; no fence is open
};

struct FenceTracker {
    struct Marker {
        char character = '`'; ///< a backtick or "~"
        std::size_t length = 3;
        friend bool operator==(const Marker&, const Marker&) = default;
    };

    /// The opening run of the fenced block that is open, if any.
    std::optional<Marker> open;

    /// Classifies one line (without its line break), opening or closing the tracked fence.
    LineKind consume(std::string_view line);

    friend bool operator==(const FenceTracker&, const FenceTracker&) = default;
};

/// Where a scan stopped reading its text, so that a resume goes on from the last line instead of re-reading the
/// whole pending region. It describes the state before the unterminated last line, whose verdict is provisional:
/// a later byte can change it (a mark after "- " makes the space part of another character). Not part of a
/// segmentation's value.
struct ScanProgress {
    /// The byte length of the text described.
    std::size_t textSize = 0;
    /// The start of the first line not yet final: the unterminated last line, or the text's end.
    std::size_t lineStart = 0;
    /// False for a segmentation that no scan made.
    bool known = false;
    bool inList = false;
    /// The pending region up to `lineStart` holds a character that is not white space.
    bool pendingHasContent = false;
    bool seamContinuesList = false;
    bool regionStartsInList = false;
    FenceTracker fence;
    std::size_t segmentCount = 0;
    std::size_t segmentStart = 0;
    std::size_t settledLength = 0;
    /// The lines of the pending region up to `lineStart` were all read from its start, with no fence open there.
    bool pendingLinesKnown = false;
    /// Among those lines, one starts a table (as the stabilised tail finds tables).
    bool pendingHasTable = false;

    friend bool operator==(const ScanProgress&, const ScanProgress&) { return true; }
};

struct Segmentation {
    std::vector<Segment> segments;
    /// The text from the end of the last segment to the end of the reply.
    std::string tail;
    /// The tail begins with a list item that continues the list of the last segment.
    bool tailContinuesList = false;
    /// The tail begins with a list item split off directly (without a blank line) from the content before it.
    bool tailStartsInList = false;
    /// The number of characters in all segments together.
    std::size_t settledLength = 0;
    /// The number of bytes in all segments together: where a resumed scan starts, without counting.
    std::size_t settledOffset = 0;
    /// What the scan knew when it stopped; always compares equal.
    ScanProgress progress;

    friend bool operator==(const Segmentation&, const Segmentation&) = default;
};

/// The working state of one scan; the initial value is a fresh scan's.
struct ScanState {
    FenceTracker fence;
    std::vector<Segment> segments;
    /// Inside a list: set when a line starts a list, cleared by a blank line.
    bool inList = false;
    /// Where the pending (not yet settled) region begins.
    std::size_t segmentStart = 0;
    /// The pending region began at a list item continuing the previous segment's list.
    bool seamContinuesList = false;
    /// The pending region began at a list item split off directly from the content before it.
    bool regionStartsInList = false;
    std::size_t settledLength = 0;
};

/// Scans `text` from `from` (the start of a line) with `state`. Never fails.
[[nodiscard]] Segmentation scan(std::string_view text, std::size_t from, ScanState state);

/// Scans `newText` given the previous call's text and result: unchanged when equal, resumed at the last line that
/// was not yet final when `newText` extends `lastText`, afresh otherwise. Always equal to a fresh scan of `newText`;
/// the cost is the new text and the last line, not the pending region.
[[nodiscard]] Segmentation resume(std::string_view lastText, Segmentation last, std::string_view newText);

/// Whether `line` starts a list; `atSegmentStart` tells whether nothing is pending before it.
[[nodiscard]] bool startsList(std::string_view line, bool atSegmentStart);

/// The text to draw for a live tail, or none while nothing is to be drawn for it yet: an unfinished table waits for
/// its header and delimiter rows, a link still being typed shows its label, an emphasis opened on the last line is
/// closed.
[[nodiscard]] std::optional<std::string> stabilizedTail(std::string_view tail);

/// `stabilizedTail(segmentation.tail)`, made from what the scan learnt about the tail's complete lines, so that only
/// its last line is read again.
[[nodiscard]] std::optional<std::string> stabilizedTail(const Segmentation& segmentation);

} // namespace RuvoDesignKit::MarkdownStreamSplit
