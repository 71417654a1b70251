#pragma once

#include <QAccessible>
#include <QString>

#include <functional>
#include <utility>

namespace Platform::Views {

/// The stretches of a text that a reader's text queries read by boundary: a character (a whole grapheme), a word
/// with what follows it up to the next word, a sentence, a paragraph or a drawn line without its break and the
/// white space where it wraps, or the whole text. Each stretch is [start, end) in UTF-16 units; offsets are clamped
/// to the text, and at its end the item read is its last one (a character there is none).
class AccessibleTextBoundaries final {
public:
    using LineAt = std::function<std::pair<int, int>(int offset)>;

    /// `lineAt` as `AccessibilityTextSource::lineAt`; without it the lines are those the line feeds end.
    AccessibleTextBoundaries(QString text, LineAt lineAt);

    [[nodiscard]] std::pair<int, int> at(QAccessible::TextBoundaryType boundary, int offset) const;
    /// Empty at the text's start when the item at `offset` is the first.
    [[nodiscard]] std::pair<int, int> before(QAccessible::TextBoundaryType boundary, int offset) const;
    /// Empty at the text's end when the item at `offset` is the last.
    [[nodiscard]] std::pair<int, int> after(QAccessible::TextBoundaryType boundary, int offset) const;

private:
    /// The whole item that holds the character at `offset`, with its break: the items cover the text.
    [[nodiscard]] std::pair<int, int> extent(QAccessible::TextBoundaryType boundary, int offset) const;
    /// What of `extent` is read.
    [[nodiscard]] std::pair<int, int> read(QAccessible::TextBoundaryType boundary, std::pair<int, int> extent) const;

    QString text_;
    LineAt lineAt_;
};

} // namespace Platform::Views
