#include <Platform/Views/Widgets/Testing/AccessibleTextLines.hpp>

#include <QAccessible>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Platform::Views {

std::vector<AccessibleTextLine> accessibleTextLines(const QAccessibleTextInterface& text) {
    std::vector<AccessibleTextLine> lines;
    const int count = text.characterCount();
    for (int offset = 0; offset < count;) {
        AccessibleTextLine line;
        line.text = text.textAtOffset(offset, QAccessible::LineBoundary, &line.start, &line.end);
        const int end = line.end;
        const bool seen = std::ranges::any_of(
            lines, [&](const AccessibleTextLine& each) { return each.start == line.start && each.end == line.end; });
        if (!line.text.isEmpty() && !seen) {
            for (int index = line.start; index < line.end; ++index) {
                line.characters.push_back(text.characterRect(index));
            }
            lines.push_back(std::move(line));
        }
        offset = std::max(end, offset + 1);
    }
    return lines;
}

testing::AssertionResult placesCharactersAsDrawn(const QAccessibleTextInterface& text, QRect bounds, bool rightToLeft) {
    const auto lines = accessibleTextLines(text);
    if (lines.empty()) {
        return testing::AssertionFailure() << "no lines";
    }
    std::optional<QRect> previousLine;
    for (const auto& line : lines) {
        std::optional<QRect> previous;
        int sharing = line.start;
        QRect whole;
        for (int index = line.start; index < line.end; ++index) {
            const QRect rect = line.characters[std::size_t(index - line.start)];
            const QString character = line.text.mid(index - line.start, 1);
            if (character.trimmed().isEmpty()) {
                continue;
            }
            const auto where = [&] {
                return testing::Message() << "character " << index << " '" << character.toStdString() << "' at ("
                                          << rect.x() << ", " << rect.y() << ", " << rect.width() << " x "
                                          << rect.height() << ") of line '" << line.text.toStdString() << "'";
            };
            if (rect.isEmpty() || !bounds.contains(rect)) {
                return testing::AssertionFailure() << where() << " is not inside (" << bounds.x() << ", " << bounds.y()
                                                   << ", " << bounds.width() << " x " << bounds.height() << ")";
            }
            if (previous && (rightToLeft ? rect.left() > previous->left() : rect.left() < previous->left())) {
                return testing::AssertionFailure() << where() << " is not after the one before";
            }
            if (rect != previous) {
                sharing = index;
            }
            if (const int hit = text.offsetAtPoint(rect.center()); hit != sharing) {
                return testing::AssertionFailure() << where() << " reads back as " << hit;
            }
            previous = rect;
            whole = whole.united(rect);
        }
        if (previousLine && !whole.isEmpty() && whole.top() < previousLine->bottom() - 1) {
            return testing::AssertionFailure()
                   << "line '" << line.text.toStdString() << "' is not below the one before";
        }
        if (!whole.isEmpty()) {
            previousLine = whole;
        }
    }
    return testing::AssertionSuccess();
}

QAccessibleTextInterface& textInterfaceOf(QWidget& widget) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&widget);
    QAccessibleTextInterface* text = element ? element->textInterface() : nullptr;
    if (!text) {
        throw std::logic_error("no text interface");
    }
    return *text;
}

QRect screenRect(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

} // namespace Platform::Views
