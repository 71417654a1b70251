/*
 * Cuts a text into adjoining items of one boundary type and answers which item holds an offset, or
 * comes before or after it. The three public queries clamp the offset and then share two steps:
 * `extent` finds the whole item, break included, and `read` trims what is not read out. Neighbours
 * are found from the untrimmed extents, since those meet without gaps.
 */
#include <Platform/Views/Widgets/AccessibleTextBoundaries.hpp>

#include <QTextBoundaryFinder>

#include <algorithm>

namespace Platform::Views {

AccessibleTextBoundaries::AccessibleTextBoundaries(QString text, LineAt lineAt)
    : text_(std::move(text)), lineAt_(std::move(lineAt)) {}

std::pair<int, int> AccessibleTextBoundaries::extent(QAccessible::TextBoundaryType boundary, int offset) const {
    const int length = int(text_.size());
    // Needs `offset` below `length`, which the callers ensure: the item then holds the character
    // at `offset`, even when a finder answers -1 or `lineAt_` a range that misses it.
    const auto within = [&](int first, int next) {
        return std::pair{std::clamp(first, 0, offset), std::clamp(next, offset + 1, length)};
    };
    switch (boundary) {
    case QAccessible::CharBoundary:
    case QAccessible::SentenceBoundary: {
        QTextBoundaryFinder finder(boundary == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                                                         : QTextBoundaryFinder::Sentence,
                                   text_);
        finder.setPosition(offset);
        const int first = finder.isAtBoundary() ? offset : int(finder.toPreviousBoundary());
        finder.setPosition(offset);
        const int next = int(finder.toNextBoundary());
        return within(first, next < 0 ? length : next);
    }
    case QAccessible::WordBoundary: {
        // A word runs from where one starts to where the next starts.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_);
        const auto startsWord = [&finder] {
            return finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem);
        };
        finder.setPosition(offset);
        // In "one two", offset 3 is the space: the search steps back to 0 and on to 4, giving [0,
        // 4). White space before the first word has no word start to go back to and stops at 0.
        int first = offset;
        while (first > 0 && !startsWord()) {
            first = int(finder.toPreviousBoundary());
        }
        finder.setPosition(offset);
        int next = int(finder.toNextBoundary());
        while (next > 0 && next < length && !startsWord()) {
            next = int(finder.toNextBoundary());
        }
        return within(first, next < 0 ? length : next);
    }
    case QAccessible::LineBoundary:
        if (lineAt_) {
            const auto [first, next] = lineAt_(offset);
            return within(first, next);
        }
        [[fallthrough]];
    case QAccessible::ParagraphBoundary: {
        // The guard matters at offset 0, where `lastIndexOf` would take -1 as the last character.
        // In "ab\ncd" offset 2, the break itself, gives [0, 3) and offset 3 gives [3, 5).
        const int previousBreak = offset > 0 ? int(text_.lastIndexOf(u'\n', offset - 1)) : -1;
        const int nextBreak = int(text_.indexOf(u'\n', offset));
        return within(previousBreak + 1, nextBreak < 0 ? length : nextBreak + 1);
    }
    case QAccessible::NoBoundary:
        break;
    }
    return {0, length};
}

std::pair<int, int> AccessibleTextBoundaries::read(QAccessible::TextBoundaryType boundary,
                                                   std::pair<int, int> extent) const {
    auto [first, next] = extent;
    // A line of white space alone shrinks to an empty range at its start.
    if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary) {
        // As the toolkit's own text views read a line: without its break, so that the range a reader measures on
        // screen ends on the line.
        while (next > first && text_.at(next - 1).isSpace()) {
            --next;
        }
    }
    return {first, next};
}

std::pair<int, int> AccessibleTextBoundaries::at(QAccessible::TextBoundaryType boundary, int offset) const {
    const int length = int(text_.size());
    offset = std::clamp(offset, 0, length);
    if (offset == length) {
        if (length == 0 || boundary == QAccessible::CharBoundary) {
            return {length, length};
        }
        offset = length - 1;
    }
    return read(boundary, extent(boundary, offset));
}

std::pair<int, int> AccessibleTextBoundaries::before(QAccessible::TextBoundaryType boundary, int offset) const {
    const int length = int(text_.size());
    offset = std::clamp(offset, 0, length);
    // At the text's end no item holds the offset, so the last item counts as the one before.
    const int first = offset == length ? length : extent(boundary, offset).first;
    if (first <= 0) {
        return {0, 0};
    }
    return read(boundary, extent(boundary, first - 1));
}

std::pair<int, int> AccessibleTextBoundaries::after(QAccessible::TextBoundaryType boundary, int offset) const {
    const int length = int(text_.size());
    offset = std::clamp(offset, 0, length);
    // Takes the end from `extent`, not from `read`: in "ab\ncd" from offset 0 that is 3, the next
    // line, where the trimmed 2 would find the first line again.
    const int next = offset == length ? length : extent(boundary, offset).second;
    if (next >= length) {
        return {length, length};
    }
    return read(boundary, extent(boundary, next));
}

} // namespace Platform::Views
