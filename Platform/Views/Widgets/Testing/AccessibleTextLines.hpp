#pragma once

#include <gtest/gtest.h>

#include <QRect>
#include <QString>

#include <vector>

class QAccessibleTextInterface;
class QWidget;

namespace Platform::Views {

/// A line of a text object as its text interface reads it: its text, its range and the screen rectangles of its
/// characters.
struct AccessibleTextLine {
    QString text;
    int start = 0;
    int end = 0;
    std::vector<QRect> characters;
};

/// The text interface of `widget`; throws when it has none.
[[nodiscard]] QAccessibleTextInterface& textInterfaceOf(QWidget& widget);
/// Where `widget` lies on the screen.
[[nodiscard]] QRect screenRect(const QWidget& widget);

/// The lines of `text` from its start, as a reader reviewing the screen collects them: the line at an offset, then
/// at the offset where it ends (or the next one), each line once.
[[nodiscard]] std::vector<AccessibleTextLine> accessibleTextLines(const QAccessibleTextInterface& text);

/// Whether `text` gives its characters where a reader finds them drawn: each character other than white space
/// inside `bounds`, left to right along its line (`rightToLeft`: right to left), each line below the one before,
/// and the centre of each character's rectangle read back as that character (as the first of those that share one
/// rectangle, cut away for an ellipsis).
[[nodiscard]] testing::AssertionResult placesCharactersAsDrawn(const QAccessibleTextInterface& text, QRect bounds,
                                                               bool rightToLeft = false);

} // namespace Platform::Views
