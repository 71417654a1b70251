#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <utility>

namespace Platform::Views {

/// What a widget that draws a text of its own gives assistive tools to read it by: the text, and where its
/// characters are drawn, which a reader reviewing the screen places the text by. Offsets count the text's UTF-16
/// units; points and rectangles are in the widget's coordinates. Each function is asked anew at each read, on the main
/// thread only. Without `characterRect` and `characterAt` every character reads as drawn over the whole widget;
/// without `lineAt` the lines are those its line feeds end.
struct AccessibilityTextSource {
    /// The plain text the widget draws.
    std::function<QString()> text;
    /// The rectangle the character at an offset inside the text is drawn in. One that takes no room (a line's
    /// break, white space cut off a line's end) has no width, where it would be drawn; several cut away for one
    /// ellipsis each have the ellipsis' rectangle.
    std::function<QRectF(int offset)> characterRect;
    /// The offset of the character drawn at a point, or -1 when no character is drawn there.
    std::function<int(QPointF point)> characterAt;
    /// The drawn line that holds the character at an offset inside the text: its first offset, and the first of the
    /// next line or the text's length. The line's break and the white space where it wraps belong to it.
    std::function<std::pair<int, int>(int offset)> lineAt;
};

} // namespace Platform::Views
