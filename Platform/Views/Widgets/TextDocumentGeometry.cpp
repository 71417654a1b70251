#include <Platform/Views/Widgets/TextDocumentGeometry.hpp>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Platform::Views {

namespace {

/// Where the coordinates of `block`'s lines start in the document: its layout's place inside the frames and table
/// cells that hold it (the block's bounding rectangle starts at its lines' top left, not there).
QPointF lineOrigin(const QTextDocument& document, const QTextBlock& block) {
    return document.documentLayout()->blockBoundingRect(block).topLeft() - block.layout()->boundingRect().topLeft();
}

} // namespace

QRectF documentCharacterRect(const QTextDocument& document, int position) {
    if (position < 0 || position >= document.characterCount()) {
        return {};
    }
    const QTextBlock block = document.findBlock(position);
    const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
    if (!layout || layout->lineCount() == 0) {
        return {};
    }
    const int relative = position - block.position();
    const QTextLine line = layout->lineForTextPosition(relative);
    if (!line.isValid()) {
        return {};
    }
    const bool inLine = relative + 1 <= line.textStart() + line.textLength() && relative + 1 < block.length();
    const double from = line.cursorToX(relative);
    const double to = inLine ? line.cursorToX(relative + 1) : from;
    return QRectF(std::min(from, to), line.y(), std::abs(to - from), line.height())
        .translated(lineOrigin(document, block));
}

int documentCharacterAt(const QTextDocument& document, QPointF point) {
    const int cursor = document.documentLayout()->hitTest(point, Qt::ExactHit);
    if (cursor < 0) {
        return -1;
    }
    // The hit is a cursor position: between the character under the point and its neighbour on the nearer side.
    for (const int candidate : {cursor - 1, cursor, cursor + 1}) {
        const QRectF rect = documentCharacterRect(document, candidate);
        if (rect.left() <= point.x() && point.x() < rect.right() && rect.top() <= point.y() &&
            point.y() < rect.bottom()) {
            return candidate;
        }
    }
    return -1;
}

std::pair<int, int> documentLineAround(const QTextDocument& document, int position) {
    const int end = document.characterCount();
    position = std::clamp(position, 0, std::max(0, end - 1));
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid()) {
        return {position, std::min(position + 1, end)};
    }
    const int blockEnd = block.position() + block.length();
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    if (!line.isValid()) {
        return {block.position(), blockEnd};
    }
    const int first = block.position() + line.textStart();
    const bool last = line.lineNumber() + 1 >= layout->lineCount();
    return {first, last ? blockEnd : first + line.textLength()};
}

} // namespace Platform::Views
