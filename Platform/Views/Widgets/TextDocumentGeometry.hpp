#pragma once

#include <QPointF>
#include <QRectF>

#include <utility>

class QTextDocument;

namespace Platform::Views {

/// Where a laid-out document draws the character at document `position`, in the document's coordinates: the
/// height of its line and the width between its edges; a block's end has no width. None outside the document.
[[nodiscard]] QRectF documentCharacterRect(const QTextDocument& document, int position);

/// The document position of the character drawn at `point`, or -1 when none is drawn there.
[[nodiscard]] int documentCharacterAt(const QTextDocument& document, QPointF point);

/// The drawn line that holds document `position`: its first position and the first of the next line, or the
/// document's end. The last line of a block holds the block's end.
[[nodiscard]] std::pair<int, int> documentLineAround(const QTextDocument& document, int position);

} // namespace Platform::Views
