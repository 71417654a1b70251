/*
 * Cuts a growing markdown text into settled segments and a tail, and derives from the tail a text
 * that can be drawn while it is still being typed. One line loop tracks code fences, closes the
 * pending region at a blank line or list item, and records its state before an unterminated last
 * line. `resume` undoes what that line settled and enters the same loop there. `stabilizedTail`
 * works on the tail alone: it holds back an unfinished table, reduces a half-typed link to its
 * label and closes emphasis, using the recorded state to avoid reading lines again.
 */
#include <RuvoDesignKit/Markdown/MarkdownStreamSplit.hpp>

#include <RuvoDesignKit/Markdown/MarkdownCharacters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCodeSpans.hpp>

#include <algorithm>
#include <utility>

namespace RuvoDesignKit::MarkdownStreamSplit {
namespace {

namespace Characters = MarkdownCharacters;
constexpr auto notFound = std::string_view::npos;

// The loop has no bound of its own: it relies on `isCharacter` being false at the text's end.
std::size_t splitRunLength(std::string_view text, std::size_t offset, char c) {
    std::size_t end = offset;
    while (Characters::isCharacter(text, end, c)) {
        ++end;
    }
    return end - offset;
}

/// Calls `visit(lineStart, lineEnd)` for each line from `from` until it returns false; a text ending in a line feed
/// has no empty last line.
template <typename Visitor> void forEachLine(std::string_view text, std::size_t from, Visitor visit) {
    // "a\nb" gives the lines (0, 1) and (2, 3); "a\n" gives only (0, 1), because the next start,
    // 2, is already the size.
    std::size_t lineStart = from;
    while (lineStart < text.size()) {
        const std::size_t lineEnd = Characters::lineEnd(text, lineStart);
        if (!visit(lineStart, lineEnd)) {
            return;
        }
        lineStart = lineEnd + 1;
    }
}

// Needs at least one pipe and one dash, so "--- | :-:" passes while "---", which may be a rule or
// a heading underline, and an empty line do not. A mark joined to one of the bytes makes it
// another character and fails the row.
bool isDelimiterRow(std::string_view text) {
    bool pipe = false;
    bool dash = false;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        const char c = text[offset];
        if ((c != '-' && c != ':' && c != '|' && c != ' ' && c != '\t') || !Characters::isLoneByte(text, offset)) {
            return false;
        }
        pipe = pipe || c == '|';
        dash = dash || c == '-';
    }
    return pipe && dash;
}

std::string_view rest(std::string_view line) {
    return line.substr(Characters::skipBlanks(line));
}

bool endsInsideFence(std::string_view text) {
    FenceTracker tracker;
    forEachLine(text, 0, [&](std::size_t start, std::size_t end) {
        (void)tracker.consume(text.substr(start, end - start));
        return true;
    });
    return tracker.open.has_value();
}

// Replaces a link whose destination is still being typed by its label: in "see [the docs](exam"
// the opener stands at 13 and the bracket at 4, which gives "see the docs". Text without such a
// link comes back unchanged.
std::string hideLink(std::string_view text) {
    // An opener before the last line feed has that line feed in its destination, which leaves the text unchanged;
    // so only the last line is searched.
    const std::size_t lastFeed = Characters::findLast(text, '\n', text.size());
    const std::size_t lastLine = lastFeed == notFound ? 0 : lastFeed + 1;
    const std::string_view line = text.substr(lastLine);
    std::size_t opener = notFound;
    for (std::size_t end = line.size(); end > 0;) {
        // A match may start at `end - 1` at the latest, so after a rejected one at `inLine` the
        // search goes on strictly before it and the loop ends.
        const std::size_t inLine = line.rfind("](", end - 1);
        if (inLine == notFound) {
            break;
        }
        const std::size_t found = lastLine + inLine;
        if (Characters::isLoneByte(text, found) && Characters::isLoneByte(text, found + 1)) {
            opener = found;
            break;
        }
        end = inLine;
    }
    if (opener == notFound) {
        return std::string(text);
    }
    const std::string_view destination = text.substr(opener + 2);
    // A closing parenthesis means the link is complete; the other characters mean that this is not
    // a plain destination still growing. In each case the text stays as typed.
    for (const char stop : {')', ' ', '\t', '\n', '`'}) {
        if (Characters::contains(destination, stop)) {
            return std::string(text);
        }
    }
    // The nearest bracket before the opener wins, so "[a [b](c" becomes "[a b". The whole text is
    // searched, not only the last line, since a label may begin on an earlier one.
    const std::size_t bracket = Characters::findLast(text, '[', opener);
    if (bracket == notFound || Characters::contains(text.substr(bracket), '`')) {
        return std::string(text);
    }
    // An image's "!" goes with its bracket: "![logo](im" becomes "logo", not "!logo".
    const std::size_t cut = bracket > 0 && Characters::isCharacter(text, bracket - 1, '!') ? bracket - 1 : bracket;
    std::string result(text.substr(0, cut));
    result.append(text.substr(bracket + 1, opener - bracket - 1));
    return result;
}

/// The occurrences of `pair` in `line`, counted without overlap from the start, and where the last one stands.
std::pair<std::size_t, std::size_t> countPairs(std::string_view line, std::string_view pair) {
    std::size_t count = 0;
    std::size_t last = notFound;
    for (std::size_t found = Characters::findPair(line, pair); found != notFound;
         found = Characters::findPair(line, pair, found + 2)) {
        ++count;
        last = found;
    }
    return {count, last};
}

// A run of marks opens emphasis only when text follows it directly; at the line's end or before a
// blank it does not count yet.
bool opensBeforeText(std::string_view line, std::size_t after) {
    return after < line.size() && !Characters::isBlank(line, after);
}

// Picks the mark that closes the emphasis left open on `line`, trying double marks before the
// single star. An odd count means the last pair has no partner. It is tested first because `last`
// is `notFound` when there is no pair.
std::optional<std::string_view> closer(std::string_view line) {
    if (const auto [count, last] = countPairs(line, "**"); count % 2 == 1 && opensBeforeText(line, last + 2)) {
        return "**";
    }
    if (const auto [count, last] = countPairs(line, "__");
        count % 2 == 1 && opensBeforeText(line, last + 2) && !Characters::isLetterOrNumberBefore(line, last)) {
        return "__";
    }
    std::size_t stars = 0;
    std::size_t lastStar = notFound;
    for (std::size_t found = Characters::find(line, '*'); found != notFound;
         found = Characters::find(line, '*', found + 1)) {
        ++stars;
        lastStar = found;
    }
    const std::size_t pairs = countPairs(line, "**").first;
    // Stars that belong to pairs are taken off first: "**a** *b" has five stars and two pairs,
    // which leaves one single star to close. A last star that directly follows another star is not
    // taken for a single one.
    if ((stars - 2 * pairs) % 2 == 1 && opensBeforeText(line, lastStar + 1) &&
        (lastStar == 0 || !Characters::isCharacter(line, lastStar - 1, '*'))) {
        return "*";
    }
    return std::nullopt;
}

// Only the last line is completed. A backtick in it leaves the text alone, as the marks may belong
// to a code span.
std::string closeEmphasis(std::string text) {
    const std::size_t lastFeed = Characters::findLast(text, '\n', text.size());
    const std::size_t lineStart = lastFeed == notFound ? 0 : lastFeed + 1;
    const std::string_view line = std::string_view(text).substr(lineStart);
    if (line.empty() || Characters::contains(line, '`')) {
        return text;
    }
    const auto close = closer(line);
    if (!close) {
        return text;
    }
    std::size_t insertion = text.size();
    // The closer goes before trailing blanks, since a mark after a blank would not close emphasis:
    // "a **bo " becomes "a **bo** ".
    while (insertion > lineStart && Characters::isBlank(text, insertion - 1)) {
        --insertion;
    }
    std::string result;
    result.reserve(text.size() + close->size());
    result.append(text, 0, insertion).append(*close).append(text, insertion);
    return result;
}

/// Where the first table of `text` starts, if it has one.
std::optional<std::size_t> tableStart(std::string_view text) {
    FenceTracker tracker;
    bool previousHadPipe = false;
    std::size_t previousStart = 0;
    std::optional<std::size_t> start;
    forEachLine(text, 0, [&](std::size_t lineStart, std::size_t lineEnd) {
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // A fence line or its content cannot be a table's header, so the line before it is
        // forgotten too.
        if (tracker.consume(line) != LineKind::outsideFence) {
            previousHadPipe = false;
            return true;
        }
        const std::string_view lineRest = rest(line);
        if (Characters::isCharacter(lineRest, 0, '|')) {
            start = lineStart;
            return false;
        }
        // The header is known only once the delimiter row arrives: in "a | b\n--- | ---" the row
        // starts at 6, and the table at 0, where the line before it began.
        if (isDelimiterRow(lineRest)) {
            start = previousHadPipe ? previousStart : lineStart;
            return false;
        }
        previousHadPipe = Characters::contains(lineRest, '|');
        previousStart = lineStart;
        return true;
    });
    return start;
}

} // namespace

// The opening run is remembered with its character and length, because a closing run must use the
// same character, be at least as long and have only blanks after it. After "````", a line "```" is
// content and "`````" closes. Lines must be passed in order, each once, since each call can change
// `open`.
LineKind FenceTracker::consume(std::string_view line) {
    const std::size_t runStart = Characters::skipBlanks(line);
    for (const char fenceCharacter : {'`', '~'}) {
        const std::size_t run = splitRunLength(line, runStart, fenceCharacter);
        if (run == 0) {
            continue;
        }
        // One or two marks are ordinary text, and a line cannot begin with the other character as
        // well, so the open fence alone decides.
        if (run < 3) {
            break;
        }
        if (!open) {
            open = Marker{fenceCharacter, run};
            return LineKind::fenceDelimiter;
        }
        if (open->character == fenceCharacter && run >= open->length &&
            Characters::isBlankOnly(line.substr(runStart + run))) {
            open.reset();
            return LineKind::fenceDelimiter;
        }
        return LineKind::insideFence;
    }
    return open ? LineKind::insideFence : LineKind::outsideFence;
}

bool startsList(std::string_view line, bool atSegmentStart) {
    if (!MarkdownCodeSpans::isListItemLine(line)) {
        return false;
    }
    // With nothing pending before it, a list may start at any number; after content, bullets still
    // pass but "10. x" does not, as its second byte is neither "." nor ")".
    if (atSegmentStart || line[0] == '-' || line[0] == '*' || line[0] == '+') {
        return true;
    }
    // After content only a list that starts at one interrupts it.
    return line[0] == '1' && (line[1] == '.' || line[1] == ')');
}

namespace {

/// What the stabilised tail needs of the pending region's complete lines: whether they were all read from its
/// start, and whether one of them starts a table.
struct PendingLines {
    bool known = false;
    bool hasTable = false;

    /// The table search of the stabilised tail, one line further; a table that it finds ends the search.
    void add(std::string_view line, LineKind kind) {
        // Only whether a table starts matters here, not where, so the header line above a
        // delimiter row need not be remembered as in `tableStart`.
        if (!hasTable && kind == LineKind::outsideFence) {
            const std::string_view lineRest = rest(line);
            hasTable = Characters::isCharacter(lineRest, 0, '|') || isDelimiterRow(lineRest);
        }
    }
};

/// Scans the lines from `from` on. `pendingHasContent` tells whether the pending region before `from` holds a
/// character that is not white space, `pendingLines` what is known of its lines; `reusedTail` is the text from
/// `reusedTailStart` to some earlier end of `text`, moved in so that the new tail is extended rather than copied.
Segmentation scanLines(std::string_view text, std::size_t from, ScanState state, bool pendingHasContent,
                       PendingLines pendingLines, std::string reusedTail = {}, std::size_t reusedTailStart = notFound) {
    // Settles the pending region up to `end` but leaves `segmentStart` alone: the caller must move
    // it right after. The seam flag still describes the region being closed, so callers change it
    // only after this call.
    auto close = [&](std::size_t end) {
        const std::string_view pending = text.substr(state.segmentStart, end - state.segmentStart);
        state.settledLength += Characters::count(pending);
        state.segments.push_back(Segment{std::string(pending), state.seamContinuesList});
        pendingHasContent = false;
        // A segment never ends inside a fence, so the next region starts with none open.
        pendingLines = PendingLines{true, false};
    };
    auto consumeLine = [&](std::size_t lineStart, std::size_t lineEnd) {
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        const bool terminated = lineEnd < text.size();
        const std::size_t nextLine = terminated ? lineEnd + 1 : text.size();
        const LineKind kind = state.fence.consume(line);
        if (kind != LineKind::outsideFence) {
            // Fence lines only join the pending region.
        } else if (terminated && Characters::isBlankOnly(line)) {
            if (pendingHasContent) {
                close(nextLine);
                state.segmentStart = nextLine;
                state.seamContinuesList = false;
                state.regionStartsInList = false;
            }
            state.inList = false;
        } else if (state.inList) {
            // Each further item settles the one before it: in "- a\n- b" the second item closes "-
            // a\n" and starts a region that continues the list. Other lines only join the current
            // item.
            if (MarkdownCodeSpans::isListItemLine(line) && pendingHasContent) {
                close(lineStart);
                state.segmentStart = lineStart;
                state.seamContinuesList = true;
                state.regionStartsInList = true;
            }
        } else if (startsList(line, lineStart == state.segmentStart)) {
            state.inList = true;
            if (pendingHasContent) {
                close(lineStart);
                state.segmentStart = lineStart;
            }
            state.seamContinuesList = false;
            state.regionStartsInList = true;
        } else {
            state.inList = false;
        }
        // A line feed ends every character, so the pending region holds content when one of its lines does.
        if (state.segmentStart <= lineStart) {
            if (!pendingHasContent) {
                pendingHasContent = Characters::hasNonWhitespace(line);
            }
            pendingLines.add(line, kind);
        }
    };
    // Copies the state as it stands, so it must be called before the line at `lineStart` is
    // consumed. The segment count later shows which segments came from a provisional verdict.
    auto progressAt = [&](std::size_t lineStart) {
        ScanProgress progress;
        progress.textSize = text.size();
        progress.lineStart = lineStart;
        progress.known = true;
        progress.inList = state.inList;
        progress.pendingHasContent = pendingHasContent;
        progress.seamContinuesList = state.seamContinuesList;
        progress.regionStartsInList = state.regionStartsInList;
        progress.fence = state.fence;
        progress.segmentCount = state.segments.size();
        progress.segmentStart = state.segmentStart;
        progress.settledLength = state.settledLength;
        progress.pendingLinesKnown = pendingLines.known;
        progress.pendingHasTable = pendingLines.hasTable;
        return progress;
    };

    ScanProgress progress;
    std::size_t lineStart = from;
    while (true) {
        if (lineStart >= text.size()) {
            progress = progressAt(text.size());
            break;
        }
        const std::size_t lineEnd = Characters::lineEnd(text, lineStart);
        if (lineEnd == text.size()) {
            // The last line's verdict stands only until more text arrives.
            progress = progressAt(lineStart);
            consumeLine(lineStart, lineEnd);
            break;
        }
        consumeLine(lineStart, lineEnd);
        lineStart = lineEnd + 1;
    }

    Segmentation result;
    result.segments = std::move(state.segments);
    const std::size_t reusedEnd = reusedTailStart == notFound ? notFound : reusedTailStart + reusedTail.size();
    // The old tail is kept only when the new one starts inside it: its front is dropped and the
    // bytes after `reusedEnd` are added. With an old tail of 2 bytes at 10 and a text of 15, 3
    // bytes are appended.
    if (reusedTailStart != notFound && state.segmentStart >= reusedTailStart && state.segmentStart < reusedEnd &&
        reusedEnd <= text.size()) {
        result.tail = std::move(reusedTail);
        result.tail.erase(0, state.segmentStart - reusedTailStart);
        result.tail.append(text.substr(reusedEnd));
    } else {
        result.tail = std::string(text.substr(state.segmentStart));
    }
    result.tailContinuesList = state.seamContinuesList;
    result.tailStartsInList = state.regionStartsInList;
    result.settledLength = state.settledLength;
    result.settledOffset = state.segmentStart;
    result.progress = progress;
    return result;
}

/// Whether `newText` begins with `lastText`; a caller that grows one buffer passes views of the same bytes.
bool extends(std::string_view lastText, std::string_view newText) {
    return newText.size() >= lastText.size() &&
           (newText.data() == lastText.data() || newText.substr(0, lastText.size()) == lastText);
}

} // namespace

// The facts about the pending region are taken before `state` is moved. Its lines count as known
// only when the scan begins at the region's start with no fence open; otherwise `stabilizedTail`
// has to read the whole tail.
Segmentation scan(std::string_view text, std::size_t from, ScanState state) {
    const std::size_t start = state.segmentStart;
    const bool pendingHasContent = start < from && Characters::hasNonWhitespace(text.substr(start, from - start));
    const PendingLines pendingLines{start == from && !state.fence.open, false};
    return scanLines(text, from, std::move(state), pendingHasContent, pendingLines);
}

Segmentation resume(std::string_view lastText, Segmentation last, std::string_view newText) {
    if (newText.size() == lastText.size() && extends(lastText, newText)) {
        return last;
    }
    // The reference stays valid below, because only the tail and the segments are moved out of
    // `last`.
    const ScanProgress& progress = last.progress;
    if (!lastText.empty() && extends(lastText, newText) && progress.known && progress.textSize == lastText.size() &&
        progress.segmentCount <= last.segments.size() && progress.lineStart <= lastText.size()) {
        // Take back what the last line's provisional verdict settled, then go on from that line.
        std::string tail = std::move(last.tail);
        std::size_t tailStart = last.settledOffset;
        // For "a\n- b" the unfinished item had settled "a\n". That segment is put back before the
        // tail, which becomes "a\n- b" again, and `tailStart` goes from 2 to 0.
        while (last.segments.size() > progress.segmentCount) {
            std::string segmentText = std::move(last.segments.back().text);
            last.segments.pop_back();
            tailStart -= std::min(tailStart, segmentText.size());
            tail = std::move(segmentText.append(tail));
        }
        // The rebuilt tail must start where the recorded region did and reach the old text's end.
        // If it does not, the whole text is scanned afresh.
        if (tailStart == progress.segmentStart && tailStart + tail.size() == lastText.size()) {
            ScanState state;
            state.fence = progress.fence;
            state.segments = std::move(last.segments);
            state.inList = progress.inList;
            state.segmentStart = progress.segmentStart;
            state.seamContinuesList = progress.seamContinuesList;
            state.regionStartsInList = progress.regionStartsInList;
            state.settledLength = progress.settledLength;
            const PendingLines pendingLines{progress.pendingLinesKnown, progress.pendingHasTable};
            return scanLines(newText, progress.lineStart, std::move(state), progress.pendingHasContent, pendingLines,
                             std::move(tail), tailStart);
        }
    }
    return scan(newText, 0, ScanState{});
}

std::optional<std::string> stabilizedTail(std::string_view tail) {
    // A table that ends inside the text keeps everything up to its end and the rest is stabilised on its own; done
    // as a loop so that a text of many small tables cannot run the stack out.
    std::string shown;
    std::string_view text = tail;
    while (true) {
        const auto start = tableStart(text);
        if (!start) {
            // The link goes first: "**[a](b" becomes "**a" and then "**a**". In the other order
            // the closing stars would land in the destination and be dropped with it. Fenced code
            // is drawn as typed.
            std::string result = endsInsideFence(text) ? std::string(text) : closeEmphasis(hideLink(text));
            // A text such as "[](" leaves nothing to draw.
            if (result.empty()) {
                return shown.empty() ? std::nullopt : std::optional<std::string>(std::move(shown));
            }
            return shown + result;
        }
        std::size_t end = notFound;
        forEachLine(text, *start, [&](std::size_t lineStart, std::size_t lineEnd) {
            const std::string_view lineRest = rest(text.substr(lineStart, lineEnd - lineStart));
            // The table's first line holds a pipe, so `end` lies past it and each turn of the
            // outer loop leaves a shorter text.
            if (!Characters::contains(lineRest, '|') && !isDelimiterRow(lineRest)) {
                end = lineStart;
                return false;
            }
            return true;
        });
        if (end != notFound) {
            shown.append(text.substr(0, end));
            text = text.substr(end);
            continue;
        }
        // The table reaches the text's end. It is drawn up to the last line feed once its header
        // and delimiter rows are complete: "a | b\n--- | ---\n1 |" shows the first two lines and
        // holds back the row still being typed.
        const std::size_t lastFeed = Characters::findLast(text, '\n', text.size());
        if (lastFeed != notFound && lastFeed >= *start) {
            const std::size_t firstEnd = Characters::lineEnd(text, *start);
            const std::string_view firstLine = text.substr(*start, firstEnd - *start);
            if (firstEnd < lastFeed && Characters::contains(firstLine, '|')) {
                const std::size_t secondEnd = Characters::lineEnd(text, firstEnd + 1);
                const std::string_view secondRest = rest(text.substr(firstEnd + 1, secondEnd - firstEnd - 1));
                if (secondEnd <= lastFeed && !secondRest.empty() && isDelimiterRow(secondRest)) {
                    return shown.append(text.substr(0, lastFeed + 1));
                }
            }
        }
        // The table is not ready, so only what stands before it is drawn. That text ends in a line
        // feed, which leaves no last line with emphasis to close.
        const std::string_view before = text.substr(0, *start);
        if (!Characters::hasNonWhitespace(before)) {
            return shown.empty() ? std::nullopt : std::optional<std::string>(std::move(shown));
        }
        return shown + (endsInsideFence(before) ? std::string(before) : hideLink(before));
    }
}

std::optional<std::string> stabilizedTail(const Segmentation& segmentation) {
    const ScanProgress& progress = segmentation.progress;
    const std::string_view tail = segmentation.tail;
    // Known only when no provisional verdict moved the tail and the scan read every complete line of it.
    if (!progress.known || !progress.pendingLinesKnown || progress.pendingHasTable ||
        progress.segmentCount != segmentation.segments.size() || progress.segmentStart != segmentation.settledOffset ||
        progress.lineStart < progress.segmentStart || progress.textSize != progress.segmentStart + tail.size()) {
        return stabilizedTail(tail);
    }
    // Empty when the text ends in a line feed. Otherwise it is consumed with a copy of the
    // recorded fence, so the segmentation stays as it was.
    const std::string_view lastLine = tail.substr(progress.lineStart - progress.segmentStart);
    FenceTracker fence = progress.fence;
    if (!lastLine.empty() && fence.consume(lastLine) == LineKind::outsideFence) {
        const std::string_view lineRest = rest(lastLine);
        // The last line may start a table, or be the delimiter row below a header, and then the
        // full search has to decide.
        if (Characters::isCharacter(lineRest, 0, '|') || isDelimiterRow(lineRest)) {
            return stabilizedTail(tail);
        }
    }
    // With no table in the tail, this is the same step as in the other overload; the fence copy,
    // now past the last line, tells whether the tail ends inside code.
    std::string result = fence.open ? std::string(tail) : closeEmphasis(hideLink(tail));
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

} // namespace RuvoDesignKit::MarkdownStreamSplit
